// What the start-up adds to the process when the client registers its
// layers: the module lookup, the launch panels and notice views that the
// view table and the launch templates name, the seams below that ask
// whether the entry component runs, and the resets of the launch state.
#pragma once

namespace Lumora::GameFramework {

void RegisterBootLayer();

}  // namespace Lumora::GameFramework
