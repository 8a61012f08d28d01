// A playable's per-frame fields (time, speed, input weights), reached once
// and then read and written without the handle check, for an owner that
// steps them every frame (a clip player's mixer and its current clip). A
// view holds while it is current: no playable was created or destroyed,
// connected or disconnected, nor had its inputs resized since it was taken.
// Take it again when it is not (a script called meanwhile may have done any
// of that); one taken of an invalid playable is null.
#pragma once

#include <cstdint>

#include "engine/PlayableGraph.h"
#include "engine/PlayableStore.h"

namespace engine {

class PlayableView {
 public:
  PlayableView() = default;
  // Null when the playable is invalid; current either way.
  static PlayableView Of(Playable playable);

  bool IsCurrent() const { return m_version == playable_store::g_layoutVersion; }
  // Only a current view may be used. A null one reads time 0 and ignores
  // writes, as the handle of an invalid playable does.
  bool IsNull() const { return m_node == nullptr; }
  double GetTime() const { return m_node ? m_node->time : 0.0; }
  void SetSpeed(double speed) {
    if (m_node) m_node->speed = speed;
  }
  // Ignored out of range, as the handle's.
  void SetInputWeight(int port, float weight) {
    if (static_cast<uint32_t>(port) < m_inputCount) m_inputs[port].weight = weight;
  }
  uint32_t InputCount() const { return m_inputCount; }
  // For a port below InputCount().
  void SetInputWeightInRange(int port, float weight) { m_inputs[port].weight = weight; }
  // Where the time is, to read each frame while the view is current (a null
  // view's stays 0).
  const double* TimeAddress() const { return m_node ? &m_node->time : &kNoTime; }

 private:
  static constexpr double kNoTime = 0.0;

  playable_store::Node* m_node = nullptr;
  playable_store::Input* m_inputs = nullptr;  // the node's, which stay in place while the view is current
  uint32_t m_inputCount = 0;
  uint64_t m_version = 0;  // never current
};

}  // namespace engine
