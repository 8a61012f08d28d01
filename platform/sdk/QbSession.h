// QbSession (a login session, whose key is a credential: never logged) and
// GameUserData (player data handed to the SDK).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qbgame {

class QbSession {
 public:
  std::optional<std::string> Tdid;
  std::optional<std::string> SessionKey;

  // Null, after one error line, unless the text is a JSON object holding the
  // strings "tdid" and "session_key".
  static std::shared_ptr<QbSession> FromMessage(std::string_view message);
  std::optional<std::string> GetTdid() const { return Tdid; }
  std::optional<std::string> GetSessionKey() const { return SessionKey; }
  void Clear() {
    Tdid.reset();
    SessionKey.reset();
  }
  // {"tdid", "session_key"}, null fields as JSON null.
  std::string ToJsonString() const;
};

class GameUserData {
 public:
  std::optional<std::string> zoneName;
  std::optional<std::string> balance;
  std::optional<std::string> partyName;
  int32_t exchangeRate = 0;
  std::optional<std::string> currencyName;

  // Only the entries that are set, in declaration order; {} when none is.
  std::string toJsonString() const;
};

}  // namespace qbgame
