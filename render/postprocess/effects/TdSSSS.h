// TdSSSS: the "SSSS" effect of the stack's fixed list. For now it keeps
// the base operations; Init gives it its title.
#pragma once

#include "render/postprocess/IPostProcess.h"

class TdSSSS : public IPostProcess {
 public:
  TdSSSS() : IPostProcess("TdSSSS") {}
  void Init() override { Title = "SSSS"; }
};
