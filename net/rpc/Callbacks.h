// How the connections talk to their users: answer callbacks (an interface, or one delegate
// wrapped in it), quest processors that hand out the handlers of quests the server sends, and
// the handler types. Answers and quests are shared: a handler or a callback may keep them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/rpc/Message.h"

namespace com::tdnn {

class IAnswerCallback {
 public:
  virtual ~IAnswerCallback() = default;
  // A matched answer, normal or error answer.
  virtual void OnAnswer(std::shared_ptr<proto::Answer> answer) = 0;
  // A failure: an RpcErrorCode with no answer.
  virtual void OnException(std::shared_ptr<proto::Answer> answer, int errorCode) = 0;
};

// Error code 0: success, the answer holds the results. Otherwise an RpcErrorCode with no
// answer, or the "code" of the peer's error answer with the answer.
using AnswerDelegate = std::function<void(std::shared_ptr<proto::Answer> answer, int errorCode)>;

class AnswerDelegateCallback final : public IAnswerCallback {
 public:
  explicit AnswerDelegateCallback(AnswerDelegate callback) : m_callback(std::move(callback)) {}

  void OnAnswer(std::shared_ptr<proto::Answer> answer) override {
    const int code = answer && answer->IsException() ? answer->ErrorCode() : 0;
    if (m_callback) m_callback(std::move(answer), code);
  }
  void OnException(std::shared_ptr<proto::Answer> answer, int errorCode) override {
    if (m_callback) m_callback(std::move(answer), errorCode);
  }

 private:
  AnswerDelegate m_callback;
};

// Handlers of server quests; an answer, or none.
using QuestProcessDelegate = std::function<std::shared_ptr<proto::Answer>(
    int64_t connectionId, const std::string& endpoint, std::shared_ptr<proto::Quest> quest)>;
using WebSocketQuestProcessDelegate =
    std::function<std::shared_ptr<proto::Answer>(std::shared_ptr<proto::Quest> quest)>;

class IQuestProcessor {
 public:
  virtual ~IQuestProcessor() = default;
  // The handler of a method on a TCP connection; null when there is none.
  virtual QuestProcessDelegate GetQuestProcessDelegate(const std::string& method) = 0;
  // The same on a WebSocket connection.
  virtual WebSocketQuestProcessDelegate GetWebSocketQuestProcessDelegate(const std::string& method) = 0;
};

}  // namespace com::tdnn
