/*
 * Keeps plain, non-owning pointers to lights in one process-wide list, sorted by priority on
 * insertion and again on request.
 */
#include "render/lights/FakeLightListManager.h"

#include <algorithm>

#include "render/lights/FakeLight.h"

namespace Lumora::FakeLight {

FakeLightListManager& FakeLightListManager::Instance() {
  static FakeLightListManager instance;
  return instance;
}

void FakeLightListManager::Register(FakeLight* light) {
  if (!light || std::find(activeLights.begin(), activeLights.end(), light) != activeLights.end()) return;
  // Finds the right place only while the list is sorted.
  auto at = std::find_if(activeLights.begin(), activeLights.end(),
                         [light](const FakeLight* l) { return l->priority >= light->priority; });
  activeLights.insert(at, light);
}

void FakeLightListManager::Unregister(FakeLight* light) { std::erase(activeLights, light); }

void FakeLightListManager::OrderUpdate() {
  for (size_t i = 1; i < activeLights.size(); ++i) {
    // Testing j > 0 first keeps j - 1 in bounds. A list already in order costs one comparison per
    // light.
    for (size_t j = i; j > 0 && activeLights[j - 1]->priority > activeLights[j]->priority; --j) {
      std::swap(activeLights[j - 1], activeLights[j]);
    }
  }
}

}  // namespace Lumora::FakeLight
