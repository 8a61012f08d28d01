#include "worldmap/motion/MarchBezierMoverTest.h"

#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "worldmap/motion/MarchBezierUniformSpeedMover.h"
#include "worldmap/motion/MarchBezierVariableSpeedMover.h"
#include "core/DataAssetView.h"

namespace Lumora::GameFramework::Test {

void MarchBezierMoverTest::Transfer(engine::Serializer& s) {
  s.Field("IsUnifromSpeedMover", IsUnifromSpeedMover);
  engine::Ref<engine::DataAsset> asset;
  if (s.IsWriting()) asset = DataAssetView<BezierCurveConfig>::SourceOf(CurveConfig.Get());
  s.Field("CurveConfig", asset);
  if (s.IsReading() && asset.Get()) CurveConfig = BezierCurveConfig::FromDataAsset(asset.Get());
  s.Field("BezierCurveName", BezierCurveName);
  s.Field("BezierInitialPosition", BezierInitialPosition);
  s.Field("MovedProportion", MovedProportion);
  s.Field("RemainingMovingTime", RemainingMovingTime);
  s.Field("MoveSpeed", MoveSpeed);
  s.Field("ElapsedMovingTime", ElapsedMovingTime);
}

void MarchBezierMoverTest::Start() {
  MarchBezierMover* mover = nullptr;
  if (IsUnifromSpeedMover) {
    mover = gameObject()->AddComponent<MarchBezierUniformSpeedMover>();
  } else {
    mover = gameObject()->AddComponent<MarchBezierVariableSpeedMover>();
  }
  m_mover = mover;
  mover->_bezierCurveConfig = CurveConfig;
  // The restart waits for the next frame: a march that ends as it starts
  // would otherwise restart itself without end.
  mover->_onMoveFinished = [self = engine::Ref<MarchBezierMoverTest>(this), ended = OnMoveEndedCallback] {
    if (ended) ended();
    if (MarchBezierMoverTest* test = self.Get()) test->m_restart = true;
  };
  StartMove();
}

void MarchBezierMoverTest::Update() {
  if (!m_restart) return;
  m_restart = false;
  StartMove();
}

void MarchBezierMoverTest::StartMove() {
  MarchBezierMover* mover = m_mover.Get();
  if (!mover) return;
  ++m_starts;
  const engine::Vector3& o = BezierInitialPosition;
  if (auto* uniform = dynamic_cast<MarchBezierUniformSpeedMover*>(mover)) {
    uniform->StartMoving(BezierCurveName, MovedProportion, RemainingMovingTime, o.x, o.y, o.z);
  } else if (auto* variable = dynamic_cast<MarchBezierVariableSpeedMover*>(mover)) {
    variable->StartMoving(BezierCurveName, MoveSpeed, ElapsedMovingTime, o.x, o.y, o.z);
  }
}

}  // namespace Lumora::GameFramework::Test
