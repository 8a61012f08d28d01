// TdGodRay: the "GodRay" effect of the stack's fixed list. For now it keeps
// the base operations; Init gives it its title.
#pragma once

#include "render/postprocess/IPostProcess.h"

class TdGodRay : public IPostProcess {
 public:
  TdGodRay() : IPostProcess("TdGodRay") {}
  void Init() override { Title = "GodRay"; }
};
