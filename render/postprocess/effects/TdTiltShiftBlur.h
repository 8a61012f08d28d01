// TdTiltShiftBlur: the "TiltShiftBlur" effect of the stack's fixed list. For now it keeps
// the base operations; Init gives it its title.
#pragma once

#include "render/postprocess/IPostProcess.h"

class TdTiltShiftBlur : public IPostProcess {
 public:
  TdTiltShiftBlur() : IPostProcess("TdTiltShiftBlur") {}
  void Init() override { Title = "TiltShiftBlur"; }
};
