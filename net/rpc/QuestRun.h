// The run of a server quest's handler, one for both transports: the handler runs with its
// connection recorded for an early answer; afterwards a two-way quest gets the handler's
// answer, or an error answer when it returned none, unless it was answered early; an answer
// that has nowhere to go is reported. A handler's exception is reported and counts as no answer.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "net/rpc/Message.h"

namespace com::tdnn {

// How the connection answers and reports.
struct QuestRunHooks {
  std::function<void(std::shared_ptr<proto::Answer> answer)> sendAnswer;
  std::function<void(const std::string& message)> report;
  std::function<void(const std::string& message, const std::exception& e)> reportException;
};

using QuestHandlerCall = std::function<std::shared_ptr<proto::Answer>()>;

// answeredEarly runs after the handler: it clears the early-answer record and tells whether the
// handler answered through it.
void RunRecordedQuest(const proto::Quest& quest, const QuestHandlerCall& handler,
                      const std::function<bool()>& answeredEarly, const QuestRunHooks& hooks);

// Record is the transport's early-answer record (Reset(connection, quest), Answered()).
template <typename Record, typename Connection>
void RunQuestProcessor(std::shared_ptr<Connection> connection, const std::shared_ptr<proto::Quest>& quest,
                       const QuestHandlerCall& handler, const QuestRunHooks& hooks) {
  Record::Reset(std::move(connection), quest);
  RunRecordedQuest(*quest, handler, [] { return Record::Answered(); }, hooks);
}

}  // namespace com::tdnn
