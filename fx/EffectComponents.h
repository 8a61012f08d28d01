// The trail, particle-parameter, battle, chain and path-line components by
// name, and the reset of their process-wide statics (bullet pause and speed,
// the baked-particle mesh pool).
#pragma once

namespace Lumora::GameFramework {

void RegisterEffectComponents();

}  // namespace Lumora::GameFramework
