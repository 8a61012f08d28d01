/*
 * Drives one flight from path to callbacks. Both PlayPath forms build into a local and move it
 * into data only once accepted, so a refused path leaves the previous one in place. Play rewinds
 * the clock and shows time 0 at once; LateUpdate then feeds steps to UpdatePath until the total is
 * reached, which clears isPlay.
 */
#include "ui/PinBallUI.h"

#include <cmath>

#include "core/Debuger.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

namespace Lumora::GameFramework {

void PinBallUI::Transfer(engine::Serializer& s) {
  s.Field("Scale", Scale);
  s.Field("Speed", Speed);
  s.Field("FixedLag", FixedLag);
  s.Field("Offset", Offset);
}

void PinBallUI::PlayPath(const std::string& text) {
  if (isPlay) return;
  PathData parsed;
  std::string error;
  if (!AnalyzePathData(text, Scale, parsed, error)) {
    Debuger::LogError("PinBallUI: path refused: {0}", {error});
    return;
  }
  if (!(parsed.total > 0.0f)) return;
  data = std::move(parsed);
  Play(&data);
}

// Unlike the text form, a total of 0 or below is not turned away here: the first UpdatePath ends
// that flight at once and reports -1.
void PinBallUI::PlayPath(float t, int enterValue, int exitValue, int hit1Value, int hit2Value,
                         const std::vector<float>& paths) {
  if (isPlay) return;
  PathData built;
  built.total = t;
  built.enter = enterValue;
  built.exit = exitValue;
  built.hit1 = hit1Value;
  built.hit2 = hit2Value;
  std::string error;
  if (!std::isfinite(t) || !BuildPoints(paths, Scale, built, error)) {
    Debuger::LogError("PinBallUI: path refused: {0}", {error.empty() ? std::string("time is not finite") : error});
    return;
  }
  data = std::move(built);
  Play(&data);
}

// Does not look at isPlay, so a direct call restarts a running flight. A hit on the first point is
// reported before this returns.
void PinBallUI::Play(const PathData* path) {
  if (!path) return;
  if (path->points.empty()) {
    Debuger::LogError("PinBallUI: path refused: the path has no points");
    return;
  }
  if (path != &data) data = *path;
  time = 0.0f;
  index = 0;
  hitIndex = -1;
  const int fps = engine::Application::TargetFrameRate();
  // No rate set (-1) steps as the executable's default does.
  TargetDelta = 1.0f / static_cast<float>(fps > 0 ? fps : 60);
  isPlay = true;
  UpdatePath(0.0f);
}

void PinBallUI::LateUpdate() {
  if (!isPlay) return;
  UpdatePath(Speed * (FixedLag ? TargetDelta : engine::Time::DeltaTime()));
}

void PinBallUI::UpdatePath(float dt) {
  if (!tran) tran = dynamic_cast<engine::RectTransform*>(transform());
  time += dt;
  if (time >= data.total) {
    time = data.total;
    isPlay = false;
  }
  const PathPoint& p = data.GetPathPoint(time, index);
  if (engine::RectTransform* rt = tran.Get()) {
    rt->SetAnchoredPosition(engine::Vector2(p.x, p.y));
    rt->SetRotation(engine::Quaternion::Euler(engine::Vector3(0.0f, 0.0f, p.angle)));
  }
  const int id = p.id;
  // Taken before the callback, which may call Stop or start another path and so change isPlay. A
  // Stop made in the callback during flight therefore brings no -1.
  const bool ended = !isPlay;
  if (id > 0 && index != hitIndex) {
    hitIndex = index;
    if (hitFunc) {
      // The script may destroy the ball (its object or this component) at
      // once: then the flight ends here, without the -1.
      const engine::Ref<PinBallUI> self(this);
      // Calls a copy, since the script may register another function and so destroy the one that
      // is running.
      const auto call = hitFunc;
      call(id);
      if (!self) return;
    }
  }
  if (ended && hitFunc) {
    const auto call = hitFunc;
    call(-1);
  }
}

}  // namespace Lumora::GameFramework
