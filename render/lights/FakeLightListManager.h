// The process-wide list of enabled fake lights, kept in ascending priority.
#pragma once

#include <vector>

namespace Lumora::FakeLight {

class FakeLight;

class FakeLightListManager {
 public:
  static FakeLightListManager& Instance();

  // Inserted before the first listed light of equal or greater priority
  // (so of equal priorities the last registered comes first); nothing when
  // already listed.
  void Register(FakeLight* light);
  void Unregister(FakeLight* light);
  // A stable insertion sort by priority, for lights whose priority changed
  // since they registered.
  void OrderUpdate();

  std::vector<FakeLight*> activeLights;
};

}  // namespace Lumora::FakeLight
