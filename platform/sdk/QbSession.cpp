/*
 * Reads a login session from JSON text and writes sessions and player data back as JSON.
 * FromMessage expects the keys that ToJsonString writes, so a session with both fields set
 * survives the round trip.
 */
#include "platform/sdk/QbSession.h"

#include <nlohmann/json.hpp>

#include "platform/sdk/QbSdkUtils.h"
#include "platform/sdk/SdkJson.h"

namespace qbgame {

std::shared_ptr<QbSession> QbSession::FromMessage(std::string_view message) {
  Internal::SdkJsonParse parsed = Internal::ParseSdkJson(message);
  std::string failure;
  if (!parsed.value) {
    failure = parsed.error;
  } else if (!parsed.value->is_object()) {
    failure = "the session is not a JSON object";
  } else {
    auto tdid = parsed.value->find("tdid");
    auto key = parsed.value->find("session_key");
    // Only the first problem is reported, "tdid" before "session_key". Empty strings are accepted.
    if (tdid == parsed.value->end() || !tdid->is_string()) {
      failure = "\"tdid\" is missing or not a string";
    } else if (key == parsed.value->end() || !key->is_string()) {
      failure = "\"session_key\" is missing or not a string";
    } else {
      auto session = std::make_shared<QbSession>();
      session->Tdid = tdid->get<std::string>();
      session->SessionKey = key->get<std::string>();
      return session;
    }
  }
  LogE(" Could not create session: " + failure);
  return nullptr;
}

std::string QbSession::ToJsonString() const {
  // The ordered type keeps insertion order. After Clear() both entries are null, a text
  // FromMessage refuses.
  nlohmann::ordered_json out;
  out["tdid"] = Tdid ? nlohmann::ordered_json(*Tdid) : nlohmann::ordered_json(nullptr);
  out["session_key"] = SessionKey ? nlohmann::ordered_json(*SessionKey) : nlohmann::ordered_json(nullptr);
  return out.dump();
}

std::string GameUserData::toJsonString() const {
  // Made an object explicitly, since a default value would be written as null instead of {}.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  if (zoneName) out["zoneName"] = *zoneName;
  if (balance) out["balance"] = *balance;
  if (partyName) out["partyName"] = *partyName;
  // Zero stands for unset, so a rate of 0 is never sent.
  if (exchangeRate != 0) out["exchangeRate"] = exchangeRate;
  if (currencyName) out["currencyName"] = *currencyName;
  return out.dump();
}

}  // namespace qbgame
