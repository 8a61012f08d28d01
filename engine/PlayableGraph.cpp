#include "engine/PlayableGraph.h"

#include <algorithm>

#include "engine/PlayableStore.h"
#include "engine/PlayableView.h"

namespace engine {

namespace playable_store {
namespace {

// Slot 0 of each table (the null handle) is added with the first entry, so
// that the tables need no initialisation at run time and every handle
// lookup is a plain index.
// One playable of the animation phase's walk that is not an input without
// inputs of its own (a mixer, a root): its delta is the one at `from` (a
// parent's step, or the frame's scaled or unscaled time) times its speed.
// Its inputs without inputs (most are clips) are leaves, walked with it:
// each moves by its delta times the leaf's speed.
struct Step {
  Node* node = nullptr;  // the walk is made again whenever the nodes may move
  uint32_t from = 0;
  uint32_t leafEnd = 0;  // its leaves end here in the leaves, and begin where the step before's end
};
constexpr size_t kScaledDelta = 0, kUnscaledDelta = 1, kFirstStepDelta = 2;

struct Tables {
  std::vector<Node> nodes;
  std::vector<NodeLinks> links;  // beside nodes, slot for slot
  std::vector<Graph> graphs;
  std::vector<uint32_t> freeNodes;
  std::vector<uint32_t> freeGraphs;
  int liveNodes = 0;
  int liveGraphs = 0;
  // The walk: every playing playable under the outputs of the playing graphs
  // on game or unscaled time, each after its parent, in the order the graphs
  // and then their outputs' trees are met. A source under two outputs is
  // walked twice. Made again when stale.
  std::vector<Step> steps;
  std::vector<Node*> leaves;
  std::vector<double> deltas;  // the two frame times, then one per step
  bool stepsStale = true;
};

constinit Tables g_tables;

Tables& T() { return g_tables; }

}  // namespace

Node* FindNode(uint32_t slot, uint32_t gen) {
  Tables& t = T();
  if (slot == 0 || slot >= t.nodes.size()) return nullptr;
  Node& n = t.nodes[slot];
  return n.live && n.gen == gen ? &n : nullptr;
}

Graph* FindGraph(uint32_t slot, uint32_t gen) {
  Tables& t = T();
  if (slot == 0 || slot >= t.graphs.size()) return nullptr;
  Graph& g = t.graphs[slot];
  return g.live && g.gen == gen ? &g : nullptr;
}

void LayoutChanged() {
  ++g_layoutVersion;
  T().stepsStale = true;
}

void PlayChanged() { T().stepsStale = true; }

Node& NodeAt(uint32_t slot) { return T().nodes[slot]; }
NodeLinks& LinksAt(uint32_t slot) { return T().links[slot]; }

namespace {

Node* LiveInput(const Input& in) { return in.slot ? FindNode(in.slot, in.gen) : nullptr; }

void DetachFromParent(uint32_t slot) {
  NodeLinks& links = LinksAt(slot);
  if (links.parent != 0) {
    Node& p = NodeAt(links.parent);
    if (links.parentPort >= 0 && links.parentPort < static_cast<int>(p.inputs.size())) p.inputs[links.parentPort] = Input{};
  }
  links.parent = 0;
  links.parentPort = -1;
}

void DisconnectPort(Node& n, int port) {
  if (port < 0 || port >= static_cast<int>(n.inputs.size())) return;
  if (LiveInput(n.inputs[port])) {
    NodeLinks& child = LinksAt(n.inputs[port].slot);
    child.parent = 0;
    child.parentPort = -1;
  }
  n.inputs[port] = Input{};
  LayoutChanged();
}

void FreeNode(uint32_t slot) {
  Tables& t = T();
  Node& n = t.nodes[slot];
  DetachFromParent(slot);
  for (int i = 0; i < static_cast<int>(n.inputs.size()); ++i) DisconnectPort(n, i);
  n.live = false;
  ++n.gen;
  n.inputs.clear();
  t.links[slot].clip = nullptr;
  t.freeNodes.push_back(slot);
  --t.liveNodes;
  LayoutChanged();
}

// Moves the subtree's time; a paused playable holds its inputs too.
void Advance(std::vector<Node>& nodes, uint32_t slot, double delta) {
  Node& n = nodes[slot];
  if (!n.playing) return;
  const double d = delta * n.speed;
  n.time += d;
  for (const Input& in : n.inputs) {
    if (in.slot == 0 || in.slot >= nodes.size()) continue;
    Node& child = nodes[in.slot];
    if (!child.live || child.gen != in.gen) continue;
    // Most inputs are clips, with no inputs of their own: no call for them.
    if (child.inputs.empty()) {
      if (child.playing) child.time += d * child.speed;
    } else {
      Advance(nodes, in.slot, d);
    }
  }
}

void EvaluateGraph(Graph& g, double dt) {
  std::vector<Node>& nodes = T().nodes;
  for (const OutputSource& o : g.sources) {
    if (o.slot != 0 && FindNode(o.slot, o.gen)) Advance(nodes, o.slot, dt);
  }
}

// The walk's steps of a subtree, as Advance moves it: a paused playable and
// its inputs are left out. A step's leaves follow its own; its inputs with
// inputs are steps after it.
void AddSteps(Tables& t, uint32_t slot, size_t from) {
  Node& n = t.nodes[slot];
  if (!n.playing) return;
  const size_t index = t.steps.size();
  t.steps.push_back({&n, static_cast<uint32_t>(from), 0});
  for (const Input& in : n.inputs) {
    Node* child = LiveInput(in);
    if (child && child->inputs.empty() && child->playing) t.leaves.push_back(child);
  }
  t.steps[index].leafEnd = static_cast<uint32_t>(t.leaves.size());
  const size_t delta = kFirstStepDelta + index;
  for (const Input& in : n.inputs) {
    const Node* child = LiveInput(in);
    if (child && !child->inputs.empty()) AddSteps(t, in.slot, delta);
  }
}

void MakeSteps(Tables& t) {
  t.steps.clear();
  t.leaves.clear();
  for (size_t i = 1; i < t.graphs.size(); ++i) {
    const Graph& g = t.graphs[i];
    if (!g.live || !g.playing || g.mode == DirectorUpdateMode::Manual) continue;
    const size_t from = g.mode == DirectorUpdateMode::UnscaledGameTime ? kUnscaledDelta : kScaledDelta;
    for (const OutputSource& o : g.sources) {
      if (o.slot != 0 && FindNode(o.slot, o.gen)) AddSteps(t, o.slot, from);
    }
  }
  t.deltas.resize(kFirstStepDelta + t.steps.size());
  t.stepsStale = false;
}

}  // namespace
}  // namespace playable_store

using namespace playable_store;

// --- PlayableView -----------------------------------------------------------

PlayableView PlayableView::Of(Playable playable) {
  PlayableView view;
  view.m_node = FindNode(playable.m_slot, playable.m_gen);
  if (view.m_node) {
    view.m_inputs = view.m_node->inputs.begin();
    view.m_inputCount = static_cast<uint32_t>(view.m_node->inputs.size());
  }
  view.m_version = g_layoutVersion;
  return view;
}

// --- Playable ---------------------------------------------------------------

Playable Playable::CreateNode(PlayableGraph graph, PlayableKind kind, int inputCount, const AnimationClip* clip) {
  if (!graph.IsValid()) return Playable();
  Tables& t = T();
  if (t.nodes.empty()) {
    t.nodes.emplace_back();
    t.links.emplace_back();
  }
  uint32_t slot;
  if (!t.freeNodes.empty()) {
    slot = t.freeNodes.back();
    t.freeNodes.pop_back();
  } else {
    slot = static_cast<uint32_t>(t.nodes.size());
    t.nodes.emplace_back();
    t.links.emplace_back();
  }
  Node& n = t.nodes[slot];
  const uint32_t gen = n.gen;
  n = Node{};
  n.gen = gen;
  n.live = true;
  t.links[slot] = NodeLinks{graph.m_slot, kind, 0, -1, clip};
  n.inputs.resize(static_cast<size_t>(std::max(inputCount, 0)));
  ++t.liveNodes;
  t.graphs[graph.m_slot].nodes.push_back(slot);
  LayoutChanged();
  return Playable(slot, gen);
}

Playable Playable::Create(PlayableGraph graph, int inputCount) {
  return CreateNode(graph, PlayableKind::Plain, inputCount, nullptr);
}

bool Playable::IsValid() const { return FindNode(m_slot, m_gen) != nullptr; }

void Playable::Destroy() {
  if (!FindNode(m_slot, m_gen)) return;
  Graph& g = T().graphs[LinksAt(m_slot).graph];
  std::erase(g.nodes, m_slot);
  FreeNode(m_slot);
}

PlayableGraph Playable::GetGraph() const {
  if (!FindNode(m_slot, m_gen)) return PlayableGraph();
  const uint32_t graph = LinksAt(m_slot).graph;
  return PlayableGraph(graph, T().graphs[graph].gen);
}

PlayableKind Playable::kind() const {
  return FindNode(m_slot, m_gen) ? LinksAt(m_slot).kind : PlayableKind::Plain;
}

const AnimationClip* Playable::clip() const {
  return FindNode(m_slot, m_gen) ? LinksAt(m_slot).clip : nullptr;
}

double Playable::GetTime() const {
  const Node* n = FindNode(m_slot, m_gen);
  return n ? n->time : 0.0;
}

void Playable::SetTime(double seconds) {
  if (Node* n = FindNode(m_slot, m_gen)) n->time = seconds;
}

double Playable::GetSpeed() const {
  const Node* n = FindNode(m_slot, m_gen);
  return n ? n->speed : 1.0;
}

void Playable::SetSpeed(double speed) {
  if (Node* n = FindNode(m_slot, m_gen)) n->speed = speed;
}

namespace {

void SetPlaying(bool& playing, bool value) {
  if (playing == value) return;
  playing = value;
  PlayChanged();
}

}  // namespace

void Playable::Play() {
  if (Node* n = FindNode(m_slot, m_gen)) SetPlaying(n->playing, true);
}

void Playable::Pause() {
  if (Node* n = FindNode(m_slot, m_gen)) SetPlaying(n->playing, false);
}

bool Playable::IsPlaying() const {
  const Node* n = FindNode(m_slot, m_gen);
  return n && n->playing;
}

int Playable::GetInputCount() const {
  const Node* n = FindNode(m_slot, m_gen);
  return n ? static_cast<int>(n->inputs.size()) : 0;
}

void Playable::SetInputCount(int count) {
  Node* n = FindNode(m_slot, m_gen);
  if (!n) return;
  count = std::max(count, 0);
  for (int i = count; i < static_cast<int>(n->inputs.size()); ++i) DisconnectPort(*n, i);
  n->inputs.resize(static_cast<size_t>(count));
  LayoutChanged();
}

Playable Playable::GetInput(int port) const {
  const Node* n = FindNode(m_slot, m_gen);
  if (!n || port < 0 || port >= static_cast<int>(n->inputs.size())) return Playable();
  const Input& in = n->inputs[port];
  return LiveInput(in) ? Playable(in.slot, in.gen) : Playable();
}

float Playable::GetInputWeight(int port) const {
  const Node* n = FindNode(m_slot, m_gen);
  if (!n || port < 0 || port >= static_cast<int>(n->inputs.size())) return 0.0f;
  return n->inputs[port].weight;
}

void Playable::SetInputWeight(int port, float weight) {
  Node* n = FindNode(m_slot, m_gen);
  if (!n || port < 0 || port >= static_cast<int>(n->inputs.size())) return;
  n->inputs[port].weight = weight;
}

int Playable::GetOutputCount() const {
  return FindNode(m_slot, m_gen) && LinksAt(m_slot).parent != 0 ? 1 : 0;
}

Playable Playable::GetOutput(int port) const {
  if (!FindNode(m_slot, m_gen) || port != 0) return Playable();
  const uint32_t parent = LinksAt(m_slot).parent;
  return parent != 0 ? Playable(parent, NodeAt(parent).gen) : Playable();
}

// --- PlayableGraph ----------------------------------------------------------

PlayableGraph PlayableGraph::Create(std::string name) {
  Tables& t = T();
  if (t.graphs.empty()) t.graphs.emplace_back();
  uint32_t slot;
  if (!t.freeGraphs.empty()) {
    slot = t.freeGraphs.back();
    t.freeGraphs.pop_back();
  } else {
    slot = static_cast<uint32_t>(t.graphs.size());
    t.graphs.emplace_back();
  }
  Graph& g = t.graphs[slot];
  const uint32_t gen = g.gen;
  g = Graph{};
  g.gen = gen;
  g.live = true;
  g.name = std::move(name);
  ++t.liveGraphs;
  return PlayableGraph(slot, gen);
}

bool PlayableGraph::IsValid() const { return FindGraph(m_slot, m_gen) != nullptr; }

void PlayableGraph::Destroy() {
  Graph* g = FindGraph(m_slot, m_gen);
  if (!g) return;
  Tables& t = T();
  const std::vector<uint32_t> nodes = std::move(g->nodes);
  for (uint32_t slot : nodes) FreeNode(slot);
  Graph& live = t.graphs[m_slot];
  live.nodes.clear();
  live.outputs.clear();
  live.sources.clear();
  live.live = false;
  live.playing = false;
  ++live.gen;
  PlayChanged();
  t.freeGraphs.push_back(m_slot);
  --t.liveGraphs;
}

const std::string& PlayableGraph::GetName() const {
  static const std::string empty;
  const Graph* g = FindGraph(m_slot, m_gen);
  return g ? g->name : empty;
}

void PlayableGraph::Play() {
  if (Graph* g = FindGraph(m_slot, m_gen)) SetPlaying(g->playing, true);
}

void PlayableGraph::Stop() {
  if (Graph* g = FindGraph(m_slot, m_gen)) SetPlaying(g->playing, false);
}

bool PlayableGraph::IsPlaying() const {
  const Graph* g = FindGraph(m_slot, m_gen);
  return g && g->playing;
}

DirectorUpdateMode PlayableGraph::GetTimeUpdateMode() const {
  const Graph* g = FindGraph(m_slot, m_gen);
  return g ? g->mode : DirectorUpdateMode::GameTime;
}

void PlayableGraph::SetTimeUpdateMode(DirectorUpdateMode mode) {
  Graph* g = FindGraph(m_slot, m_gen);
  if (!g || g->mode == mode) return;
  g->mode = mode;
  PlayChanged();
}

void PlayableGraph::Evaluate(float dt) {
  if (Graph* g = FindGraph(m_slot, m_gen)) EvaluateGraph(*g, dt);
}

bool PlayableGraph::Connect(Playable source, int /*sourcePort*/, Playable destination, int dstPort) {
  if (!IsValid() || dstPort < 0) return false;
  Node* src = FindNode(source.m_slot, source.m_gen);
  Node* dst = FindNode(destination.m_slot, destination.m_gen);
  if (!src || !dst || src == dst) return false;
  NodeLinks& srcLinks = LinksAt(source.m_slot);
  if (srcLinks.graph != m_slot || LinksAt(destination.m_slot).graph != m_slot || srcLinks.parent != 0) return false;
  // The destination must not lie under the source.
  for (uint32_t up = destination.m_slot; up != 0; up = LinksAt(up).parent) {
    if (up == source.m_slot) return false;
  }
  if (dstPort >= static_cast<int>(dst->inputs.size())) dst->inputs.resize(static_cast<size_t>(dstPort) + 1);
  Input& in = dst->inputs[dstPort];
  if (LiveInput(in)) return false;
  in = Input{source.m_slot, source.m_gen, 0.0f};
  srcLinks.parent = destination.m_slot;
  srcLinks.parentPort = dstPort;
  LayoutChanged();
  return true;
}

void PlayableGraph::Disconnect(Playable destination, int port) {
  if (!IsValid()) return;
  Node* dst = FindNode(destination.m_slot, destination.m_gen);
  if (dst && LinksAt(destination.m_slot).graph == m_slot) DisconnectPort(*dst, port);
}

int PlayableGraph::GetPlayableCount() const {
  const Graph* g = FindGraph(m_slot, m_gen);
  return g ? static_cast<int>(g->nodes.size()) : 0;
}

int PlayableGraph::GetRootPlayableCount() const {
  const Graph* g = FindGraph(m_slot, m_gen);
  if (!g) return 0;
  return static_cast<int>(std::count_if(g->nodes.begin(), g->nodes.end(), [](uint32_t s) { return LinksAt(s).parent == 0; }));
}

Playable PlayableGraph::GetRootPlayable(int index) const {
  const Graph* g = FindGraph(m_slot, m_gen);
  if (!g || index < 0) return Playable();
  for (uint32_t s : g->nodes) {
    if (LinksAt(s).parent != 0) continue;
    if (index-- == 0) return Playable(s, NodeAt(s).gen);
  }
  return Playable();
}

int PlayableGraph::GetOutputCount() const {
  const Graph* g = FindGraph(m_slot, m_gen);
  return g ? static_cast<int>(g->outputs.size()) : 0;
}

void PlayableGraph::UpdateAll(float deltaTime, float unscaledDeltaTime) {
  Tables& t = T();
  if (t.stepsStale) MakeSteps(t);
  // One pass, each step after its parent's: a step's delta is its parent's
  // (or the frame's) times its speed, and its leaves' that times theirs, the
  // same products as Advance takes.
  double* const deltas = t.deltas.data();
  deltas[kScaledDelta] = deltaTime;
  deltas[kUnscaledDelta] = unscaledDeltaTime;
  const Step* const steps = t.steps.data();
  Node* const* const leaves = t.leaves.data();
  const size_t count = t.steps.size();
  size_t leaf = 0;
  for (size_t k = 0; k < count; ++k) {
    Node& n = *steps[k].node;
    const double d = deltas[steps[k].from] * n.speed;
    n.time += d;
    deltas[kFirstStepDelta + k] = d;
    for (const size_t end = steps[k].leafEnd; leaf < end; ++leaf) {
      Node& input = *leaves[leaf];
      input.time += d * input.speed;
    }
  }
}

int PlayableGraph::LiveGraphCount() { return T().liveGraphs; }
int PlayableGraph::LivePlayableCount() { return T().liveNodes; }

void PlayableGraph::DestroyAll() {
  Tables& t = T();
  for (uint32_t i = 1; i < t.graphs.size(); ++i) {
    if (t.graphs[i].live) PlayableGraph(i, t.graphs[i].gen).Destroy();
  }
}

}  // namespace engine
