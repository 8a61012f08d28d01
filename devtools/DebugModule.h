// DebugModule: the statistics of TEST builds (registered only there, second
// in the module order). Clears DebugData as the modules initialise, samples
// it every frame and dumps its report as they shut down.
#pragma once

#include "core/DebugData.h"
#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class DebugModule : public Lumora::GameFramework::ModuleBase<DebugModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.DebugModule")

 public:
  void Init() override {
    ModuleBase::Init();
    DebugData::Instance().Clear();
  }
  void Update(float /*dt*/) override { DebugData::Instance().LogValue(); }
  void UnInit() override {
    DebugData::Instance().Dump();
    ModuleBase::UnInit();
  }
};

}  // namespace Lumora::GameFramework
