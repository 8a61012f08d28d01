// LoginLogoData: the login logos by language "config/Login_Logo.asset".
// Loaded on first access through the loading interface (again once the
// asset was destroyed). Only Config is searched; Config_ru is for the scripts.
#pragma once

#include <string>
#include <vector>

#include "core/DataRecord.h"

namespace Lumora::GameFramework {

class LoginLogoData {
 public:
  static constexpr const char* kAssetPath = "config/Login_Logo.asset";

  struct LogoConfig {
    std::string lan;   // a language code
    std::string logo;  // a sprite name
    void Transfer(engine::Serializer& s);
  };

  std::vector<LogoConfig> Config_ru;
  std::vector<LogoConfig> Config;
  std::string Default_Logo = "login_bg_002";

  // Null while the asset cannot be loaded (tried again on the next access).
  static LoginLogoData* Instance();
  static void Reset();

  // The logo of the first Config row of that language with a logo; else Default_Logo.
  std::string GetLogo(const std::string& lan) const;

  static LoginLogoData FromData(const engine::Json& data);
  void Transfer(engine::Serializer& s);
};

}  // namespace Lumora::GameFramework
