#include "net/rpc/Message.h"

#include <fmt/format.h>

#include <chrono>
#include <mutex>
#include <stdexcept>

#include "engine/Utf.h"
#include "net/rpc/MsgPacker.h"
#include "net/rpc/RpcErrorCode.h"

namespace com::tdnn::proto {

using common::Value;

namespace {

void PutLittle32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

void AppendLittle32(std::vector<uint8_t>& stream, uint32_t v) {
  uint8_t buf[4];
  PutLittle32(buf, v);
  stream.insert(stream.end(), buf, buf + 4);
}

}  // namespace

// ---- Message --------------------------------------------------------------------------------

void Message::Param(Value key, Value value) { m_payload.Add(std::move(key), std::move(value)); }

Value Message::Get(std::string_view key, const Value& defValue) const {
  const Value* v = m_payload.Find(key);
  return v ? *v : defValue;
}

const Value& Message::Want(std::string_view key) const { return m_payload.At(key); }

void Message::Raw(std::vector<uint8_t>& stream) const {
  msgpack::MsgPacker::Pack(stream, m_payload);
}

// ---- Quest ----------------------------------------------------------------------------------

namespace {

std::mutex g_seqLock;
bool g_seeded = false;
uint32_t g_count = 0;  // the signed counter, kept unsigned so that it wraps without overflow

}  // namespace

int64_t Quest::SeqNumGenerator::GetCurrentMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

uint32_t Quest::SeqNumGenerator::Gen() {
  std::lock_guard lock(g_seqLock);
  if (!g_seeded) {
    g_count = static_cast<uint32_t>(GetCurrentMilliseconds() % 1'000'000);
    g_seeded = true;
  }
  ++g_count;
  // 0 means "no number yet" to a quest, so the wrap skips it.
  if (g_count == 0) ++g_count;
  return g_count;
}

void Quest::SeqNumGenerator::Seed(uint32_t count) {
  std::lock_guard lock(g_seqLock);
  g_count = count;
  g_seeded = true;
}

size_t Quest::BuildTDNNPackage(std::vector<uint8_t>& stream, std::string_view methodBytes) const {
  stream.insert(stream.end(), TDNNBasicHeader.begin(), TDNNBasicHeader.end());
  stream.push_back(IsTwoWay() ? 1 : 0);
  stream.push_back(static_cast<uint8_t>(methodBytes.size()));
  AppendLittle32(stream, 0);  // payload length, filled in once the body is written
  if (IsTwoWay()) AppendLittle32(stream, m_seqNum);
  stream.insert(stream.end(), methodBytes.begin(), methodBytes.end());
  return methodBytes.size();
}

std::vector<uint8_t> Quest::Raw() {
  // Characters that cannot be encoded become replacement characters.
  const std::string name =
      engine::IsValidUtf8(m_method) ? m_method : engine::Utf16ToUtf8(engine::Utf8ToUtf16(m_method));
  // A longer name would wrap the length byte and misalign everything after it.
  if (name.size() > MaxMethodNameBytes) {
    throw std::length_error(fmt::format("Quest method name of {} bytes is longer than {} bytes.",
                                        name.size(), MaxMethodNameBytes));
  }
  if (m_seqNum == 0) m_seqNum = SeqNumGenerator::Gen();
  std::vector<uint8_t> stream;
  stream.reserve(64 + name.size());
  const size_t nameLength = BuildTDNNPackage(stream, name);
  Message::Raw(stream);
  const size_t payload = stream.size() - nameLength - (IsTwoWay() ? 4 : 0) - 12;
  PutLittle32(stream.data() + 8, static_cast<uint32_t>(payload));
  return stream;
}

// ---- Answer ---------------------------------------------------------------------------------

int32_t Answer::ErrorCode() const {
  if (!m_errorAnswer) return 0;
  const Value* code = m_payload.Find("code");
  if (code == nullptr || !code->IsInteger()) return RpcErrorCode::UnknownError;
  int64_t value = 0;
  if (code->IsSignedInteger()) {
    value = code->SignedValue();
  } else if (code->UnsignedValue() <= static_cast<uint64_t>(INT32_MAX)) {
    value = static_cast<int64_t>(code->UnsignedValue());
  } else {
    return RpcErrorCode::UnknownError;
  }
  if (value == 0 || value < INT32_MIN || value > INT32_MAX) return RpcErrorCode::UnknownError;
  return static_cast<int32_t>(value);
}

void Answer::FillErrorInfo(int32_t code, std::string ex) {
  m_errorAnswer = true;
  Param("code", code);
  Param("ex", std::move(ex));
}

void Answer::BuildTDNNPackage(std::vector<uint8_t>& stream) const {
  stream.insert(stream.end(), TDNNBasicAnswerHeader.begin(), TDNNBasicAnswerHeader.end());
  stream.push_back(m_errorAnswer ? 1 : 0);
  AppendLittle32(stream, 0);
  AppendLittle32(stream, m_seqNum);
}

std::vector<uint8_t> Answer::Raw() const {
  std::vector<uint8_t> stream;
  stream.reserve(64);
  BuildTDNNPackage(stream);
  Message::Raw(stream);
  PutLittle32(stream.data() + 8, static_cast<uint32_t>(stream.size() - 16));
  return stream;
}

}  // namespace com::tdnn::proto
