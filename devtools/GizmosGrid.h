// An editor aid: a square grid in the object's local x-z plane, drawn as
// gizmo lines whenever the editor draws gizmos.
#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"

namespace Lumora::GameFramework {

class GizmosGrid : public engine::Behaviour {
 public:
  static constexpr float kMinPrecision = 0.001f;

  std::string TypeName() const override { return "GizmosGrid"; }

  float precision = 1.0f;  // grid spacing, raised to kMinPrecision when below it
  float width = 100.0f;    // side length; nothing is drawn when negative
  engine::Color color{1.0f, 0.92156863f, 0.015686275f, 1.0f};

  void OnDrawGizmos();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int m_drawer = 0;
};

}  // namespace Lumora::GameFramework
