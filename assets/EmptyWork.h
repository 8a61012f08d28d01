// A work that completes at once, inside Run, with SUCCESS, empty text and no
// data (the version check when the application-version request is skipped).
#pragma once

#include "assets/WorkBase.h"

namespace Lumora::GameFramework {

class EmptyWork : public WorkBase {
 public:
  void Run() override;
};

}  // namespace Lumora::GameFramework
