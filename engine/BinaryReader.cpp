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

size_t BinaryReader::Copy(uint8_t* dest, size_t count) {
  size_t copied = 0;
  while (copied < count && m_position < m_length) {
    const int64_t end = m_windowStart + static_cast<int64_t>(m_window.size());
    if (m_position < m_windowStart || m_position >= end) {
      // Refill at the position. Straight to the buffer: the stream's sentry per read costs more than the read.
      const auto want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(kWindow), m_length - m_position));
      m_window.resize(want);
      std::streambuf* buf = m_stream->rdbuf();
      if (buf->pubseekpos(m_position, std::ios::in) != std::streampos(m_position)) break;
      const std::streamsize got = buf->sgetn(reinterpret_cast<char*>(m_window.data()), static_cast<std::streamsize>(want));
      m_window.resize(static_cast<size_t>(std::max<std::streamsize>(0, got)));
      m_windowStart = m_position;
      if (m_window.empty()) break;
      continue;
    }
    const auto offset = static_cast<size_t>(m_position - m_windowStart);
    const size_t n = std::min(count - copied, m_window.size() - offset);
    std::memcpy(dest + copied, m_window.data() + offset, n);
    copied += n;
    m_position += static_cast<int64_t>(n);
  }
  return copied;
}

void BinaryReader::ReadExact(void* dest, size_t count) {
  if (!m_stream || static_cast<uint64_t>(Remaining()) < count) {
    throw EndOfStreamError("Unable to read beyond the end of the stream.");
  }
  if (Copy(static_cast<uint8_t*>(dest), count) != count) {
    throw EndOfStreamError("Unable to read beyond the end of the stream.");
  }
}

int32_t BinaryReader::ReadInt32() {
  int32_t v;
  ReadExact(&v, sizeof v);
  return FromLittle(v);
}

uint16_t BinaryReader::ReadUInt16() {
  uint8_t b[2];
  ReadExact(b, sizeof b);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

std::string BinaryReader::ReadString() {
  uint32_t length = 0;
  for (int shift = 0;; shift += 7) {
    if (shift > 28) throw std::runtime_error("Too many bytes in what should have been a 7-bit encoded string length.");
    const uint8_t b = ReadByte();
    if (shift == 28 && (b & 0x70) != 0) throw std::runtime_error("String length out of range.");
    length |= static_cast<uint32_t>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) break;
  }
  if (static_cast<int64_t>(length) > Remaining()) throw EndOfStreamError("Unable to read beyond the end of the stream.");
  std::string out(length, '\0');
  if (length > 0) ReadExact(out.data(), length);
  return out;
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
  return Copy(dest, static_cast<size_t>(std::min<uint64_t>(count, static_cast<uint64_t>(Remaining()))));
}

void BinaryReader::Seek(int64_t position) {
  if (!m_stream || position < 0 || position > m_length) {
    throw EndOfStreamError("Seek outside the stream.");
  }
  m_position = position;
}

void BinaryReader::Close() {
  m_stream.reset();
  m_window = {};
  m_windowStart = 0;
  m_position = 0;
  m_length = 0;
}

}  // namespace engine
