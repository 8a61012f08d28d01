#include "net/rpc/QuestRun.h"

#include "net/rpc/ErrorRecorder.h"
#include "net/rpc/RpcErrorCode.h"

namespace com::tdnn {

void RunRecordedQuest(const proto::Quest& quest, const QuestHandlerCall& handler,
                      const std::function<bool()>& answeredEarly, const QuestRunHooks& hooks) {
  std::shared_ptr<proto::Answer> answer;
  try {
    answer = handler();
  } catch (...) {
    common::WithCurrentException(
        [&](const std::exception& e) { hooks.reportException("Run quest process for method: " + quest.Method(), e); });
    answer.reset();
  }
  const bool answered = answeredEarly();
  if (quest.IsTwoWay() && !answered) {
    if (!answer) {
      answer = std::make_shared<proto::Answer>(quest);
      answer->FillErrorInfo(RpcErrorCode::UnknownError, "Two way quest " + quest.Method() + " lose an answer.");
    }
    hooks.sendAnswer(std::move(answer));
  } else if (answer) {
    hooks.report(quest.IsOneWay() ? "Answer created for one way quest: " + quest.Method()
                                  : "Answer created reduplicated for two way quest: " + quest.Method());
  }
}

}  // namespace com::tdnn
