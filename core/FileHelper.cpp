#include "core/FileHelper.h"

#include <fmt/format.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <system_error>

#include "core/AndroidHelper.h"
#include "core/Debuger.h"
#include "core/PathHelper.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/StringFormat.h"
#include "engine/Url.h"
#include "engine/Utf.h"

namespace Lumora::GameFramework {
namespace fs = std::filesystem;

namespace {

fs::path ToPath(std::string_view path) { return fs::path(std::string(path)); }

std::string Slashes(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Writes all bytes, replacing the file; throws std::system_error with the
// reason on any failure.
void WriteAll(const fs::path& file, std::span<const uint8_t> bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::system_error(errno, std::generic_category(), "cannot open " + file.string());
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::system_error(errno, std::generic_category(), "cannot write " + file.string());
}

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void CreateParentOf(const fs::path& file) {
  const fs::path parent = file.parent_path();
  if (!parent.empty()) fs::create_directories(parent);
}

// Wildcard match of a file name: "*" any run, "?" one character.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Files below root, each folder's files before those of the folders found in
// it (breadth first), as root + "/" + the path below it.
std::vector<std::string> ListFiles(const std::string& root, SearchOption option) {
  std::vector<std::string> files;
  std::deque<std::string> folders{root};
  while (!folders.empty()) {
    const std::string folder = folders.front();
    folders.pop_front();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string entry = folder + (folder.ends_with('/') ? "" : "/") + it->path().filename().string();
      std::error_code typeEc;
      if (it->is_directory(typeEc)) {
        if (option == SearchOption::AllDirectories) folders.push_back(entry);
      } else {
        files.push_back(entry);
      }
    }
  }
  return files;
}

constexpr std::string_view kCopySuffix = ".copying";

}  // namespace

std::string FileHelper::SafeFileName(std::string_view name) {
  std::string safe(name);
  for (char& c : safe) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) c = '_';
  }
  if (!safe.empty() && safe.find_first_not_of('.') == std::string::npos) safe.assign(safe.size(), '_');
  return safe;
}

std::string FileHelper::ConvertArchName(LuaArchType arch, std::string_view name) {
  switch (arch) {
    case LuaArchType::BIT_64:
      return std::string(name) + "_64";
    case LuaArchType::BIT_32:
      return std::string(name) + "_32";
    default:
      return std::string(name);
  }
}

bool FileHelper::IsFileExist(std::string_view fullPath) {
  if (PathHelper::IsPackagedPath(fullPath)) {
    return AndroidHelper::FileHelper::IsAssetExist(PathHelper::ToPackagedRelative(fullPath));
  }
  return IsFile(ToPath(fullPath));
}

std::string FileHelper::GetFullPath(std::string_view path) {
  if (PathHelper::IsPackagedPath(path)) return std::string(path);
  std::error_code ec;
  fs::path absolute = fs::absolute(ToPath(path), ec);
  if (ec) absolute = ToPath(path);
  const std::string text = absolute.lexically_normal().generic_string();
  std::string url = "file://";
  if (text.empty() || text.front() != '/') url += '/';
  return url + engine::PercentEncodePath(text);
}

std::optional<std::vector<uint8_t>> FileHelper::ReadBytesFromFile(std::string_view path) {
  if (PathHelper::IsPackagedPath(path)) {
    return AndroidHelper::FileHelper::LoadFile(PathHelper::ToPackagedRelative(path));
  }
  const fs::path file = ToPath(path);
  if (!IsFile(file)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string FileHelper::ReadTextFromFile(std::string_view path, std::string_view defaultValue) {
  const fs::path file = ToPath(path);
  if (!IsFile(file)) return std::string(defaultValue);
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::string(defaultValue);
  std::ostringstream read;
  read << in.rdbuf();
  if (in.bad()) return std::string(defaultValue);
  std::string bytes = std::move(read).str();
  if (bytes.starts_with("\xEF\xBB\xBF")) return bytes.substr(3);
  const bool le = bytes.starts_with("\xFF\xFE");
  if (le || bytes.starts_with("\xFE\xFF")) {
    std::u16string units;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto lo = static_cast<unsigned char>(bytes[le ? i : i + 1]);
      const auto hi = static_cast<unsigned char>(bytes[le ? i + 1 : i]);
      units.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
    return engine::Utf16ToUtf8(units);
  }
  return bytes;
}

void FileHelper::CreateDirectory(std::string_view path) {
  std::error_code ec;
  fs::create_directories(ToPath(path), ec);
  if (ec) engine::Debug::LogError(fmt::format("CreateDirectory {}: {}", path, ec.message()));
}

void FileHelper::CreateDirectoryFromFile(std::string_view path) {
  const std::string normal = Slashes(path);
  const size_t slash = normal.rfind('/');
  if (slash == std::string::npos || slash == 0) return;  // no folder part, or the root
  CreateDirectory(std::string_view(normal).substr(0, slash));
}

bool FileHelper::SaveBytesToFile(std::span<const uint8_t> bytes, std::string_view path) {
  try {
    const fs::path file = ToPath(path);
    CreateParentOf(file);
    WriteAll(file, bytes);
    return true;
  } catch (const std::exception& e) {
    Debuger::LogError(e.what());
    return false;
  }
}

void FileHelper::SaveTextToFile(std::string_view text, std::string_view path) { SaveBytesToFile(Bytes(text), path); }

void FileHelper::SaveBytesToFile(std::string_view path, std::string_view fileName, std::span<const uint8_t> bytes) {
  try {
    const fs::path folder = ToPath(path);
    fs::create_directories(folder);
    WriteAll(folder / std::string(fileName), bytes);
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
  }
}

void FileHelper::SaveTextToFile(std::string_view path, std::string_view fileName, std::string_view content) {
  SaveBytesToFile(path, fileName, Bytes(content));
}

void FileHelper::WriteFile(std::string_view filePath, std::string_view text) {
  const fs::path file = ToPath(filePath);
  if (IsFile(file)) fs::remove(file);  // throws: the caller hears of it
  try {
    WriteAll(file, Bytes(text));
  } catch (const std::exception&) {
  }
}

bool FileHelper::CopyAssetsFileTo(std::string_view pathSrc, std::string_view pathDst) {
  const fs::path target = ToPath(pathDst);
  const fs::path temp = ToPath(std::string(pathDst) + std::string(kCopySuffix));
  std::error_code ec;
  bool ok = false;
  try {
    CreateParentOf(target);
    fs::remove(temp, ec);
    ok = AndroidHelper::FileHelper::CopyFileTo(PathHelper::ToPackagedRelative(pathSrc), temp.string());
    if (ok) {
      // Replaces the target in one step: readers see the old file or the whole new one.
      fs::rename(temp, target, ec);
      ok = !ec;
    }
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) {
    fs::remove(temp, ec);
    fs::remove(target, ec);
  }
  return ok;
}

void FileHelper::MoveFileTo(std::string_view pathSrc, std::string_view pathDst) {
  const fs::path source = ToPath(pathSrc);
  if (!IsFile(source)) return;
  const fs::path target = ToPath(pathDst);
  fs::remove(target);
  CreateParentOf(target);
  std::error_code ec;
  fs::rename(source, target, ec);
  if (ec == std::errc::cross_device_link) {
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    fs::remove(source);
  } else if (ec) {
    throw fs::filesystem_error("MoveFileTo", source, target, ec);
  }
}

void FileHelper::DeleteFile(std::string_view path) {
  const fs::path file = ToPath(path);
  if (!IsFile(file)) return;
  std::error_code ec;
  fs::remove(file, ec);
  if (ec) engine::Debug::LogError(fmt::format("DeleteFile {}: {}", path, ec.message()));
}

void FileHelper::DeleteDirectory(std::string_view path) {
  const fs::path folder = ToPath(path);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  fs::remove_all(folder, ec);
  if (ec) engine::Debug::LogError(fmt::format("DeleteDirectory {}: {}", path, ec.message()));
}

int64_t FileHelper::GetFileSize(std::string_view path) {
  std::error_code ec;
  const auto size = fs::file_size(ToPath(path), ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

std::vector<std::string> FileHelper::GetAllChildFiles(std::string_view path, std::string_view suffix) {
  std::vector<std::string> files;
  GetAllChildFiles(path, suffix, files);
  return files;
}

std::vector<std::string>& FileHelper::GetAllChildFiles(std::string_view path, std::string_view suffix,
                                                       std::vector<std::string>& files) {
  const std::string lowerSuffix = engine::ToLowerInvariant(suffix);
  std::vector<std::string> folders;
  std::error_code ec;
  for (fs::directory_iterator it(ToPath(path), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = (ToPath(path) / it->path().filename()).string();
    std::error_code typeEc;
    if (it->is_directory(typeEc)) {
      folders.push_back(entry);
    } else if (lowerSuffix.empty() || engine::ToLowerInvariant(entry).ends_with(lowerSuffix)) {
      files.push_back(entry);
    }
  }
  for (const auto& folder : folders) GetAllChildFiles(folder, suffix, files);
  return files;
}

std::string FileHelper::LogPath() { return PathHelper::PersistentDataPath() + "/Logs"; }

void FileHelper::WriteLog(std::string_view title, std::string_view content) {
  std::string fileName = engine::DateTime::Now().Format("yyyyMMdd_HHmmss");
  if (!title.empty()) fileName = engine::StringFormat("{0}_[{1}]", {fileName, title});
  fileName += ".txt";
  const std::string folder = LogPath();
  SaveTextToFile(folder, fileName, content);
  engine::Debug::Log("WriteLog:" + folder + "/" + fileName);
}

std::vector<std::string> FileHelper::GetFiles(std::string_view path, std::string_view pattern, SearchOption option) {
  std::error_code ec;
  const std::string root(path);
  if (!fs::is_directory(ToPath(root), ec)) return {};
  std::vector<std::string> files = ListFiles(root, option);
  if (pattern.empty() || pattern == "*" || pattern == "*.*") return files;
  if (pattern.front() == '^' || pattern.back() == '$') return SearchWithRegex(path, files, pattern);
  std::vector<std::string> matched;
  for (auto& file : files) {
    const size_t slash = file.rfind('/');
    if (WildcardMatch(pattern, std::string_view(file).substr(slash + 1))) matched.push_back(std::move(file));
  }
  return matched;
}

std::vector<std::string> FileHelper::SearchWithRegex(std::string_view pathRoot, const std::vector<std::string>& paths,
                                                     std::string_view pattern) {
  std::string root = Slashes(pathRoot);
  if (!root.ends_with('/')) root += '/';
  // ICU's expressions follow the same Perl-style syntax as the patterns the
  // scripts and tools write (look-behind, named groups, inline options).
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  std::unique_ptr<icu::RegexPattern> expression(
      icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(engine::ToLowerInvariant(pattern)), 0, where, status));
  if (U_FAILURE(status)) {
    engine::Debug::LogError(
        fmt::format("SearchWithRegex {}: {} at offset {}", pattern, u_errorName(status), where.offset));
    return {};
  }
  std::unique_ptr<icu::RegexMatcher> matcher(expression->matcher(status));
  std::vector<std::string> kept;
  for (const auto& original : paths) {
    const std::string path = Slashes(original);
    std::string rest;
    size_t start = 0;
    for (size_t at = path.find(root); at != std::string::npos; at = path.find(root, start)) {
      rest.append(path, start, at - start);
      start = at + root.size();
    }
    rest.append(path, start, std::string::npos);
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(engine::ToLowerInvariant(rest));
    matcher->reset(text);
    status = U_ZERO_ERROR;
    if (matcher->find(0, status) && U_SUCCESS(status)) kept.push_back(path);
  }
  return kept;
}

}  // namespace Lumora::GameFramework
