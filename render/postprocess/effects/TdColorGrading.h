// TdColorGrading: the "ColorGrading" effect of the stack's fixed list. For now it keeps
// the base operations; Init gives it its title.
#pragma once

#include "render/postprocess/IPostProcess.h"

class TdColorGrading : public IPostProcess {
 public:
  TdColorGrading() : IPostProcess("TdColorGrading") {}
  void Init() override { Title = "ColorGrading"; }
};
