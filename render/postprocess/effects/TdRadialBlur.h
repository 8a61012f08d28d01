// TdRadialBlur: the "RadialBlur" effect of the stack's fixed list. For now it keeps
// the base operations; Init gives it its title.
#pragma once

#include "render/postprocess/IPostProcess.h"

class TdRadialBlur : public IPostProcess {
 public:
  TdRadialBlur() : IPostProcess("TdRadialBlur") {}
  void Init() override { Title = "RadialBlur"; }
};
