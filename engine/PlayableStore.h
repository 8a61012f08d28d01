// Internal to the playable graph: the slot tables behind the graph, playable
// and output handles. Slot 0 of each table is never used (the null handle).
#pragma once

#include <algorithm>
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

// A playable's inputs: up to kInline in the node itself (a mixer's few
// inputs are read with the node every frame), more in one heap block.
class InputList {
 public:
  static constexpr uint32_t kInline = 3;

  InputList() = default;
  InputList(const InputList& other) { *this = other; }
  InputList& operator=(const InputList& other) {
    if (this != &other) {
      resize(other.m_count);
      std::copy(other.begin(), other.end(), begin());
    }
    return *this;
  }

  size_t size() const { return m_count; }
  Input* begin() { return m_count <= kInline ? m_inline : m_more.data(); }
  Input* end() { return begin() + m_count; }
  const Input* begin() const { return m_count <= kInline ? m_inline : m_more.data(); }
  const Input* end() const { return begin() + m_count; }
  Input& operator[](size_t i) { return begin()[i]; }
  const Input& operator[](size_t i) const { return begin()[i]; }

  // New inputs are empty; the kept ones keep their connection and weight.
  void resize(size_t count) {
    const uint32_t n = static_cast<uint32_t>(count);
    if (n == m_count) return;
    if (n > kInline) {
      if (m_count <= kInline) m_more.assign(m_inline, m_inline + m_count);
      m_more.resize(n);
    } else {
      if (m_count > kInline) std::copy(m_more.begin(), m_more.begin() + n, m_inline);
      std::fill(m_inline + std::min(n, m_count), m_inline + n, Input{});
      m_more.clear();
    }
    m_count = n;
  }
  void clear() { resize(0); }

 private:
  uint32_t m_count = 0;
  Input m_inline[kInline];
  std::vector<Input> m_more;  // all of them once there are more than kInline
};

// What the animation phase reads of every playable fills the first cache
// line: times, the live test and the inline inputs.
struct alignas(64) Node {
  double time = 0.0;
  double speed = 1.0;
  uint32_t gen = 1;
  bool live = false;
  bool playing = true;
  InputList inputs;
  uint32_t graph = 0;
  PlayableKind kind = PlayableKind::Plain;
  uint32_t parent = 0;  // slot of the playable it feeds, 0 when a root
  int parentPort = -1;
  const AnimationClip* clip = nullptr;
};

struct Output {
  uint32_t source = 0;
  uint32_t sourceGen = 0;
  Ref<Animator> target;
  std::string name;
};

// The fields the animation phase reads come first.
struct Graph {
  uint32_t gen = 1;
  bool live = false;
  bool playing = false;
  DirectorUpdateMode mode = DirectorUpdateMode::GameTime;
  std::vector<Output> outputs;
  std::vector<uint32_t> nodes;  // in the order created
  std::string name;
};

// Null when the handle is not live.
Node* FindNode(uint32_t slot, uint32_t gen);
Graph* FindGraph(uint32_t slot, uint32_t gen);
Node& NodeAt(uint32_t slot);

}  // namespace engine::playable_store
