// Exported types of the platform services: the sound item.
#include <string>
#include <vector>

#include "lua/binding/ClassBuilder.h"
#include "lua/export/Exports.h"
#include "platform/sound/SoundItem.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

namespace {

void PlayAll(SoundItem& item, const std::vector<std::string>& cueNames) { item.Play(cueNames); }
void PlayOne(SoundItem& item, const std::string& cueName) { item.Play(cueName); }

}  // namespace

void ExportPlatform(BinderTable& b) {
  b.Class<SoundItem>("Lumora.GameFramework.SoundItem", [](auto& c) {
    c.template Field<&SoundItem::use3D>("use3D")
        .template Field<&SoundItem::standaloneIn2D>("standaloneIn2D")
        .template Field<&SoundItem::StopInDisable>("StopInDisable")
        .template Field<&SoundItem::isIgnoreScenePause>("isIgnoreScenePause")
        .template Field<&SoundItem::CueNames>("CueNames")
        .template SelfMethod<&PlayOne>("Play")
        .template SelfMethod<&PlayAll>("Play")
        .template Method<&SoundItem::Stop>("Stop")
        .template Method<&SoundItem::SetScenePause>("SetScenePause");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
