// StencilMaterial: the shared cache of stencil variants of materials. Add
// hands out the variant of a base material for one set of stencil settings,
// made on first use and counted per hand-out; Remove gives one back and
// destroys the variant with its last reference. Main thread.
#pragma once

#include "engine/Object.h"

namespace engine {

class Material;

enum class StencilOp { Keep = 0, Zero = 1, Replace = 2 };
enum class CompareFunction { Disabled = 0, Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6,
                             GreaterEqual = 7, Always = 8 };
constexpr int kColorWriteMaskAll = 15;

class StencilMaterial {
 public:
  // Null for a null base. One reference more on the variant.
  static Material* Add(Material* baseMat, int stencilId, StencilOp operation, CompareFunction compareFunction,
                       int colorWriteMask, int readMask, int writeMask);
  // One reference less; the variant goes with its last one. Null or unknown: nothing.
  static void Remove(Material* customMat);
  // Every variant destroyed and forgotten (a new process finds none).
  static void ClearAll();
  static int Count();
  // References on the variant; 0 when it is not in the cache.
  static int ReferenceCount(const Material* customMat);
};

}  // namespace engine
