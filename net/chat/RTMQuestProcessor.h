// RTMQuestProcessor: what the game implements to hear the chat service's pushes and the chat
// client's session events. Each operation does nothing by default (ReloginWillStart agrees).
// The operations are called on the thread that raises them: pushes on the main thread inside
// the gate's dispatch, status changes on RPC worker threads, so an implementation guards its own
// state. The delegate fields are read on the main thread when a posted action runs, so a field
// set or cleared after posting and before the queue's drain counts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "net/chat/RTMMessage.h"

namespace com::tdnn::rtm {

enum class RTMClientStatus : int32_t { Closed = 0, Connecting = 1, Connected = 2 };

class RTMQuestProcessor {
 public:
  using SessionClosedDelegate = std::function<void(int32_t closedByErrorCode)>;
  using ReloginWillStartDelegate = std::function<bool(int32_t lastErrorCode, int32_t retriedCount)>;
  using ReloginCompletedDelegate =
      std::function<void(bool successful, bool retryAgain, int32_t errorCode, int32_t retriedCount)>;
  using ClientStatusChangedDelegate = std::function<void(RTMClientStatus status)>;
  using KickOutDelegate = std::function<void()>;
  using KickoutRoomDelegate = std::function<void(int64_t roomId)>;
  using PushMessageDelegate = std::function<void(std::shared_ptr<RTMMessage> message)>;

  virtual ~RTMQuestProcessor() = default;

  virtual void SessionClosed(int32_t /*ClosedByErrorCode*/) {}
  virtual bool ReloginWillStart(int32_t /*lastErrorCode*/, int32_t /*retriedCount*/) { return true; }
  virtual void ReloginCompleted(bool /*successful*/, bool /*retryAgain*/, int32_t /*errorCode*/,
                                int32_t /*retriedCount*/) {}
  virtual void ClientStatusChanged(RTMClientStatus /*status*/) {}
  virtual void Kickout() {}
  virtual void KickoutRoom(int64_t /*roomId*/) {}
  virtual void PushMessage(std::shared_ptr<RTMMessage>) {}
  virtual void PushGroupMessage(std::shared_ptr<RTMMessage>) {}
  virtual void PushRoomMessage(std::shared_ptr<RTMMessage>) {}
  virtual void PushBroadcastMessage(std::shared_ptr<RTMMessage>) {}
  virtual void PushChat(std::shared_ptr<RTMMessage>) {}
  virtual void PushGroupChat(std::shared_ptr<RTMMessage>) {}
  virtual void PushRoomChat(std::shared_ptr<RTMMessage>) {}
  virtual void PushBroadcastChat(std::shared_ptr<RTMMessage>) {}
  virtual void PushCmd(std::shared_ptr<RTMMessage>) {}
  virtual void PushGroupCmd(std::shared_ptr<RTMMessage>) {}
  virtual void PushRoomCmd(std::shared_ptr<RTMMessage>) {}
  virtual void PushBroadcastCmd(std::shared_ptr<RTMMessage>) {}
  virtual void PushFile(std::shared_ptr<RTMMessage>) {}
  virtual void PushGroupFile(std::shared_ptr<RTMMessage>) {}
  virtual void PushRoomFile(std::shared_ptr<RTMMessage>) {}
  virtual void PushBroadcastFile(std::shared_ptr<RTMMessage>) {}

  SessionClosedDelegate SessionClosedCallback;
  ReloginWillStartDelegate ReloginWillStartCallback;
  ReloginCompletedDelegate ReloginCompletedCallback;
  ClientStatusChangedDelegate ClientStatusChangedCallback;
  KickOutDelegate KickoutCallback;
  KickoutRoomDelegate KickoutRoomCallback;
  PushMessageDelegate PushMessageCallback;
  PushMessageDelegate PushGroupMessageCallback;
  PushMessageDelegate PushRoomMessageCallback;
  PushMessageDelegate PushBroadcastMessageCallback;
  PushMessageDelegate PushChatCallback;
  PushMessageDelegate PushGroupChatCallback;
  PushMessageDelegate PushRoomChatCallback;
  PushMessageDelegate PushBroadcastChatCallback;
  PushMessageDelegate PushCmdCallback;
  PushMessageDelegate PushGroupCmdCallback;
  PushMessageDelegate PushRoomCmdCallback;
  PushMessageDelegate PushBroadcastCmdCallback;
  PushMessageDelegate PushFileCallback;
  PushMessageDelegate PushGroupFileCallback;
  PushMessageDelegate PushRoomFileCallback;
  PushMessageDelegate PushBroadcastFileCallback;
};

}  // namespace com::tdnn::rtm
