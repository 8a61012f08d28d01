#include "engine/AnimationPlayableOutput.h"

#include "engine/PlayableStore.h"

namespace engine {

using namespace playable_store;

namespace {

Graph* FindWith(uint32_t slot, uint32_t gen, int index) {
  Graph* g = FindGraph(slot, gen);
  return g && index >= 0 && index < static_cast<int>(g->outputs.size()) ? g : nullptr;
}

Output* Find(uint32_t slot, uint32_t gen, int index) {
  Graph* g = FindWith(slot, gen, index);
  return g ? &g->outputs[index] : nullptr;
}

OutputSource* FindSource(uint32_t slot, uint32_t gen, int index) {
  Graph* g = FindWith(slot, gen, index);
  return g ? &g->sources[index] : nullptr;
}

void Collect(uint32_t slot, float weight, std::vector<WeightedClip>& out) {
  const Node& n = NodeAt(slot);
  const NodeLinks& links = LinksAt(slot);
  if (links.kind == PlayableKind::AnimationClip && links.clip && weight > 0.0f) {
    out.push_back({links.clip, n.time, weight});
  }
  for (const Input& in : n.inputs) {
    if (in.slot == 0 || !FindNode(in.slot, in.gen)) continue;
    // A plain playable passes its inputs through unweighted.
    const float w = links.kind == PlayableKind::AnimationMixer ? weight * in.weight : weight;
    Collect(in.slot, w, out);
  }
}

}  // namespace

AnimationPlayableOutput AnimationPlayableOutput::Create(PlayableGraph graph, std::string name, Animator* target) {
  Graph* g = FindGraph(graph.m_slot, graph.m_gen);
  if (!g) return AnimationPlayableOutput();
  Output o;
  o.name = std::move(name);
  o.target = Ref<Animator>(target);
  g->outputs.push_back(std::move(o));
  g->sources.resize(g->outputs.size());
  PlayChanged();
  return AnimationPlayableOutput(graph, static_cast<int>(g->outputs.size()) - 1);
}

bool AnimationPlayableOutput::IsValid() const {
  return Find(m_graph.m_slot, m_graph.m_gen, m_index) != nullptr;
}

const std::string& AnimationPlayableOutput::GetName() const {
  static const std::string empty;
  const Output* o = Find(m_graph.m_slot, m_graph.m_gen, m_index);
  return o ? o->name : empty;
}

Animator* AnimationPlayableOutput::GetTarget() const {
  const Output* o = Find(m_graph.m_slot, m_graph.m_gen, m_index);
  return o ? o->target.Get() : nullptr;
}

void AnimationPlayableOutput::SetTarget(Animator* target) {
  if (Output* o = Find(m_graph.m_slot, m_graph.m_gen, m_index)) o->target = Ref<Animator>(target);
}

Playable AnimationPlayableOutput::GetSourcePlayable() const {
  const OutputSource* o = FindSource(m_graph.m_slot, m_graph.m_gen, m_index);
  if (!o || !FindNode(o->slot, o->gen)) return Playable();
  return Playable(o->slot, o->gen);
}

void AnimationPlayableOutput::SetSourcePlayable(Playable source) {
  OutputSource* o = FindSource(m_graph.m_slot, m_graph.m_gen, m_index);
  if (!o) return;
  const Node* n = FindNode(source.m_slot, source.m_gen);
  if (n && LinksAt(source.m_slot).graph != m_graph.m_slot) return;
  o->slot = n ? source.m_slot : 0;
  o->gen = n ? source.m_gen : 0;
  PlayChanged();
}

std::vector<WeightedClip> AnimationPlayableOutput::WeightedClips() const {
  std::vector<WeightedClip> out;
  const OutputSource* o = FindSource(m_graph.m_slot, m_graph.m_gen, m_index);
  if (o && FindNode(o->slot, o->gen)) Collect(o->slot, 1.0f, out);
  return out;
}

}  // namespace engine
