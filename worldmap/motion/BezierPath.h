// Authoring aids of the curve assets: BezierCategory names where the world's
// curve asset is saved, BezierPath holds one curve drawn in a colour. Only
// BezierPath does anything at run time: it flattens its curve at creation.
#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "worldmap/motion/BezierCurve.h"

namespace Lumora::GameFramework {

class BezierCategory : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "BezierCategory"; }
  void Transfer(engine::Serializer& s) override;
  std::string SavePath = "Assets/Data/scene/world/config/bezier_path.asset";
};

class BezierPath : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "BezierPath"; }
  void Transfer(engine::Serializer& s) override;
  engine::Color color{1.0f, 0.0f, 0.0f, 1.0f};
  BezierCurve Curve;

 protected:
  // The curve (the default one when none was authored) is flattened.
  void Awake() override;
};

}  // namespace Lumora::GameFramework
