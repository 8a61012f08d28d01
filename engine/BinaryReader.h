// Little-endian reads over a seekable byte stream (a file, or memory for
// tests and fuzzing). Every read either gets all its bytes or throws
// EndOfStreamError, so a short file never yields a half-read value. The
// reader keeps a window of the stream (kWindow bytes), so small reads and
// seeks near the last one cost no call into the stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class EndOfStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BinaryReader {
 public:
  // Takes the stream; it is closed with the reader.
  explicit BinaryReader(std::unique_ptr<std::istream> stream);
  // Over a copy of the bytes.
  static BinaryReader FromBytes(const uint8_t* data, size_t size);
  static std::unique_ptr<std::istream> OpenFile(const std::string& path);

  BinaryReader(BinaryReader&&) noexcept = default;
  BinaryReader& operator=(BinaryReader&&) noexcept = default;

  int32_t ReadInt32();
  uint16_t ReadUInt16();
  float ReadSingle();
  uint8_t ReadByte();
  int8_t ReadSByte();
  // One byte: 0 false, anything else true.
  bool ReadBoolean();
  // A string: its byte length as a 7-bit variable-length integer (low
  // groups first, the high bit on every byte but the last), then that many
  // UTF-8 bytes. A length of more than five bytes or past int32 throws
  // std::runtime_error; one past the end of the stream EndOfStreamError.
  std::string ReadString();
  // Up to count bytes into dest; returns how many there were (a short file
  // gives fewer, never an error).
  size_t Read(uint8_t* dest, size_t count);

  // Absolute position from the first byte; a position past the end throws.
  void Seek(int64_t position);
  int64_t Position() const { return m_position; }
  int64_t Length() const { return m_length; }
  int64_t Remaining() const { return m_length - m_position; }

  // Ends the stream; later reads throw.
  void Close();

  static constexpr size_t kWindow = 4 * 1024;

 private:
  void ReadExact(void* dest, size_t count);
  // Copies up to count bytes from the position on; returns how many.
  size_t Copy(uint8_t* dest, size_t count);

  std::unique_ptr<std::istream> m_stream;
  int64_t m_position = 0;
  int64_t m_length = 0;
  std::vector<uint8_t> m_window;
  int64_t m_windowStart = 0;  // stream offset of m_window[0]
};

}  // namespace engine
