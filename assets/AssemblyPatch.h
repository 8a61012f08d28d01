// The loader of code patches: for each injected assembly, the hot-update
// file "{asm}.patch" of the patch table, when stored, is handed to the
// method hot-patch runtime. This build has no such runtime, so nothing is
// applied; the first call says so in the log. The download planner calls
// Apply whenever it has read the patch manifest. Main thread.
#pragma once

#include <functional>
#include <istream>
#include <string>

namespace Lumora::GameFramework {

class AssemblyPatch {
 public:
  // The runtime's patch loader: reads one patch from the stream (checking it
  // first when check is set); throws on a patch it cannot load.
  using PatchLoader = std::function<void(std::istream& stream, bool check)>;

  // isTempFile: the manifest is not the trusted stored one; nothing is applied.
  static void Apply(bool isTempFile);
  static void ApplyInner(bool isTempFile);
  static void ApplyPatch(const std::string& path);

  // The runtime, when one is part of the build; none here (null).
  static PatchLoader& Runtime();
  // The start-up line about the missing runtime is written again (tests).
  static void Reset();
};

}  // namespace Lumora::GameFramework
