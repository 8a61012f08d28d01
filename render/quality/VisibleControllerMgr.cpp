/*
 * Spreads frustum tests over frames with a map of registrations and a queue of their entries. Tick
 * takes entries from the head, sends live ones to the tail and drops stale ones, then tests the
 * batch and reports changes through SetVisible. Remove leaves the queue alone, so map and queue
 * can differ for a while.
 */
#include "render/quality/VisibleControllerMgr.h"

#include <algorithm>

#include "render/quality/VisibleController.h"

namespace Lumora::GameFramework {

VisibleControllerMgr::VisibleControllerMgr() : lodQueue(128) {
  allVisibleControllers.reserve(128);
  lodUpdateSet.reserve(128);
}

engine::Camera* VisibleControllerMgr::MainCamera() {
  if (!_mainCamera) _mainCamera = engine::Camera::main();
  return _mainCamera.Get();
}

void VisibleControllerMgr::Add(VisibleController* controller) {
  if (!controller) return;
  const int64_t id = controller->InstanceId();
  if (allVisibleControllers.contains(id)) return;
  // Say id 7 is added as serial 1, removed, and added again as serial 2: Tick drops the (7, 1)
  // entry, which would otherwise have the controller tested twice per round.
  const uint32_t serial = m_nextSerial++;
  allVisibleControllers.emplace(id, Registered{engine::Ref<VisibleController>(controller), serial});
  lodQueue.AppendHead(QueueEntry{id, serial});
}

void VisibleControllerMgr::Remove(VisibleController* controller) {
  if (!controller) return;
  if (controller->isVisible()) controller->SetVisible(false);
  allVisibleControllers.erase(controller->InstanceId());
}

int VisibleControllerMgr::GetVisibleControllerCount() const {
  int count = 0;
  for (const auto& [id, entry] : allVisibleControllers) {
    if (const VisibleController* c = entry.controller.Get(); c && c->isVisible()) ++count;
  }
  return count;
}

void VisibleControllerMgr::Tick() {
  if (!IsOpen || lodQueue.count() == 0) return;
  engine::Camera* camera = MainCamera();
  if (!camera) return;
  const int registered = static_cast<int>(allVisibleControllers.size());
  // With 600 registered this gives 20, with 100 the minimum of 15.
  const int budget = std::max(MinUpdateCountPerFrame, static_cast<int>(registered * MaxUpdatePercentPerFrame));
  // The cap at the queue length keeps an entry moved to the tail from being met again in this
  // call.
  const int n = std::min(budget, lodQueue.count());
  for (int i = 0; i < n; ++i) {
    const QueueEntry entry = lodQueue.GetSlot(lodQueue.head()).value;
    auto it = allVisibleControllers.find(entry.id);
    VisibleController* controller = it != allVisibleControllers.end() && it->second.serial == entry.serial
                                        ? it->second.controller.Get()
                                        : nullptr;
    if (controller) {
      lodQueue.MoveHeadToTail();
      lodUpdateSet.push_back(controller);
    } else {
      // Removed (or removed and added again under a newer entry), or destroyed.
      if (it != allVisibleControllers.end() && it->second.serial == entry.serial) allVisibleControllers.erase(it);
      lodQueue.RemoveHead();
    }
  }
  camera->CalculateFrustumPlanes(_frustumPlanes.data());
  for (VisibleController* controller : lodUpdateSet) {
    const bool inside = engine::Camera::TestPlanesAABB(_frustumPlanes.data(), 6, controller->GetWorldBounds());
    if (inside) {
      // Calling SetVisible only on a change spares the targets repeated writes.
      if (!controller->isVisible()) controller->SetVisible(true);
    } else if (controller->isVisible()) {
      controller->SetVisible(false);
    }
  }
  lodUpdateSet.clear();
}

}  // namespace Lumora::GameFramework
