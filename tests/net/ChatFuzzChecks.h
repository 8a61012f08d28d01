// The checks of the chat client's fuzz targets, shared with their replay as plain tests: gate
// addresses read from any login token, the push handlers fed any MessagePack body, and the
// query answers' decoders (history, conversations, rooms, translation) fed any map. Each
// returns "" when the input behaved, else what went wrong.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "net/chat/RTMCallbackQueue.h"
#include "net/chat/RTMClient.h"
#include "net/chat/RTMMasterProcessor.h"
#include "net/rpc/MsgUnpacker.h"

namespace com::tdnn::testing {

// Odd first byte: the bytes are the token as it stands. Even: the rest is the payload a token
// carries behind a fixed mask, so that the MessagePack reader sees it.
inline std::string CheckTokenAddresses(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  std::string token;
  if (data[0] & 1) {
    token.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  } else {
    static const char* digits = "0123456789abcdef";
    const std::string mask = "fuzz-mask-0123456789-abcdefghijkl";
    token = mask;
    for (size_t i = 1; i < size; ++i) {
      const uint8_t b = data[i] ^ static_cast<uint8_t>(mask[(i - 1) % 33]);
      token += digits[b >> 4];
      token += digits[b & 15];
    }
  }
  try {
    const auto ips = rtm::RTMClient::GetIPFromToken(token, nullptr);
    if (!ips) return {};
    for (const std::string& ip : *ips) {
      int dots = 0;
      for (const char c : ip) {
        if (c == '.') {
          ++dots;
        } else if (c < '0' || c > '9') {
          return "not a dotted address: " + ip;
        }
      }
      if (dots != 3) return "not a dotted address: " + ip;
    }
  } catch (...) {
    return "GetIPFromToken threw";
  }
  return {};
}

// The first byte picks the method, the rest is the quest's body. The handlers may fail as the
// connection's dispatch expects (a std::exception it records); anything else is a fault.
inline std::string CheckPushHandlers(const uint8_t* data, size_t size) {
  static const char* methods[] = {"ping", "kickout", "kickoutroom", "pushmsg", "pushgroupmsg", "pushroommsg",
                                  "pushbroadcastmsg"};
  if (size == 0) return {};
  common::ValueMap body;
  try {
    body = msgpack::MsgUnpacker::Unpack(std::span<const uint8_t>(data + 1, size - 1));
  } catch (...) {
    return {};
  }
  const char* method = methods[data[0] % 7];
  auto master = std::make_shared<rtm::RTMMasterProcessor>();
  master->SetProcessor(std::make_shared<rtm::RTMQuestProcessor>());
  master->SetUid(1);
  const auto handler = master->GetWebSocketQuestProcessDelegate(method);
  if (!handler) return std::string("no handler for ") + method;
  auto quest = std::make_shared<proto::Quest>(method, false, 1, std::move(body));
  std::string problem;
  try {
    handler(quest);
  } catch (const std::exception&) {
    // Recorded by the connection.
  } catch (...) {
    problem = std::string("a handler of ") + method + " threw something that is not a std::exception";
  }
  rtm::RTMCallbackQueue::Clear();
  return problem;
}

// The first byte picks the decoder, the rest is the answer's map. A decoder may fail with a
// std::exception (the query reports 20009); what it returns must hold together.
inline std::string CheckAnswerDecoders(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  common::ValueMap body;
  try {
    body = msgpack::MsgUnpacker::Unpack(std::span<const uint8_t>(data + 1, size - 1));
  } catch (...) {
    return {};
  }
  const proto::Answer answer(1, false, std::move(body));
  const int which = data[0] % 6;
  try {
    switch (which) {
      case 0:
      case 1: {
        rtm::HistoryMessageResult result = rtm::RTMClient::BuildHistoryMessageResult(9, answer);
        if (which == 1) rtm::RTMClient::AdjustP2PDirection(result, 5, 9);
        if (!result.messages) return "a history without its list";
        if (result.count != static_cast<int32_t>(result.messages->size())) return "a history count off its list";
        for (const auto& m : *result.messages) {
          if (!m) return "a history with a null message";
          if (!m->stringMessage && !m->binaryMessage && !rtm::MessageTypes::IsFile(m->messageType)) {
            return "a history message without a body";
          }
        }
        break;
      }
      case 2:
      case 3: {
        rtm::ConversationList list;
        rtm::RTMClient::BuildConversationList(answer, which == 2, 5, list);
        for (const auto& c : list) {
          if (!c || !c->lastMessage) return "a conversation without its last message";
        }
        break;
      }
      case 4: {
        rtm::HistoryMessageMap rooms;
        rtm::RTMClient::BuildRoomLastMessages(answer, rooms);
        for (const auto& [id, m] : rooms) {
          if (!m || m->toId != id) return "a room's message not addressed to it";
        }
        break;
      }
      default: {
        rtm::TranslatedInfo info;
        rtm::RTMClient::BuildTranslatedInfo(answer, info);
        if (!info.sourceLanguage || !info.targetLanguage || !info.sourceText || !info.targetText) {
          return "a translation with a field missing";
        }
        break;
      }
    }
  } catch (const std::exception&) {
    // An undecodable answer: the query reports it.
  } catch (...) {
    return "an answer decoder threw something that is not a std::exception";
  }
  return {};
}

}  // namespace com::tdnn::testing
