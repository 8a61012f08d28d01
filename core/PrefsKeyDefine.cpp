#include "core/PrefsKeyDefine.h"

#include "core/ConfigData.h"
#include "engine/StringFormat.h"

namespace Lumora::GameFramework {
namespace {
std::string g_appResVersion;
}  // namespace

const std::string& PrefsKeyDefine::APP_RES_VERSION() {
  if (g_appResVersion.empty()) {
    g_appResVersion = engine::StringFormat("__KEY_RES_VERSION_{0}__", ConfigData::Instance().PackageCode);
  }
  return g_appResVersion;
}

void PrefsKeyDefine::Reset() { g_appResVersion.clear(); }

}  // namespace Lumora::GameFramework
