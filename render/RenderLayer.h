// What the rendering layer adds to the process when the client registers
// its layers: the quality state that the layers below read, and the
// building lights' share of the tuning asset.
#pragma once

namespace Lumora::GameFramework {

void RegisterRenderLayer();

}  // namespace Lumora::GameFramework
