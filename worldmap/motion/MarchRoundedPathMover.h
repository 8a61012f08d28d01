// MarchRoundedPathMover: moves its object along the lines of a rounded path
// section by section, from a queue of timed sections the scripts keep
// filled; reports each change of the head's section. Each section lasts its
// remaining time in unscaled milliseconds. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

namespace Lumora::GameFramework {

class RoundedPath;

class MarchRoundedPathMover : public engine::Behaviour {
 public:
  struct SectionMoveParams {
    int32_t SectionId = 0;  // a line id of the rounded path
    float MovedProportion = 0.0f;
    float RemainingMoveMSTime = 0.0f;
  };

  std::string TypeName() const override { return "MarchRoundedPathMover"; }

  void Init(std::function<void(int)> onPathSectionChanged) { _onPathSectionChanged = std::move(onPathSectionChanged); }
  void SetRoundedPath(RoundedPath* roundedPath);
  // Starts over on sectionId (reported as current, so not reported again).
  void StartPathMove(int32_t sectionId, float movedProportion, float remainingMoveMSTime);
  void AppendPathSection(int32_t sectionId, float movedProportion, float remainingMoveMSTime);
  // Re-times the first queued entry of that id from the current progress on.
  void UpdatePathSection(int32_t sectionId, float remainingMoveMSTime);
  // The object stays where it is.
  void StopPathMove();

  const std::vector<SectionMoveParams>& Sections() const { return _sectionMoveParamsList; }
  float Progress() const { return _sectionMovedProportion; }

  engine::Transform* _cacheTransform = nullptr;
  engine::Ref<RoundedPath> _roundedPath;
  int32_t _lastSectionId = 0;
  float _sectionMovedProportion = 0.0f;
  float _sectionMovePassedMSTime = 0.0f;
  std::vector<SectionMoveParams> _sectionMoveParamsList;
  std::function<void(int)> _onPathSectionChanged;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override { _roundedPath.Reset(); }

 private:
  std::set<int32_t> m_reportedMissing;
};

}  // namespace Lumora::GameFramework
