// The vector-math library's forms, where they differ from the engine's:
// its look rotation takes the forward direction as given (unnormalised).
#pragma once

#include "engine/Quaternion.h"
#include "engine/Vector.h"

namespace engine::math {

// side = normalise(cross(up, forward)); the rotation of the basis (side,
// cross(forward, side), forward). Equal to Quaternion::LookRotation for a
// unit forward perpendicular to up; scaled axes turn slightly differently.
Quaternion LookRotation(const Vector3& forward, const Vector3& up);

// The rotation of a 3 x 3 basis given as columns, normalised.
Quaternion RotationFromBasis(const Vector3& c0, const Vector3& c1, const Vector3& c2);

}  // namespace engine::math
