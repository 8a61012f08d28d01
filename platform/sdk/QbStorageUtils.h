// The SDK layer's stored-preference keys. Only QB_LANGUAGE is written by the
// client; the others are reserved names. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace qbgame::Internal {

class QbStorageUtils {
 public:
  static constexpr std::string_view QB_LMID_INFO = "qb_lmid_info";
  static constexpr std::string_view QB_LMID_GAME_INFO = "qb_lmid_game_info";
  static constexpr std::string_view QB_LOCAL_CONFIG = "qb_local_config";
  static constexpr std::string_view QB_ACC_CONFIG = "qb_acc_config";
  static constexpr std::string_view QB_SEID = "qb-seid";
  static constexpr std::string_view QB_ACCOUNT_CONFIG = "qb-account-config";
  static constexpr std::string_view QB_LANGUAGE = "qb-language";
  static constexpr std::string_view QB_USERINFO_CONFIG = "qb-userinfo-config";
  static constexpr std::string_view QB_LMID_ENABLE_SEND_EMAIL_TO_USER = "qb_lmid_enable_send_email_to_user";
  static constexpr std::string_view QB_LMID_ICON_MODIFY_NEXT_TS = "qb_lmid_icon_modify_next_ts";

  // What a caller may hand to Save; only int, float and string are stored.
  using Value = std::variant<std::monostate, int32_t, int64_t, float, double, bool, std::string>;

  // Stores by the value's exact type (a 32-bit int, a string, a 32-bit
  // float; anything else, null included, stores nothing), then saves the
  // store in every case.
  static void Save(std::string_view key, const Value& value);
  // The stored string; the empty text when the key was never stored.
  static std::string GetString(std::string_view key);
};

}  // namespace qbgame::Internal
