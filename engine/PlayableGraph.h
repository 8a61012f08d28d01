// The playable graph: a tree of playables (clip playables, mixers with
// weighted inputs, plain ones) feeding named outputs. A playing graph is
// advanced in the animation phase: every playable reachable from an output
// moves its time by the frame time times its own speed and its parents'
// speeds (a paused playable holds its whole subtree). The phase walks one
// list of those playables, made again only after the graphs changed (a
// playable or graph created, destroyed, connected, played or paused, an
// output's source or a graph's update mode set). Graphs and playables
// are small value handles (slot + generation); one that was destroyed reads
// as invalid, and destroying it again does nothing. Destroying a graph
// destroys its playables and outputs. The graph owns what it creates; the
// clips and animators it names are not owned (animators are held weakly, a
// clip must outlive the playables playing it).
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Animator;
class AnimationClip;
class PlayableGraph;

enum class DirectorUpdateMode { DSPClock = 0, GameTime = 1, UnscaledGameTime = 2, Manual = 3 };

enum class PlayableKind { Plain = 0, AnimationClip = 1, AnimationMixer = 2 };

class Playable {
 public:
  Playable() = default;
  static Playable Null() { return Playable(); }
  // A plain playable with that many (empty) inputs; null when the graph is invalid.
  static Playable Create(PlayableGraph graph, int inputCount = 0);

  bool IsNull() const { return m_slot == 0; }
  bool IsValid() const;
  // Disconnects it from its parent and its inputs (they become roots) and frees it.
  void Destroy();
  PlayableGraph GetGraph() const;
  PlayableKind kind() const;

  // Local time in seconds; it is not wrapped at a clip's length.
  double GetTime() const;
  void SetTime(double seconds);
  double GetSpeed() const;
  void SetSpeed(double speed);
  // A paused playable does not advance, nor do its inputs.
  void Play();
  void Pause();
  bool IsPlaying() const;

  int GetInputCount() const;
  // Grows or shrinks the inputs; inputs cut off are disconnected.
  void SetInputCount(int count);
  // The playable connected at that input (null when none or out of range).
  Playable GetInput(int port) const;
  float GetInputWeight(int port) const;
  void SetInputWeight(int port, float weight);
  // A playable feeds at most one parent.
  int GetOutputCount() const;
  Playable GetOutput(int port) const;

  bool operator==(const Playable& other) const { return m_slot == other.m_slot && m_gen == other.m_gen; }

 protected:
  friend class PlayableGraph;
  friend class AnimationPlayableOutput;
  friend class PlayableView;
  Playable(uint32_t slot, uint32_t gen) : m_slot(slot), m_gen(gen) {}
  static Playable CreateNode(PlayableGraph graph, PlayableKind kind, int inputCount, const AnimationClip* clip);
  const AnimationClip* clip() const;

  uint32_t m_slot = 0;
  uint32_t m_gen = 0;
};

class PlayableGraph {
 public:
  PlayableGraph() = default;
  static PlayableGraph Create(std::string name = {});

  bool IsValid() const;
  // Destroys its playables and outputs; harmless when already destroyed.
  void Destroy();
  const std::string& GetName() const;

  void Play();
  void Stop();
  bool IsPlaying() const;
  DirectorUpdateMode GetTimeUpdateMode() const;
  void SetTimeUpdateMode(DirectorUpdateMode mode);
  // Advances the graph by dt seconds now, playing or not (manual graphs).
  void Evaluate(float dt);

  // Connects source as input dstPort of destination (the inputs grow to fit);
  // weight 0. False when either is invalid or of another graph, when the
  // source already feeds a parent or the port is taken, or when it would
  // close a loop.
  bool Connect(Playable source, int sourcePort, Playable destination, int dstPort);
  void Disconnect(Playable destination, int port);

  int GetPlayableCount() const;
  // Roots are the playables feeding no parent, in the order created.
  int GetRootPlayableCount() const;
  Playable GetRootPlayable(int index) const;
  int GetOutputCount() const;

  bool operator==(const PlayableGraph& other) const { return m_slot == other.m_slot && m_gen == other.m_gen; }

  // The animation phase: every playing graph on game or unscaled time.
  static void UpdateAll(float deltaTime, float unscaledDeltaTime);
  // Live graphs and playables (tests, leak checks).
  static int LiveGraphCount();
  static int LivePlayableCount();
  // Destroys every graph (a new engine starts with none).
  static void DestroyAll();

 private:
  friend class Playable;
  friend class AnimationPlayableOutput;
  PlayableGraph(uint32_t slot, uint32_t gen) : m_slot(slot), m_gen(gen) {}
  uint32_t m_slot = 0;
  uint32_t m_gen = 0;
};

}  // namespace engine
