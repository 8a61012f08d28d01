#include "engine/BinaryReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

namespace engine {
namespace {

template <typename T>
T FromLittle(T value) {
  if constexpr (std::endian::native == std::endian::big) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    std::memcpy(&value, bytes, sizeof(T));
  }
  return value;
}

}  // namespace

BinaryReader::BinaryReader(std::unique_ptr<std::istream> stream) : m_stream(std::move(stream)) {
  if (!m_stream) return;
  m_stream->seekg(0, std::ios::end);
  const std::streamoff end = m_stream->tellg();
  m_length = end > 0 ? static_cast<int64_t>(end) : 0;
  m_stream->clear();
  m_stream->seekg(0, std::ios::beg);
}

BinaryReader BinaryReader::FromBytes(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  return BinaryReader(std::make_unique<std::istringstream>(std::move(bytes), std::ios::binary));
}

std::unique_ptr<std::istream> BinaryReader::OpenFile(const std::string& path) {
  auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!file->is_open()) return nullptr;
  return file;
}

void BinaryReader::ReadExact(void* dest, size_t count) {
  if (!m_stream || static_cast<uint64_t>(Remaining()) < count) {
    throw EndOfStreamError("Unable to read beyond the end of the stream.");
  }
  // Straight to the buffer: a stream's sentry per small read costs more than the read.
  const std::streamsize got = m_stream->rdbuf()->sgetn(static_cast<char*>(dest), static_cast<std::streamsize>(count));
  if (got != static_cast<std::streamsize>(count)) {
    m_position += got;
    throw EndOfStreamError("Unable to read beyond the end of the stream.");
  }
  m_position += static_cast<int64_t>(count);
}

int32_t BinaryReader::ReadInt32() {
  int32_t v;
  ReadExact(&v, sizeof v);
  return FromLittle(v);
}

float BinaryReader::ReadSingle() {
  uint32_t bits;
  ReadExact(&bits, sizeof bits);
  return std::bit_cast<float>(FromLittle(bits));
}

uint8_t BinaryReader::ReadByte() {
  uint8_t v;
  ReadExact(&v, 1);
  return v;
}

int8_t BinaryReader::ReadSByte() { return static_cast<int8_t>(ReadByte()); }

bool BinaryReader::ReadBoolean() { return ReadByte() != 0; }

size_t BinaryReader::Read(uint8_t* dest, size_t count) {
  if (!m_stream || count == 0) return 0;
  const size_t available = static_cast<size_t>(std::min<uint64_t>(count, static_cast<uint64_t>(Remaining())));
  if (available == 0) return 0;
  const auto got = static_cast<size_t>(
      std::max<std::streamsize>(0, m_stream->rdbuf()->sgetn(reinterpret_cast<char*>(dest),
                                                             static_cast<std::streamsize>(available))));
  m_position += static_cast<int64_t>(got);
  return got;
}

void BinaryReader::Seek(int64_t position) {
  if (!m_stream || position < 0 || position > m_length) {
    throw EndOfStreamError("Seek outside the stream.");
  }
  if (m_stream->rdbuf()->pubseekpos(position, std::ios::in) != std::streampos(position)) {
    throw EndOfStreamError("Seek outside the stream.");
  }
  m_position = position;
}

void BinaryReader::Close() {
  m_stream.reset();
  m_position = 0;
  m_length = 0;
}

}  // namespace engine
