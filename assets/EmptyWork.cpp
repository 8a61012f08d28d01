#include "assets/EmptyWork.h"

namespace Lumora::GameFramework {

void EmptyWork::Run() {
  WorkBase::Run();
  OnCompleted(GameFramework::ErrorCode::SUCCESS, "", std::any());
}

}  // namespace Lumora::GameFramework
