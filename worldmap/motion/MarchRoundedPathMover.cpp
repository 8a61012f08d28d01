#include "worldmap/motion/MarchRoundedPathMover.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Debuger.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "worldmap/motion/RoundedPath.h"

namespace Lumora::GameFramework {

void MarchRoundedPathMover::Awake() { _cacheTransform = transform(); }

void MarchRoundedPathMover::SetRoundedPath(RoundedPath* roundedPath) { _roundedPath = roundedPath; }

void MarchRoundedPathMover::StartPathMove(int32_t sectionId, float movedProportion, float remainingMoveMSTime) {
  _lastSectionId = sectionId;
  _sectionMoveParamsList.clear();
  _sectionMovePassedMSTime = 0.0f;
  m_reportedMissing.clear();
  _sectionMoveParamsList.push_back({sectionId, movedProportion, remainingMoveMSTime});
}

void MarchRoundedPathMover::AppendPathSection(int32_t sectionId, float movedProportion, float remainingMoveMSTime) {
  _sectionMoveParamsList.push_back({sectionId, movedProportion, remainingMoveMSTime});
}

void MarchRoundedPathMover::UpdatePathSection(int32_t sectionId, float remainingMoveMSTime) {
  auto it = std::find_if(_sectionMoveParamsList.begin(), _sectionMoveParamsList.end(),
                         [sectionId](const SectionMoveParams& p) { return p.SectionId == sectionId; });
  if (it == _sectionMoveParamsList.end()) return;
  *it = SectionMoveParams{sectionId, _sectionMovedProportion, remainingMoveMSTime};
  _sectionMovePassedMSTime = 0.0f;
}

void MarchRoundedPathMover::StopPathMove() {
  _sectionMovePassedMSTime = 0.0f;
  _sectionMoveParamsList.clear();
}

void MarchRoundedPathMover::Update() {
  if (!_roundedPath.Get() || _sectionMoveParamsList.empty()) return;
  if (_sectionMoveParamsList.front().SectionId != _lastSectionId) {
    _lastSectionId = _sectionMoveParamsList.front().SectionId;
    const engine::Ref<MarchRoundedPathMover> self(this);
    if (_onPathSectionChanged) {
      auto callback = _onPathSectionChanged;
      callback(_lastSectionId);
    }
    // The callback may have destroyed, stopped, restarted or re-timed the march.
    if (!self || !_roundedPath.Get() || _sectionMoveParamsList.empty()) return;
  }
  const SectionMoveParams head = _sectionMoveParamsList.front();
  const float spent = _sectionMovePassedMSTime + engine::Time::UnscaledDeltaTime() * 1000.0f;
  // No time left means the section's end, also at the very instant of the start.
  const float progress =
      head.RemainingMoveMSTime > 0.0f
          ? std::min(1.0f, head.MovedProportion + (1.0f - head.MovedProportion) * spent / head.RemainingMoveMSTime)
          : 1.0f;
  _sectionMovePassedMSTime = spent;
  _sectionMovedProportion = progress;

  RoundedPath* path = _roundedPath.Get();
  if (path->HasLine(head.SectionId)) {
    engine::Vector3 dir;
    const engine::Vector3 position = path->GetPosAndDir(head.SectionId, progress, dir);
    _cacheTransform->SetPosition(position);
    if (dir.SqrMagnitude() > 0.0f) _cacheTransform->SetRotation(engine::Quaternion::LookRotation(dir));
  } else if (m_reportedMissing.insert(head.SectionId).second) {
    // Left where it is rather than sent to the path's origin.
    Debuger::LogError(fmt::format("MarchRoundedPathMover: section {} is not a line of the path", head.SectionId));
  }

  if (head.RemainingMoveMSTime <= spent) {
    _sectionMovedProportion = 0.0f;
    _sectionMovePassedMSTime = 0.0f;
    _sectionMoveParamsList.erase(_sectionMoveParamsList.begin());
  }
}

}  // namespace Lumora::GameFramework
