// Internal to the playable graph (and its views, engine/PlayableView.h): the
// slot tables behind the graph, playable and output handles. Slot 0 of each
// table is never used (the null handle).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/InlineVector.h"
#include "engine/Object.h"
#include "engine/PlayableGraph.h"

namespace engine::playable_store {

struct Input {
  uint32_t slot = 0;
  uint32_t gen = 0;
  float weight = 0.0f;
};

// A playable's inputs: a mixer's few inputs are read with the node every
// frame.
using InputList = InlineVector<Input, 2>;

// What the animation phase reads of a playable, one cache line: times, the
// live test and the inputs.
struct alignas(64) Node {
  double time = 0.0;
  double speed = 1.0;
  uint32_t gen = 1;
  bool live = false;
  bool playing = true;
  InputList inputs;
};
static_assert(sizeof(Node) == 64, "a playable's per-frame record fills one cache line");

// The rest of a playable, read when the graph is built or changed.
struct NodeLinks {
  uint32_t graph = 0;
  PlayableKind kind = PlayableKind::Plain;
  uint32_t parent = 0;  // slot of the playable it feeds, 0 when a root
  int parentPort = -1;
  const AnimationClip* clip = nullptr;
};

// The playable an output takes its pose from (slot 0 when none).
struct OutputSource {
  uint32_t slot = 0;
  uint32_t gen = 0;
};

struct Output {
  Ref<Animator> target;
  std::string name;
};

// The animation phase reads one line of each graph: the live and playing
// tests and its outputs' sources (output i's source is sources[i]).
struct alignas(64) Graph {
  uint32_t gen = 1;
  bool live = false;
  bool playing = false;
  DirectorUpdateMode mode = DirectorUpdateMode::GameTime;
  InlineVector<OutputSource, 2> sources;
  std::vector<Output> outputs;
  std::vector<uint32_t> nodes;  // in the order created
  std::string name;
};

// Moves whenever a playable is created or destroyed, connected or
// disconnected, or its inputs are resized: what a view took of the tables
// before then may have moved. It only grows (a new engine does not reset it).
inline constinit uint64_t g_layoutVersion = 1;

// The layout moved (views and the animation phase's walk are out of date),
// or only what plays did (the walk is).
void LayoutChanged();
void PlayChanged();

// Null when the handle is not live.
Node* FindNode(uint32_t slot, uint32_t gen);
Graph* FindGraph(uint32_t slot, uint32_t gen);
Node& NodeAt(uint32_t slot);
NodeLinks& LinksAt(uint32_t slot);

}  // namespace engine::playable_store
