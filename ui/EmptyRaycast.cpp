/*
 * Clears the mesh and adds no vertices to it.
 */
#include "ui/EmptyRaycast.h"

namespace Lumora::GameFramework {

void EmptyRaycast::OnPopulateMesh(engine::VertexHelper& vh) { vh.Clear(); }

}  // namespace Lumora::GameFramework
