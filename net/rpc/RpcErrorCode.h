// Error codes of the RPC client, passed to answer callbacks and written into error answers.
// 0 means success; the chat service adds codes of its own.
#pragma once

#include <cstdint>

namespace com::tdnn {

struct RpcErrorCode {
  // The quest's parameters hold a value the MessagePack coder cannot write.
  static constexpr int32_t QuestEncodeFailed = 10001;
  // A server quest's handler failed or gave no answer; general failure.
  static constexpr int32_t UnknownError = 20001;
  static constexpr int32_t ConnectionClosed = 20002;
  static constexpr int32_t Timeout = 20003;
  // No handler for a server quest's method.
  static constexpr int32_t UnknownMethod = 20004;
  // A server quest reached a connection without processor, or an answer could not be read.
  static constexpr int32_t InvalidPackage = 20009;
  // The connection cannot carry the quest.
  static constexpr int32_t InvalidConnection = 20012;
};

}  // namespace com::tdnn
