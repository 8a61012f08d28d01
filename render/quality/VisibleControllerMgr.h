// VisibleControllerMgr: tests the registered controllers' world boxes against
// the main camera's frustum a few at a time each late frame, in a rotating
// order: at least 15 and about a thirtieth of them per late frame. Only
// controllers given to Add take part. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/ComponentSingleton.h"
#include "core/LiteLinkList.h"
#include "engine/Camera.h"
#include "engine/Ray.h"

namespace Lumora::GameFramework {

class VisibleController;

class VisibleControllerMgr : public ComponentSingleton<VisibleControllerMgr> {
 public:
  static constexpr int MinUpdateCountPerFrame = 15;
  static constexpr float MaxUpdatePercentPerFrame = 1.0f / 30.0f;
  // The switch of the late-frame tests.
  static inline bool IsOpen = true;

  VisibleControllerMgr();
  std::string TypeName() const override { return "VisibleControllerMgr"; }

  // The cached main camera, looked up again while none is cached or it is gone.
  engine::Camera* MainCamera();
  // Registers a controller not registered yet and puts it first in the queue.
  void Add(VisibleController* controller);
  // Hides a visible controller, then unregisters it (its queue entry goes
  // when the queue reaches it).
  void Remove(VisibleController* controller);
  int GetVisibleControllerCount() const;
  int registeredCount() const { return static_cast<int>(allVisibleControllers.size()); }
  int queueLength() const { return lodQueue.count(); }

  // One late frame's work (the late update calls it).
  void Tick();

  // Back to the state of a fresh process (the switch on).
  static void ResetState() { IsOpen = true; }

 protected:
  void LateUpdate() override { Tick(); }

 private:
  // A queue entry: the id and the serial of the registration that queued it,
  // so that the entry of a removed and re-added controller is told apart
  // from its new one.
  struct QueueEntry {
    int64_t id = 0;
    uint32_t serial = 0;
  };
  struct Registered {
    engine::Ref<VisibleController> controller;
    uint32_t serial = 0;
  };

  engine::Ref<engine::Camera> _mainCamera;
  std::unordered_map<int64_t, Registered> allVisibleControllers;
  Framework::LiteLinkList<QueueEntry> lodQueue;
  std::vector<VisibleController*> lodUpdateSet;
  std::array<engine::Plane, 6> _frustumPlanes{};
  uint32_t m_nextSerial = 1;
};

}  // namespace Lumora::GameFramework
