// The facade's file and folder access and the appending text writer.
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/FileHelper.h"
#include "core/PathHelper.h"
#include "engine/StringFormat.h"
#include "facade/LuaHelper.h"

namespace Lumora::GameFramework {

namespace fs = std::filesystem;

namespace {

constexpr unsigned char kUtf8Bom[] = {0xEF, 0xBB, 0xBF};
// Buffered text goes to the file once it grows past this, flushed or not.
constexpr size_t kMaxBuffered = 64 * 1024;

StreamWriter& Open(const std::shared_ptr<StreamWriter>& writer) {
  if (!writer) throw std::runtime_error("the writer is nil");
  return *writer;
}

}  // namespace

// ---------------------------------------------------------------- StreamWriter

StreamWriter::StreamWriter(const std::string& file) : m_path(file) {
  m_file = std::fopen(file.c_str(), "ab");
  if (!m_file) {
    throw std::runtime_error(fmt::format("cannot open '{}' for appending: {}", file,
                                         std::error_code(errno, std::generic_category()).message()));
  }
}

StreamWriter::~StreamWriter() {
  try {
    Close();
  } catch (...) {
    // A destructor has nobody to tell.
  }
}

void StreamWriter::Write(std::string_view text) {
  if (!m_file) throw std::runtime_error(fmt::format("the writer of '{}' is closed", m_path));
  m_buffer.append(text);
  if (m_buffer.size() > kMaxBuffered) Flush();
}

void StreamWriter::WriteLine(std::string_view text) {
  Write(text);
  Write("\n");
}

void StreamWriter::Flush() {
  if (!m_file) throw std::runtime_error(fmt::format("the writer of '{}' is closed", m_path));
  // The mark goes in front only of a file that is still empty when this
  // writer first reaches it, so a file carries one mark however many writers
  // append to it.
  if (!m_checkedStart) {
    m_checkedStart = true;
    if (std::fseek(m_file, 0, SEEK_END) == 0 && std::ftell(m_file) == 0) {
      m_buffer.insert(0, reinterpret_cast<const char*>(kUtf8Bom), sizeof(kUtf8Bom));
    }
  }
  if (!m_buffer.empty()) {
    const size_t written = std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file);
    m_buffer.erase(0, written);
  }
  if (std::fflush(m_file) != 0 || !m_buffer.empty()) {
    throw std::runtime_error(fmt::format("cannot write to '{}'", m_path));
  }
}

void StreamWriter::Close() {
  if (!m_file) return;
  try {
    Flush();
  } catch (...) {
    std::fclose(m_file);
    m_file = nullptr;
    throw;
  }
  std::fclose(m_file);
  m_file = nullptr;
}

// ---------------------------------------------------------------- files

bool LuaHelper::IsFileExist(const Path& path) {
  std::error_code ec;
  return fs::is_regular_file(path.str(), ec);
}

bool LuaHelper::ExistPath(const Path& path) {
  std::error_code ec;
  return fs::is_directory(path.str(), ec) || fs::is_regular_file(path.str(), ec);
}

std::optional<std::vector<std::string>> LuaHelper::GetPathFiles(const Path& path, const std::string& pattern) {
  std::error_code ec;
  if (fs::is_directory(path.str(), ec))
    return FileHelper::GetFiles(path.str(), pattern, SearchOption::TopDirectoryOnly);
  if (fs::is_regular_file(path.str(), ec)) return std::vector<std::string>{path.str()};
  return std::nullopt;
}

std::vector<std::string> LuaHelper::GetAllFiles(const Path& dir, const std::string& suffix) {
  std::error_code ec;
  if (!fs::is_directory(dir.str(), ec)) {
    throw std::runtime_error(fmt::format("could not find a part of the path '{}'", dir.str()));
  }
  return FileHelper::GetAllChildFiles(dir.str(), suffix);
}

void LuaHelper::DeleteFolder(const Path& dir) { FileHelper::DeleteDirectory(dir.str()); }

void LuaHelper::DeleteFile(const Path& path) { FileHelper::DeleteFile(path.str()); }

void LuaHelper::CreateDirectoryFromFile(const Path& path) { FileHelper::CreateDirectoryFromFile(path.str()); }

void LuaHelper::SaveTextToFile(const std::string& str, const Path& path) {
  FileHelper::SaveTextToFile(str, path.str());
}

std::optional<std::vector<uint8_t>> LuaHelper::ReadBytesFromFile(const Path& path) {
  return FileHelper::ReadBytesFromFile(path.str());
}

void LuaHelper::SaveBytesToFile(const std::vector<uint8_t>& bytes, const Path& path) {
  FileHelper::SaveBytesToFile(std::span<const uint8_t>(bytes.data(), bytes.size()), path.str());
}

std::string LuaHelper::GetPersistentDataPath(const Path& path) { return PathHelper::PersistentDataPath() + path.str(); }

std::shared_ptr<StreamWriter> LuaHelper::GetOneStreamWriter(const Path& path, const Path& fileName) {
  FileHelper::CreateDirectory(path.str());
  return std::make_shared<StreamWriter>(engine::StringFormat("{0}/{1}", {path.str(), fileName.str()}));
}

void LuaHelper::WriteStreamWriter(const std::shared_ptr<StreamWriter>& writer, const std::string& text) {
  Open(writer).Write(text);
}

void LuaHelper::WriteLineStreamWriter(const std::shared_ptr<StreamWriter>& writer, const std::string& text) {
  Open(writer).WriteLine(text);
}

void LuaHelper::CloseStreamWriter(const std::shared_ptr<StreamWriter>& writer) {
  if (writer) writer->Close();
}

std::string LuaHelper::OpenFolderPanel(const Path&) { return {}; }

std::string LuaHelper::OpenFilePanel(const Path&) { return {}; }

}  // namespace Lumora::GameFramework
