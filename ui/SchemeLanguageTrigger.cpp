#include "ui/SchemeLanguageTrigger.h"

#include <array>
#include <charconv>
#include <utility>

#include "core/GameConfig.h"
#include "engine/Log.h"

namespace Lumora::GameFramework {

namespace {

using Data = SchemeLanguageTrigger::LanguageTriggerData;

constexpr std::array<std::pair<std::string_view, int32_t>, 19> kNames{{
    {"zh_cn", Data::zh_cn}, {"zh_tw", Data::zh_tw}, {"en", Data::en}, {"ja", Data::ja}, {"ko", Data::ko},
    {"fr", Data::fr},       {"de", Data::de},       {"ru", Data::ru}, {"es", Data::es}, {"tr", Data::tr},
    {"pl", Data::pl},       {"it", Data::it},       {"th", Data::th}, {"id", Data::id}, {"vi", Data::vi},
    {"sv", Data::sv},       {"nl", Data::nl},       {"pt", Data::pt}, {"arab", Data::arab},
}};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<int32_t> ParseName(std::string_view name) {
  for (const auto& [n, v] : kNames) {
    if (n == name) return v;
  }
  return std::nullopt;
}

}  // namespace

void Data::Transfer(engine::Serializer& s) {
  s.Field("name", name);
  s.Field("language", language);
  s.Field("executeCondition", executeCondition);
  TransferRecord(s, "schemeData", schemeData);
}

void SchemeLanguageTrigger::Transfer(engine::Serializer& s) {
  SchemeTriggerBase::Transfer(s);
  TransferRecords(s, "datas", datas);
}

std::optional<int32_t> SchemeLanguageTrigger::ParseLanguage(std::string_view text) {
  const std::string_view whole = Trim(text);
  if (whole.empty()) return std::nullopt;
  const char first = whole.front();
  if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
    int32_t value = 0;
    const char* begin = whole.data() + (first == '+' ? 1 : 0);
    const char* end = whole.data() + whole.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
  }
  int32_t flags = 0;
  size_t start = 0;
  for (;;) {
    const size_t comma = whole.find(',', start);
    const std::string_view piece =
        Trim(whole.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    const std::optional<int32_t> bit = ParseName(piece);
    if (!bit) return std::nullopt;
    flags |= *bit;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return flags;
}

void SchemeLanguageTrigger::Trigger() {
  if (datas.empty()) return;
  if (!cachedLanguageFlag) {
    const std::optional<int32_t> parsed = ParseLanguage(GameConfig::Language);
    if (!parsed) engine::Debug::LogError("Invalid language value: " + GameConfig::Language);
    cachedLanguageFlag = parsed.value_or(0);
  }
  const int32_t flag = *cachedLanguageFlag;
  // A copy: a scheme applied here may not touch the list, but stay safe.
  const auto list = datas;
  for (const Data& data : list) {
    const bool match = (flag & data.language) != 0;
    bool holds = false;
    if (data.executeCondition == Data::ExecuteCondition::Contains) holds = match;
    if (data.executeCondition == Data::ExecuteCondition::NotContains) holds = !match;
    if (holds) ExecuteScheme(data.schemeData);
  }
}

void SchemeLanguageTrigger::Reset() {
  cachedLanguageFlag.reset();
  Trigger();
}

}  // namespace Lumora::GameFramework
