// TdFinal: the "Final" effect of the stack's fixed list. For now it keeps
// the base operations; Init gives it its title.
#pragma once

#include "render/postprocess/IPostProcess.h"

class TdFinal : public IPostProcess {
 public:
  TdFinal() : IPostProcess("TdFinal") {}
  void Init() override { Title = "Final"; }
};
