// TdScreenWave: the "ScreenWave" effect of the stack's fixed list. For now it keeps
// the base operations; Init gives it its title.
#pragma once

#include "render/postprocess/IPostProcess.h"

class TdScreenWave : public IPostProcess {
 public:
  TdScreenWave() : IPostProcess("TdScreenWave") {}
  void Init() override { Title = "ScreenWave"; }
};
