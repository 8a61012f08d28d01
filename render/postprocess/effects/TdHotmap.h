// TdHotmap: the "Hotmap" effect of the stack's fixed list. For now it keeps
// the base operations; Init gives it its title.
#pragma once

#include "render/postprocess/IPostProcess.h"

class TdHotmap : public IPostProcess {
 public:
  TdHotmap() : IPostProcess("TdHotmap") {}
  void Init() override { Title = "Hotmap"; }
};
