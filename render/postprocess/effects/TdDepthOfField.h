// TdDepthOfField: the "DepthOfField" effect of the stack's fixed list. For now it keeps
// the base operations; Init gives it its title.
#pragma once

#include "render/postprocess/IPostProcess.h"

class TdDepthOfField : public IPostProcess {
 public:
  TdDepthOfField() : IPostProcess("TdDepthOfField") {}
  void Init() override { Title = "DepthOfField"; }
};
