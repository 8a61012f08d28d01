// What the rendering layer adds to the process when the client registers
// its layers: the quality state and the post-processing resolution scale
// that the layers below read, the building lights' share of the tuning
// asset, and the resets of both.
#pragma once

namespace Lumora::GameFramework {

void RegisterRenderLayer();

}  // namespace Lumora::GameFramework
