// The launch strings: a small key-to-text table read from
// "config/Language/<code>.txt" before the game scripts and their language
// tables exist, with English as the fallback. Filled at start and at every
// restart; read in between. Main thread.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Lumora::GameFramework {

class LaunchLanguage {
 public:
  static constexpr const char* kPathFormat = "config/Language/{0}.txt";
  static constexpr const char* kFallbackLanguage = "en";

  // Empties the table, loads GameConfig::Language, and English when that
  // left the table empty.
  static void InitLanguage();
  // Adds the entries of the language's file (synchronous load); the table is
  // not emptied first. A missing file adds nothing.
  static void LoadLanguage(const std::string& language);
  // The text of the key; "" when absent.
  static std::string GetLanguageStr(const std::string& strKey);

  // Adds the entries of one file's text: one "key = text" per line ("\n",
  // "\r\n" or "\r" endings), both sides trimmed, a backslash-n in the text
  // read as a line break, later keys replacing earlier ones. A line without
  // "=" is logged as an error and skipped; blank lines are skipped.
  static void ParseText(std::string_view text);

  static const std::map<std::string, std::string>& Table() { return s_dicLanguage; }
  static void Clear() { s_dicLanguage.clear(); }

 private:
  static inline std::map<std::string, std::string> s_dicLanguage;
};

}  // namespace Lumora::GameFramework
