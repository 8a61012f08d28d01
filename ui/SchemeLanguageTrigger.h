// SchemeLanguageTrigger: picks schemes by the current language. Each data
// names a set of languages and fires when the language is in it (Contains)
// or not (NotContains); several data may fire, in order. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/SchemeTriggerBase.h"

namespace Lumora::GameFramework {

class SchemeLanguageTrigger : public SchemeTriggerBase {
 public:
  struct LanguageTriggerData {
    // Flags named by the language codes of GameConfig::Language.
    enum Language : int32_t {
      zh_cn = 1,
      zh_tw = 2,
      en = 4,
      ja = 8,
      ko = 16,
      fr = 32,
      de = 64,
      ru = 128,
      es = 256,
      tr = 512,
      pl = 1024,
      it = 2048,
      th = 4096,
      id = 8192,
      vi = 16384,
      sv = 32768,
      nl = 65536,
      pt = 131072,
      arab = 262144,
    };
    enum class ExecuteCondition { Contains = 0, NotContains = 1 };

    std::string name;  // for authors
    int32_t language = 0;
    ExecuteCondition executeCondition = ExecuteCondition::Contains;
    SchemeData schemeData;
    void Transfer(engine::Serializer& s);
  };

  std::string TypeName() const override { return "SchemeLanguageTrigger"; }
  void Transfer(engine::Serializer& s) override;

  void Trigger() override;
  // Forgets the cached language and triggers again.
  void Reset();

  // A language name, a decimal number or a comma-separated list of names
  // (exact, case-sensitive); nothing on failure.
  static std::optional<int32_t> ParseLanguage(std::string_view text);

  std::vector<LanguageTriggerData> datas;
  std::optional<int32_t> cachedLanguageFlag;
};

}  // namespace Lumora::GameFramework
