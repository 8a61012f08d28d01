#include "assets/AssemblyPatch.h"

#include <exception>
#include <stdexcept>
#include <fstream>
#include <memory>

#include "assets/AssetDataInfo.h"
#include "assets/AssetModule.h"
#include "core/ConstDefine.h"
#include "core/Debuger.h"
#include "engine/Log.h"
#include "engine/StringFormat.h"

namespace Lumora::GameFramework {

namespace {

bool s_toldNoRuntime = false;

}  // namespace

AssemblyPatch::PatchLoader& AssemblyPatch::Runtime() {
  static PatchLoader loader;
  return loader;
}

void AssemblyPatch::Reset() { s_toldNoRuntime = false; }

void AssemblyPatch::Apply(bool isTempFile) { ApplyInner(isTempFile); }

void AssemblyPatch::ApplyInner(bool isTempFile) {
  if (!Runtime()) {
    if (!s_toldNoRuntime) {
      s_toldNoRuntime = true;
      engine::Debug::Log("AssemblyPatch: no method hot-patch runtime in this build; code patches are not applied");
    }
    return;
  }
  if (isTempFile) return;
  AssetModule* assets = AssetModule::Instance();
  if (!assets) return;
  for (const std::string& name : ConstDefine::InjectAssemblies()) {
    const std::string fileName = engine::StringFormat("{0}.patch", name);
    std::shared_ptr<AssetDataInfo> info;
    if (assets->GetPatchInfo(fileName, info) && info->IsFileExist()) ApplyPatch(info->GetPersistentDataPath());
  }
}

void AssemblyPatch::ApplyPatch(const std::string& path) {
  try {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) throw std::runtime_error("cannot open " + path);
    Runtime()(stream, true);
  } catch (const std::exception& e) {
    Debuger::LogError(e.what());
  }
}

}  // namespace Lumora::GameFramework
