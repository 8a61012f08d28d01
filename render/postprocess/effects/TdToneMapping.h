// TdToneMapping: the "ToneMapping" effect of the stack's fixed list. For now it keeps
// the base operations; Init gives it its title.
#pragma once

#include "render/postprocess/IPostProcess.h"

class TdToneMapping : public IPostProcess {
 public:
  TdToneMapping() : IPostProcess("TdToneMapping") {}
  void Init() override { Title = "ToneMapping"; }
};
