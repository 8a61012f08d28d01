// Internal to the playable graph: the slot tables behind the graph, playable
// and output handles. Slot 0 of each table is never used (the null handle).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/PlayableGraph.h"

namespace engine::playable_store {

struct Input {
  uint32_t slot = 0;
  uint32_t gen = 0;
  float weight = 0.0f;
};

// What the animation phase reads of every playable comes first, together.
struct Node {
  uint32_t gen = 1;
  bool live = false;
  bool playing = true;
  double time = 0.0;
  double speed = 1.0;
  std::vector<Input> inputs;
  uint32_t graph = 0;
  PlayableKind kind = PlayableKind::Plain;
  uint32_t parent = 0;  // slot of the playable it feeds, 0 when a root
  int parentPort = -1;
  const AnimationClip* clip = nullptr;
};

struct Output {
  std::string name;
  Ref<Animator> target;
  uint32_t source = 0;
  uint32_t sourceGen = 0;
};

struct Graph {
  uint32_t gen = 1;
  bool live = false;
  std::string name;
  bool playing = false;
  DirectorUpdateMode mode = DirectorUpdateMode::GameTime;
  std::vector<uint32_t> nodes;  // in the order created
  std::vector<Output> outputs;
};

// Null when the handle is not live.
Node* FindNode(uint32_t slot, uint32_t gen);
Graph* FindGraph(uint32_t slot, uint32_t gen);
Node& NodeAt(uint32_t slot);

}  // namespace engine::playable_store
