// Flat circular-sector meshes for the sector objects the scripts build.
#pragma once

namespace engine {
class Mesh;
}

namespace Lumora::GameFramework {

class MeshDrawer {
 public:
  // A fan in the XZ plane centred on +Z from -angle/2 to +angle/2 degrees, in
  // ceil(angle) equal steps of at most one degree: vertex 0 at the centre, then the
  // rim, one sub-mesh of triangles (0, i + 1, i + 2). An angle of 0 or less gives only
  // the centre and no triangles. The caller owns the new mesh (Object::Destroy).
  static engine::Mesh* Generate2DSectorMesh(float angle, float radius, bool isRecalculateNormals);
};

}  // namespace Lumora::GameFramework
