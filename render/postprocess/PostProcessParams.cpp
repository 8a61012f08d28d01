#include "render/postprocess/PostProcessParams.h"

#include <set>

#include "engine/Log.h"
#include "render/postprocess/PostProcessHandle.h"

void PostProcessParams::Apple(PostProcessHandle* handle) const {
  if (!handle) return;
  std::set<std::string> applied;
  for (const PPData& data : Datas) {
    if (!applied.insert(data.Title).second) {
      engine::Debug::LogWarning("PostProcessParams: repeated entry " + data.Title + " skipped");
      continue;
    }
    for (const auto& e : handle->EffectList) {
      if (IPostProcess* p = e.Get(); p && p->Title == data.Title) {
        p->Enable = data.Enable;
        break;
      }
    }
  }
}

bool PostProcessParams::GetEffectEnable(const std::string& title) const {
  for (const PPData& data : Datas) {
    if (data.Title == title) return data.Enable;
  }
  return false;
}
