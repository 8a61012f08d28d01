// The RPC messages: Message (a parameter map), Quest (a method call, one-way or two-way, with
// its sequence number) and Answer (results or an error for one quest), and their bytes on the
// wire. A message is owned by one thread at a time.
//
// Packet: 12-byte little-endian header ("TDNN", version 1, flags 0x80, message type 0 one-way /
// 1 two-way / 2 answer, method-name length or answer status, payload length), then the
// sequence number (two-way quests and answers), the method name (quests), and one MessagePack
// map (the payload).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/rpc/Value.h"

namespace com::tdnn::proto {

class Message {
 public:
  Message() = default;
  explicit Message(common::ValueMap payload) : m_payload(std::move(payload)) {}

  // Adds one parameter; a key already present (or a null key) throws std::invalid_argument.
  void Param(common::Value key, common::Value value);

  // The stored value, or defValue when the key is absent. No conversion.
  common::Value Get(std::string_view key, const common::Value& defValue) const;
  // The stored value; an absent key throws common::KeyNotFoundException.
  const common::Value& Want(std::string_view key) const;
  // The stored value converted to T (common::ConvertTo), or defValue when the key is absent.
  // Conversion failures throw common::ValueConversionError.
  template <typename T>
  requires(!std::is_same_v<T, common::Value> && !std::is_pointer_v<T> &&
           !std::is_same_v<T, std::nullptr_t>) T Get(std::string_view key, T defValue)
  const {
    const common::Value* v = m_payload.Find(key);
    return v ? common::ConvertTo<T>(*v) : defValue;
  }
  // The stored value converted to T; an absent key throws common::KeyNotFoundException.
  template <typename T>
  T Want(std::string_view key) const {
    return common::ConvertTo<T>(Want(key));
  }

  const common::ValueMap& Payload() const { return m_payload; }

 protected:
  // Appends the parameter map as one MessagePack map.
  void Raw(std::vector<uint8_t>& stream) const;

  common::ValueMap m_payload;
};

class Quest : public Message {
 public:
  // Magic, version 1, flags 0x80 (MessagePack body).
  static constexpr std::array<uint8_t, 6> TDNNBasicHeader{'T', 'D', 'N', 'N', 1, 0x80};
  // The length byte of the header cannot say more.
  static constexpr size_t MaxMethodNameBytes = 255;

  // A two-way quest.
  explicit Quest(std::string method) : Quest(std::move(method), false) {}
  Quest(std::string method, bool isOneWay) : m_method(std::move(method)), m_isOneWay(isOneWay) {}
  // For readers: a received quest with its number and parameters.
  Quest(std::string method, bool isOneWay, uint32_t seqNum, common::ValueMap payload)
      : Message(std::move(payload)),
        m_method(std::move(method)),
        m_isOneWay(isOneWay),
        m_seqNum(seqNum) {}

  // 0 until a number is assigned.
  uint32_t SeqNum() const { return m_seqNum; }
  const std::string& Method() const { return m_method; }
  bool IsOneWay() const { return m_isOneWay; }
  bool IsTwoWay() const { return !m_isOneWay; }

  // The complete packet. Assigns the sequence number on the first call (one-way quests take
  // one too, though it is not sent); later calls reuse it. Throws std::length_error for a
  // method name over MaxMethodNameBytes in UTF-8, and the packer's exceptions for parameters
  // that cannot be written.
  std::vector<uint8_t> Raw();

  // The process-wide source of sequence numbers, shared by every connection. Seeded on first
  // use with the milliseconds since 1970 modulo 1,000,000, so a run starts between 1 and
  // 1,000,000 and counts up by one per quest.
  class SeqNumGenerator {
   public:
    static uint32_t Gen();
    // Whole milliseconds since 1970-01-01 00:00 UTC.
    static int64_t GetCurrentMilliseconds();
    // Sets the counter; the next number is count + 1. Lets tests cross the wrap.
    static void Seed(uint32_t count);
  };

 private:
  // Writes everything before the body; returns the method name's byte length.
  size_t BuildTDNNPackage(std::vector<uint8_t>& stream, std::string_view methodBytes) const;

  std::string m_method;
  bool m_isOneWay = false;
  uint32_t m_seqNum = 0;
};

class Answer : public Message {
 public:
  // Magic, version 1, flags 0x80, message type 2.
  static constexpr std::array<uint8_t, 7> TDNNBasicAnswerHeader{'T', 'D', 'N', 'N', 1, 0x80, 2};

  explicit Answer(const Quest& quest) : m_seqNum(quest.SeqNum()) {}
  explicit Answer(uint32_t seqNum) : m_seqNum(seqNum) {}
  // For readers: a received answer.
  Answer(uint32_t seqNum, bool error, common::ValueMap payload)
      : Message(std::move(payload)), m_seqNum(seqNum), m_errorAnswer(error) {}

  uint32_t SeqNum() const { return m_seqNum; }
  bool IsException() const { return m_errorAnswer; }
  // 0 for a normal answer. For an error answer its "code"; when that is missing, 0, not an
  // integer or outside 32 bits, RpcErrorCode::UnknownError, so that an error never reads as
  // success.
  int32_t ErrorCode() const;

  // Makes this an error answer with the parameters "code" and "ex". Called once, on an answer
  // that has neither key yet.
  void FillErrorInfo(int32_t code, std::string ex);

  std::vector<uint8_t> Raw() const;

 private:
  void BuildTDNNPackage(std::vector<uint8_t>& stream) const;

  uint32_t m_seqNum = 0;
  bool m_errorAnswer = false;
};

}  // namespace com::tdnn::proto
