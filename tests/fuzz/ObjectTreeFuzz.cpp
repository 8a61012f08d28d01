// Feeds arbitrary bytes to the reader of template and scene descriptions:
// JSON text, then an object tree (InstantiateTree) or a scene's roots
// (BuildSceneFromJson) with the engine's component types. Besides crashes it
// checks that a tree it built serialises to a description that builds the
// same tree again (the same description back), and that everything it built
// is destroyed without leftovers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectTree.h"
#include "engine/Scene.h"
#include "tests/fuzz/FuzzEngine.h"

namespace {

[[noreturn]] void Fail() { __builtin_trap(); }

void DestroyEverything() {
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  for (engine::GameObject* root : scene->GetRootGameObjects()) engine::Object::DestroyImmediate(root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::EnsureEngine("cobalt-objecttree-fuzz");
  const engine::Json doc = engine::Json::parse(data, data + size, nullptr, false);
  if (doc.is_discarded()) return 0;
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  const size_t before = scene->ObjectCount();
  if (doc.is_object() && doc.contains("roots")) {
    engine::BuildSceneFromJson(doc);
  } else if (engine::GameObject* root = engine::InstantiateTree(doc, nullptr)) {
    if (!doc.is_object()) Fail();  // only an object makes a tree
    const engine::Json once = engine::SerializeTree(root);
    engine::GameObject* copy = engine::InstantiateTree(once, nullptr);
    if (!copy || engine::SerializeTree(copy) != once) Fail();
  } else if (doc.is_object()) {
    Fail();  // every object is a tree, however empty
  }
  DestroyEverything();
  if (scene->ObjectCount() != before) Fail();
  return 0;
}
