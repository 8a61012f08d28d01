// MarchBezierMoverTest: a scene aid that runs a march mover on its object
// over and over: at start it adds a uniform or a variable mover, hands it the
// curve asset and the finish callback (its own restart added) by writing the
// mover's fields, and starts it; whenever the march ends it starts it again (the next frame).
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Vector.h"
#include "worldmap/motion/BezierCurveConfig.h"

namespace Lumora::GameFramework {
class MarchBezierMover;
}

namespace Lumora::GameFramework::Test {

class MarchBezierMoverTest : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "MarchBezierMoverTest"; }
  // "CurveConfig" is a data asset reference, read as its curve asset.
  void Transfer(engine::Serializer& s) override;

  bool IsUnifromSpeedMover = true;
  engine::Ref<BezierCurveConfig> CurveConfig;
  std::function<void()> OnMoveEndedCallback;
  std::string BezierCurveName;
  engine::Vector3 BezierInitialPosition;
  float MovedProportion = 0.0f;
  float RemainingMovingTime = 5.0f;
  float MoveSpeed = 10.0f;
  float ElapsedMovingTime = 0.0f;

  MarchBezierMover* Mover() const { return m_mover.Get(); }
  int Starts() const { return m_starts; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void StartMove();
  engine::Ref<MarchBezierMover> m_mover;
  int m_starts = 0;
  bool m_restart = false;
};

}  // namespace Lumora::GameFramework::Test
