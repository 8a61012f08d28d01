// Built-in resources (engine/Resources.h) as engine objects: the resource's
// bytes in a TextAsset named after it, one object per name while it lives.
// Unloading unused assets destroys these objects (they load again on the
// next request); the engine's garbage collection forgets the bookkeeping of
// objects and bundles that are gone. Main thread.
#pragma once

#include <string_view>

#include "engine/Object.h"

namespace engine {

class ResourceAssets {
 public:
  // Null when no such resource exists (see Resources::LoadText for the names).
  static Object* Load(std::string_view name);

  // Destroys every built-in resource object loaded through Load; returns how many.
  static int UnloadUnusedAssets();

  // A full collection: the lookup tables drop their dead entries (built-in
  // resources destroyed elsewhere, records of closed bundles). Counted.
  static void GarbageCollect();
  static int GarbageCollectCount();
};

}  // namespace engine
