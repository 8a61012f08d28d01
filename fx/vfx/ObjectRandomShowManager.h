// ObjectRandomShowManager: keeps a changing number of copies of one object
// shown at authored slots, each for a random time, on the engine's seeded
// random source and its scaled clock (a paused game freezes the crowd).
// Copies are pooled; the template object itself is the first copy. At most
// one copy is added and one stopped per frame; each stop draws a new limit.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

struct TransformInfo {
  engine::Vector3 pos;
  // Euler angles in degrees.
  engine::Vector3 angle;
  engine::Vector3 scale = engine::Vector3::One();
};

class ObjectRandomShowManager : public engine::Behaviour {
 public:
  class ObjectInfo {
   public:
    engine::Ref<engine::GameObject> targetObj;
    float stopTime = 0.0f;
    void Start(float stop, const TransformInfo& slot, const ObjectRandomShowManager& owner);
    void Stop();
  };

  std::string TypeName() const override { return "ObjectRandomShowManager"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::GameObject> targetObj;
  int numMin = 1;
  int numMax = 5;
  float durationMin = 1.0f;
  float durationMax = 2.0f;
  bool isCanSamePos = false;
  bool isCtrlAngle = false;
  bool isCtrlScale = false;
  bool isWorldTransform = false;
  std::vector<TransformInfo> transformInfoPool;

  // What the manager shows now (tests and diagnostics).
  int usedCount() const { return m_usedCount; }
  int limitNum() const { return m_limitNum; }
  float time() const { return m_time; }
  // Every copy, shown or not, the template first.
  std::vector<engine::GameObject*> Copies() const;
  std::vector<engine::GameObject*> ShownCopies() const;
  // Each shown copy with the time it stops at.
  std::vector<std::pair<engine::GameObject*, float>> ShownStopTimes() const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void UpdateLimitNum();
  void UpdateUsedNum();
  void CheckAdd();
  void AddObject();
  int GetTransformInfoIndex();
  void StopNextObject();
  void UpdateNextStopObject();

  bool _isCanSamePosCreate = false;
  float m_time = 0.0f;
  ObjectInfo* nextStopObject = nullptr;
  int nextStopObjectIndex = -1;
  int m_limitNum = 1;
  int m_usedCount = 0;
  std::vector<ObjectInfo*> objs;
  std::map<int, ObjectInfo*> objDics;
  std::vector<ObjectInfo*> unUseObjs;
  std::vector<std::unique_ptr<ObjectInfo>> m_all;
};

}  // namespace Lumora::GameFramework
