// TdBloom: the "Bloom" effect of the stack's fixed list. For now it keeps
// the base operations; Init gives it its title.
#pragma once

#include "render/postprocess/IPostProcess.h"

class TdBloom : public IPostProcess {
 public:
  TdBloom() : IPostProcess("TdBloom") {}
  void Init() override { Title = "Bloom"; }
};
