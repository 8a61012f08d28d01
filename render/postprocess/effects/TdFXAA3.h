// TdFXAA3: the "FXAA" effect of the stack's fixed list. For now it keeps
// the base operations; Init gives it its title.
#pragma once

#include "render/postprocess/IPostProcess.h"

class TdFXAA3 : public IPostProcess {
 public:
  TdFXAA3() : IPostProcess("TdFXAA3") {}
  void Init() override { Title = "FXAA"; }
};
