// RTMMasterProcessor: the chat client's handler of the service's quests on its gate ("ping",
// "kickout", "kickoutroom" and the four message pushes) and the relay of its session events.
// A push is answered at once (as an early answer of the running quest), repeats are dropped,
// and the message goes to the game's processor on this thread and then, through the callback
// queue, to the same-named delegate on the main thread. The game's processor is swapped
// under a lock of its own; the ping clock is an atomic second (0: not running).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/chat/DuplicatedMessageFilter.h"
#include "net/chat/RTMQuestProcessor.h"
#include "net/rpc/Callbacks.h"
#include "net/rpc/ErrorRecorder.h"

namespace com::tdnn::rtm {

// A shared pointer read and swapped from any thread (a lock, where the library's atomic one
// hides its lock bit from the thread checker).
template <typename T>
class SharedSlot {
 public:
  std::shared_ptr<T> load() const {
    std::lock_guard guard(m_lock);
    return m_value;
  }
  void store(std::shared_ptr<T> value) {
    std::shared_ptr<T> old;
    std::lock_guard guard(m_lock);
    old.swap(m_value);
    m_value = std::move(value);
  }

 private:
  mutable std::mutex m_lock;
  std::shared_ptr<T> m_value;
};

class IRTMMasterProcessor {
 public:
  virtual ~IRTMMasterProcessor() = default;
  virtual void SetErrorRecorder(std::shared_ptr<common::ErrorRecorder> recorder) = 0;
  virtual void SetUid(int64_t uid) = 0;
  virtual void BeginCheckPingInterval() = 0;
  virtual bool ConnectionIsAlive() = 0;
  virtual void SessionClosed(int32_t closedByErrorCode) = 0;
  virtual bool ReloginWillStart(int32_t lastErrorCode, int32_t retriedCount) = 0;
  virtual void ReloginCompleted(bool successful, bool retryAgain, int32_t errorCode, int32_t retriedCount) = 0;
  virtual void ClientStatusChanged(RTMClientStatus status) = 0;
};

class RTMMasterProcessor final : public IQuestProcessor, public IRTMMasterProcessor {
 public:
  struct MessageInfo {
    bool isBinary = false;
    std::vector<uint8_t> binaryData;
    std::string message;
  };

  RTMMasterProcessor();

  QuestProcessDelegate GetQuestProcessDelegate(const std::string&) override { return nullptr; }
  WebSocketQuestProcessDelegate GetWebSocketQuestProcessDelegate(const std::string& method) override;

  void SetProcessor(std::shared_ptr<RTMQuestProcessor> processor) { questProcessor.store(std::move(processor)); }
  std::shared_ptr<RTMQuestProcessor> Processor() const { return questProcessor.load(); }

  void SetErrorRecorder(std::shared_ptr<common::ErrorRecorder> recorder) override;
  void SetUid(int64_t uid) override;
  void BeginCheckPingInterval() override;
  bool ConnectionIsAlive() override;
  void SessionClosed(int32_t closedByErrorCode) override;
  bool ReloginWillStart(int32_t lastErrorCode, int32_t retriedCount) override;
  void ReloginCompleted(bool successful, bool retryAgain, int32_t errorCode, int32_t retriedCount) override;
  void ClientStatusChanged(RTMClientStatus status) override;

  int64_t LastPingTime() const { return lastPingTime.load(); }
  DuplicatedMessageFilter& Filter() { return duplicatedFilter; }

 private:
  using Handler = std::shared_ptr<proto::Answer> (RTMMasterProcessor::*)(std::shared_ptr<proto::Quest>);

  std::shared_ptr<proto::Answer> Ping(std::shared_ptr<proto::Quest> quest);
  std::shared_ptr<proto::Answer> Kickout(std::shared_ptr<proto::Quest> quest);
  std::shared_ptr<proto::Answer> KickoutRoom(std::shared_ptr<proto::Quest> quest);
  std::shared_ptr<proto::Answer> PushMessage(std::shared_ptr<proto::Quest> quest);
  std::shared_ptr<proto::Answer> PushGroupMessage(std::shared_ptr<proto::Quest> quest);
  std::shared_ptr<proto::Answer> PushRoomMessage(std::shared_ptr<proto::Quest> quest);
  std::shared_ptr<proto::Answer> PushBroadcastMessage(std::shared_ptr<proto::Quest> quest);

  void Push(const proto::Quest& quest, MessageCategories category);
  std::shared_ptr<RTMMessage> BuildRTMMessage(const proto::Quest& quest, int64_t from, int64_t to, int64_t mid);
  std::shared_ptr<TranslatedInfo> ProcessChatMessage(const proto::Quest& quest);
  static void SendAnswerForCurrentTransport(const proto::Quest& quest);

  SharedSlot<RTMQuestProcessor> questProcessor;
  DuplicatedMessageFilter duplicatedFilter;
  SharedSlot<common::ErrorRecorder> errorRecorder;
  std::atomic<int64_t> connectionId{0};
  std::atomic<int64_t> uid{0};
  std::atomic<int64_t> lastPingTime{0};
  std::map<std::string, Handler> methodMap;
};

}  // namespace com::tdnn::rtm
