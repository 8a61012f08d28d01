// TdDistortion: the "Distortion" effect of the stack's fixed list. For now it keeps
// the base operations; Init gives it its title.
#pragma once

#include "render/postprocess/IPostProcess.h"

class TdDistortion : public IPostProcess {
 public:
  TdDistortion() : IPostProcess("TdDistortion") {}
  void Init() override { Title = "Distortion"; }
};
