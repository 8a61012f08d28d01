// The chat data types handed to the library's users: messages, history pages, conversations,
// file information and translations. Plain public fields; a new object holds 0, false or none.
// Made on the thread that decodes an answer or push (the main thread) and handed on without
// copies; nothing here is guarded.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace com::tdnn::rtm {

// Message types with a meaning of their own; 40 to 50 are file messages.
struct MessageTypes {
  static constexpr uint8_t Chat = 30;
  static constexpr uint8_t Cmd = 32;
  static constexpr uint8_t FileFirst = 40;
  static constexpr uint8_t FileWithSurl = 40;
  static constexpr uint8_t FileLast = 50;
  static constexpr bool IsFile(int type) { return type >= FileFirst && type <= FileLast; }
};

enum class ConversationType : int32_t { P2P = 1, GROUP = 2 };

class FileInfo {
 public:
  std::optional<std::string> url;
  int32_t size = 0;
  std::optional<std::string> surl;  // type 40 only
  bool isRTMAudio = false;
  std::optional<std::string> language;  // voice messages only
  int32_t duration = 0;                 // voice messages only
};

class TranslatedInfo {
 public:
  std::optional<std::string> sourceLanguage;
  std::optional<std::string> targetLanguage;
  std::optional<std::string> sourceText;
  std::optional<std::string> targetText;
};

class BaseMessage {
 public:
  virtual ~BaseMessage() = default;

  uint8_t messageType = 0;
  // The body when it is text; cleared once a file body has been read.
  std::optional<std::string> stringMessage;
  std::optional<std::vector<uint8_t>> binaryMessage;
  // For a file message: its user part once read.
  std::optional<std::string> attrs;
  int64_t modifiedTime = 0;  // "mtime" as the service sends it
  std::shared_ptr<FileInfo> fileInfo;  // types 40 to 50
};

class RTMMessage : public BaseMessage {
 public:
  int64_t fromUid = 0;
  int64_t toId = 0;  // the receiving user, group or room
  int64_t messageId = 0;
  std::shared_ptr<TranslatedInfo> translatedInfo;  // pushed chat text
};

class HistoryMessage : public RTMMessage {
 public:
  int64_t cursorId = 0;
};

// The collections the queries hand out; null stands for none.
using HistoryMessageList = std::vector<std::shared_ptr<HistoryMessage>>;
using HistoryMessageMap = std::map<int64_t, std::shared_ptr<HistoryMessage>>;

class HistoryMessageResult {
 public:
  int32_t count = 0;
  int64_t lastCursorId = 0;
  int64_t beginMsec = 0;
  int64_t endMsec = 0;
  // None in a failure result.
  std::shared_ptr<HistoryMessageList> messages;
};

class Conversation {
 public:
  int64_t id = 0;  // peer uid or group id
  ConversationType conversationType{};
  int32_t unreadCount = 0;
  std::shared_ptr<HistoryMessage> lastMessage;
};

using ConversationList = std::vector<std::shared_ptr<Conversation>>;

}  // namespace com::tdnn::rtm
