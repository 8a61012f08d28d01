/*
 * Fills a static table with a language's launch strings and answers lookups from it. InitLanguage
 * empties the table and calls LoadLanguage, whose load callback hands the asset's text to
 * ParseText; that cuts the text into lines, and ParseLine stores the pairs. GetLanguageStr reads
 * the same table afterwards.
 */
#include "assets/config/LaunchLanguage.h"

#include "assets/LoadModule.h"
#include "core/Debuger.h"
#include "core/GameConfig.h"
#include "engine/Asset.h"
#include "engine/StringFormat.h"

namespace Lumora::GameFramework {

namespace {

constexpr std::string_view kSpace = " \t\v\f\r\n";

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kSpace);
  return s.substr(first, last - first + 1);
}

std::string UnescapeLineBreaks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash before another character, or at the very end, is copied as it stands.
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

void ParseLine(std::string_view raw, std::map<std::string, std::string>& table) {
  const std::string_view line = Trim(raw);
  if (line.empty()) return;
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    Debuger::LogErrorFormat("系统级多语言错误：{0}", std::string(line));
    return;
  }
  // The first "=" splits the line, so "a = b=c" stores "b=c" under "a". Trimming comes before
  // unescaping, so a line break written as an escape at either end of the text survives.
  table[std::string(Trim(line.substr(0, eq)))] = UnescapeLineBreaks(Trim(line.substr(eq + 1)));
}

}  // namespace

void LaunchLanguage::ParseText(std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    ParseLine(text.substr(start, i - start), s_dicLanguage);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) ParseLine(text.substr(start), s_dicLanguage);
}

void LaunchLanguage::InitLanguage() {
  s_dicLanguage.clear();
  LoadLanguage(GameConfig::Language);
  // Testing the table here relies on the load callback having run before LoadLanguage returned. A
  // single stored entry is enough to skip the fallback.
  if (s_dicLanguage.empty()) LoadLanguage(kFallbackLanguage);
}

void LaunchLanguage::LoadLanguage(const std::string& language) {
  LoadModule* loads = LoadModule::Instance();
  if (!loads) return;
  const std::string path = engine::StringFormat(kPathFormat, language);
  loads->LoadAsset<engine::TextAsset>(
      path,
      [path, loads](engine::TextAsset* asset) {
        if (asset) ParseText(asset->text());
        loads->UnloadAsset(path, false);
      },
      false, LoadPriority::NORMAL, true);
}

std::string LaunchLanguage::GetLanguageStr(const std::string& strKey) {
  auto it = s_dicLanguage.find(strKey);
  return it == s_dicLanguage.end() ? std::string() : it->second;
}

}  // namespace Lumora::GameFramework
