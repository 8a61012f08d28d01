// What the UI layer adds to the process when the client registers its
// layers: its text and emoji image controls take the atlas module's emoji
// configuration, and the emoji table's reset.
#pragma once

namespace Lumora::GameFramework {

void RegisterUiLayer();

}  // namespace Lumora::GameFramework
