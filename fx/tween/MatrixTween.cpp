/*
 * Plays configurable UI tweens on alpha, colour, transform values, and active or enabled state,
 * singly or in groups. A play first applies or prepares the start state, then hands the work to
 * TweenPackage; the handle it returns goes to SetTweenerParams, which adds delay, loop, ease and
 * completion. An empty handle means there was no tween to configure, so those settings and the
 * callback are dropped. A manager looks up a group by its sign, and the group starts its members
 * and gives the callback to just one of them. Callbacks hold Ref handles and check them on each
 * run, because targets and tweens can be destroyed midway.
 */
#include "fx/tween/MatrixTween.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Serializer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TweenMath.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SkeletonImage.h"

namespace UITween {

using engine::TweenHandle;
using engine::TweenPackage;

// --- the base -------------------------------------------------------------------

void MatrixTween::Transfer(engine::Serializer& s) {
  // One function lists the fields for both reading and writing, with each string naming the stored
  // field. Derived tweens call this first and then add their own fields.
  Behaviour::Transfer(s);
  s.Field("TargetComponent", TargetComponent);
  s.Field("TargetComponentType", TargetComponentType);
  s.Field("GroupSign", GroupSign);
  s.Field("AutoActiveForwardAnimation", AutoActiveForwardAnimation);
  s.Field("IgnoreTimeScale", IgnoreTimeScale);
  s.Field("EachTweenDelay", EachTweenDelay);
  s.Field("LoopType", LoopType);
  s.Field("LoopCount", LoopCount);
  s.Field("ForwardDelay", ForwardDelay);
  s.Field("ForwardDuration", ForwardDuration);
  s.Field("InactiveWhenForwardAnimCompleted", InactiveWhenForwardAnimCompleted);
  s.Field("ForwardEase", ForwardEase);
  s.Field("ForwardAnimCurve", ForwardAnimCurve);
  s.Field("BackwardsDelay", BackwardsDelay);
  s.Field("BackwardsDuration", BackwardsDuration);
  s.Field("InactiveWhenBackwardsAnimCompleted", InactiveWhenBackwardsAnimCompleted);
  s.Field("BackwardsEase", BackwardsEase);
  s.Field("BackwardsAnimCurve", BackwardsAnimCurve);
}

// The show/hide and enable kinds switch objects as they start, which runs
// their scripts' enable and disable callbacks: one of those may destroy this
// tween, and the play then ends quietly.
void MatrixTween::PlayForward(AnimationCompleted onAnimationCompleted) {
  // A play still running is stopped before the new one starts; otherwise two tweens would write to
  // the same target.
  if (_tweening) Clean();
  const engine::Ref<MatrixTween> self(this);
  const TweenHandle inner = PlayForwardInner(ForwardDuration);
  // The handle is tested before any member is touched, since PlayForwardInner may have led to the
  // destruction of this object and writing _innerTween would then hit freed memory.
  if (!self) return;
  _innerTween = inner;
  SetTweenerParams(ForwardDelay, ForwardEase, ForwardAnimCurve, InactiveWhenForwardAnimCompleted,
                   std::move(onAnimationCompleted));
}

// Follows the same order as PlayForward, including the check after the inner call, but takes
// delay, ease, curve and the inactive flag from the Backwards fields.
void MatrixTween::PlayBackwards(AnimationCompleted onAnimationCompleted) {
  if (_tweening) Clean();
  const engine::Ref<MatrixTween> self(this);
  const TweenHandle inner = PlayBackwardsInner(BackwardsDuration);
  if (!self) return;
  _innerTween = inner;
  SetTweenerParams(BackwardsDelay, BackwardsEase, BackwardsAnimCurve, InactiveWhenBackwardsAnimCompleted,
                   std::move(onAnimationCompleted));
}

void MatrixTween::SetTweenerParams(float delay, int ease, const engine::AnimationCurve& curve, bool inactive,
                                   AnimationCompleted onAnimationCompleted) {
  if (_innerTween.id() == 0) return;  // nothing to configure, and no callback ever
  // Set only once there is a real tween, so kinds that return an empty handle never count as
  // running and a replay does not call Clean for them.
  _tweening = true;
  TweenHandle h = _innerTween;
  h.SetIgnoreTimeScale(IgnoreTimeScale).SetDelay(delay);
  // Any loop type other than PingPong is treated as a clamp loop. LoopCount is passed on unchanged
  // in both cases.
  if (LoopType == MatrixTweenLoopType::PingPong) {
    h.SetLoopPingPong(LoopCount);
  } else {
    h.SetLoopClamp(LoopCount);
  }
  h.SetOnCompleteOnRepeat(EachTweenDelay);
  // ease is a plain int so that one field can hold either a built-in ease or the animationCurve
  // marker. The curve is used only for that marker and ignored for other values.
  if (ease == static_cast<int>(engine::EaseType::animationCurve)) {
    h.SetEaseCurve(curve);
  } else {
    h.SetEase(ease);
  }
  engine::Ref<MatrixTween> self(this);
  const bool eachDelay = EachTweenDelay;
  // Held through a shared_ptr so that all copies of the completion lambda share one callback.
  // Clearing it in one copy clears it for the others too, which keeps the call to a single one.
  auto callback = std::make_shared<AnimationCompleted>(std::move(onAnimationCompleted));
  h.SetOnComplete([self, h, eachDelay, delay, inactive, callback]() mutable {
    MatrixTween* me = self.Get();
    if (!me) return;
    me->_tweening = false;
    // With EachTweenDelay the completion handler is also asked for on repeats, so the delay is set
    // again here for the next round.
    if (eachDelay) h.SetDelay(delay);
    if (*callback) {
      // The first completion only.
      AnimationCompleted call = std::move(*callback);
      *callback = nullptr;
      // Runs from a local after the shared slot was emptied, so a completion that arrives during
      // the call finds nothing to run twice.
      call();
    }
    // self is tested again because the callback just run may have destroyed this tween.
    // Deactivation comes last, so the callback still sees the object as it was.
    if (inactive && self) self->gameObject()->SetActive(false);
  });
}

// Dropping the handle after the cancel makes a second Clean do nothing further. The completion
// callback is not invoked from here.
void MatrixTween::Clean() {
  _tweening = false;
  if (_innerTween.id() != 0) {
    TweenPackage::Cancel(gameObject());
    _innerTween = TweenHandle();
  }
}

void MatrixTween::OnEnable() {
  if (AutoActiveForwardAnimation) PlayForward(nullptr);
}

void MatrixTween::OnDisable() { Clean(); }

// Gives null when the target is unset or destroyed; the transform tweens then return an empty
// handle and play nothing.
engine::Transform* MatrixTween::TargetTransform() const {
  engine::Component* c = TargetComponent.Get();
  return c ? c->transform() : nullptr;
}

// --- show/hide and enable -----------------------------------------------------

void MatrixTweenActive::Transfer(engine::Serializer& s) {
  MatrixTween::Transfer(s);
  s.Field("ActiveFrom", ActiveFrom);
  s.Field("ActiveTo", ActiveTo);
  s.Field("ActiveObject", ActiveObject);
}

TweenHandle MatrixTweenActive::Play(float from, float to, float duration) {
  // Taken first: the switch runs scripts that may destroy this component.
  const engine::Ref<engine::Transform> target = ActiveObject;
  // Values above zero mean active. With from 0, to 1 and duration 0.5, the object is hidden at
  // once and shown after a delay of 0.5.
  if (engine::Transform* t = target.Get()) t->gameObject()->SetActive(from > 0.0f);
  // Not cancelled by Clean: the end state applies while the object exists.
  TweenPackage::DelayedCall(duration, [target, to] {
    if (engine::Transform* t = target.Get()) t->gameObject()->SetActive(to > 0.0f);
  });
  // The switch is not driven by a tween, so the empty handle makes SetTweenerParams return early:
  // the configured delay, loop, ease, inactive flag and callback have no effect on this kind.
  return TweenHandle();
}

void MatrixTweenComponentEnable::Transfer(engine::Serializer& s) {
  MatrixTween::Transfer(s);
  s.Field("ActiveFrom", ActiveFrom);
  s.Field("ActiveTo", ActiveTo);
  s.Field("ActiveObject", ActiveObject);
}

// Works like MatrixTweenActive::Play, including the empty handle, but toggles one Behaviour and
// leaves its game object's active state alone.
TweenHandle MatrixTweenComponentEnable::Play(float from, float to, float duration) {
  // Taken first: the switch runs scripts that may destroy this component.
  const engine::Ref<engine::Behaviour> target = ActiveObject;
  if (engine::Behaviour* b = target.Get()) b->SetEnabled(from > 0.0f);
  TweenPackage::DelayedCall(duration, [target, to] {
    if (engine::Behaviour* b = target.Get()) b->SetEnabled(to > 0.0f);
  });
  return TweenHandle();
}

// --- alpha and colour -----------------------------------------------------------

namespace {

// Reads the whole colour and writes it back with a new alpha, so red, green and blue keep their
// current values.
void SetAlpha(engine::Graphic* g, float a) {
  engine::Color c = g->color();
  c.a = a;
  g->SetColor(c);
}

void SetAlpha(engine::SpriteRenderer* r, float a) {
  engine::Color c = r->color();
  c.a = a;
  r->SetColor(c);
}

bool IsGraphicType(MatrixTweenComponentType type) {
  return type == MatrixTweenComponentType::Image || type == MatrixTweenComponentType::Text;
}

}  // namespace

void MatrixTweenAlpha::Transfer(engine::Serializer& s) {
  MatrixTween::Transfer(s);
  s.Field("AlphaFrom", AlphaFrom);
  s.Field("AlphaTo", AlphaTo);
}

// TargetComponentType picks the branch and dynamic_cast then confirms the real type. A null
// target, or one that does not match the chosen type, falls through to the empty handle.
TweenHandle MatrixTweenAlpha::Play(float from, float to, float duration) {
  engine::Component* target = TargetComponent.Get();
  if (IsGraphicType(TargetComponentType)) {
    if (auto* g = dynamic_cast<engine::Graphic*>(target)) {
      // The start value is written here because the Alpha call takes only the end value and the
      // duration.
      SetAlpha(g, from);
      return TweenPackage::Alpha(g, to, duration);
    }
  } else if (TargetComponentType == MatrixTweenComponentType::CanvasGroup) {
    if (auto* group = dynamic_cast<engine::CanvasGroup*>(target)) {
      group->alpha = from;
      return TweenPackage::Alpha(group, to, duration);
    }
  } else if (TargetComponentType == MatrixTweenComponentType::SpriteRender) {
    if (auto* r = dynamic_cast<engine::SpriteRenderer*>(target)) {
      SetAlpha(r, from);
      return TweenPackage::Alpha(r->gameObject(), to, duration);
    }
  }
  return TweenHandle();
}

void MatrixTweenColor::Transfer(engine::Serializer& s) {
  MatrixTween::Transfer(s);
  s.Field("ColorFrom", ColorFrom);
  s.Field("ColorTo", ColorTo);
}

// Animates all four channels, so the alpha of ColorFrom and ColorTo applies as well. A CanvasGroup
// target has no branch here and yields an empty handle.
TweenHandle MatrixTweenColor::Play(const engine::Color& from, const engine::Color& to, float duration) {
  engine::Component* target = TargetComponent.Get();
  if (IsGraphicType(TargetComponentType)) {
    if (auto* g = dynamic_cast<engine::Graphic*>(target)) {
      g->SetColor(from);
      engine::Ref<engine::Graphic> ref(g);
      return TweenPackage::Value(g->gameObject(), from, to, duration).SetOnUpdateColor([ref](const engine::Color& c) {
        if (engine::Graphic* graphic = ref.Get()) graphic->SetColor(c);
      });
    }
  } else if (TargetComponentType == MatrixTweenComponentType::SpriteRender) {
    if (auto* r = dynamic_cast<engine::SpriteRenderer*>(target)) {
      r->SetColor(from);
      engine::Ref<engine::SpriteRenderer> ref(r);
      return TweenPackage::Value(r->gameObject(), from, to, duration).SetOnUpdateColor([ref](const engine::Color& c) {
        if (engine::SpriteRenderer* renderer = ref.Get()) renderer->SetColor(c);
      });
    }
  }
  return TweenHandle();
}

// --- transforms ------------------------------------------------------------------

TweenHandle MatrixTweenTransformBase::Play(const engine::Vector3& from, const engine::Vector3& to, float duration) {
  engine::Transform* t = TargetTransform();
  if (!t) return TweenHandle();
  // Written immediately, before the caller sets the delay, so the target already sits at the start
  // value while the delay runs.
  Write(*t, from);
  engine::Ref<engine::Transform> ref(t);
  engine::Ref<MatrixTweenTransformBase> self(this);
  auto write = [ref, self](const engine::Vector3& v) {
    engine::Transform* target = ref.Get();
    MatrixTweenTransformBase* me = self.Get();
    // Both handles are needed: the target receives the value, and this tween supplies the Write
    // that decides which property changes. If either is gone, the update does nothing.
    if (target && me) me->Write(*target, v);
  };
  return TweenPackage::Value(t->gameObject(), from, to, duration).SetOnUpdateVector(write);
}

void MatrixTweenPosition::Transfer(engine::Serializer& s) {
  MatrixTween::Transfer(s);
  s.Field("PositionFrom", PositionFrom);
  s.Field("PositionTo", PositionTo);
}

void MatrixTweenRotation::Transfer(engine::Serializer& s) {
  MatrixTween::Transfer(s);
  s.Field("RotationFrom", RotationFrom);
  s.Field("RotationTo", RotationTo);
}

void MatrixTweenScale::Transfer(engine::Serializer& s) {
  MatrixTween::Transfer(s);
  s.Field("ScaleFrom", ScaleFrom);
  s.Field("ScaleTo", ScaleTo);
}

void MatrixTweenValue::Transfer(engine::Serializer& s) {
  MatrixTween::Transfer(s);
  s.Field("Type", Type);
  s.Field("ValueFrom", ValueFrom);
  s.Field("ValueTo", ValueTo);
}

// Moves one axis of the local position. Unlike the other transform tweens it does not write the
// start value itself, so the position stays as it was until the first update.
TweenHandle MatrixTweenValue::Play(float from, float to, float duration) {
  engine::Transform* t = TargetTransform();
  if (!t) return TweenHandle();
  engine::Ref<engine::Transform> ref(t);
  // Copied for the lambda, so changing Type during a play affects only the next one.
  const ValueType type = Type;
  return TweenPackage::Value(t->gameObject(), from, to, duration).SetOnUpdate([ref, type](float v) {
    engine::Transform* target = ref.Get();
    if (!target) return;
    // Read afresh on each update so that the other two axes keep changes made elsewhere. With
    // position (1, 2, 3), AxisY and v = 5, the result is (1, 5, 3).
    engine::Vector3 p = target->LocalPosition();
    switch (type) {
      case ValueType::AxisX: p.x = v; break;
      case ValueType::AxisY: p.y = v; break;
      case ValueType::AxisZ: p.z = v; break;
      default: return;  // another value writes nothing
    }
    target->SetLocalPosition(p);
  });
}

// --- skeletons and the random fade -----------------------------------------------

void MatrixTweenSkeletonColor::Transfer(engine::Serializer& s) {
  MatrixTween::Transfer(s);
  s.Field("ColorFrom", ColorFrom);
  s.Field("ColorTo", ColorTo);
}

// Emptying the list means a later update from an old tween has no images to colour.
void MatrixTweenSkeletonColor::Clean() {
  MatrixTween::Clean();
  m_skeletons.clear();
}

TweenHandle MatrixTweenSkeletonColor::Play(const engine::Color& from, const engine::Color& to, float duration) {
  std::vector<engine::SkeletonImage*> found;
  gameObject()->GetComponentsInChildren(found, true);
  // Kept as handles because images may be destroyed while the tween runs. PlayForward cleans the
  // old play before calling down to here; a Clean after this point would empty the new list.
  m_skeletons.assign(found.begin(), found.end());
  for (engine::SkeletonImage* image : found) image->SetColor(from);
  engine::Ref<MatrixTweenSkeletonColor> self(this);
  return TweenPackage::Value(gameObject(), from, to, duration).SetOnUpdateColor([self](const engine::Color& c) {
    MatrixTweenSkeletonColor* me = self.Get();
    if (!me) return;
    for (const auto& ref : me->m_skeletons) {
      if (engine::SkeletonImage* image = ref.Get()) image->SetColor(c);
    }
  });
}

void SimpleTweenAlpha::Transfer(engine::Serializer& s) {
  MatrixTween::Transfer(s);
  s.Field("AlphaFrom", AlphaFrom);
  s.Field("AlphaTo", AlphaTo);
  s.Field("isNeedRandom", isNeedRandom);
  s.Field("delayMin", delayMin);
  s.Field("delayMax", delayMax);
  s.Field("durationMin", durationMin);
  s.Field("durationMax", durationMax);
}

// The random values overwrite ForwardDelay and ForwardDuration, and must be drawn before the base
// OnEnable, which may start the play that reads them. They are drawn on each enable, even without
// automatic play, so a later manual PlayForward uses them too.
void SimpleTweenAlpha::OnEnable() {
  if (isNeedRandom) {
    ForwardDelay = engine::Random::Range(delayMin, delayMax);
    ForwardDuration = engine::Random::Range(durationMin, durationMax);
  }
  MatrixTween::OnEnable();
}

// Takes the same targets as MatrixTweenAlpha::Play, but drives a plain number and applies the
// alpha in its own update callback.
TweenHandle SimpleTweenAlpha::Play(float from, float to, float duration) {
  engine::Component* target = TargetComponent.Get();
  if (IsGraphicType(TargetComponentType)) {
    if (auto* g = dynamic_cast<engine::Graphic*>(target)) {
      // Changes made elsewhere to red, green or blue during the play are overwritten on the next
      // update, since this copy is reused. The sprite branch instead rereads the current colour
      // through SetAlpha.
      const engine::Color kept = g->color();  // r, g and b as they are now
      engine::Ref<engine::Graphic> ref(g);
      g->SetColor(engine::Color(kept.r, kept.g, kept.b, from));
      return TweenPackage::Value(g->gameObject(), from, to, duration).SetOnUpdate([ref, kept](float a) {
        if (engine::Graphic* graphic = ref.Get()) graphic->SetColor(engine::Color(kept.r, kept.g, kept.b, a));
      });
    }
  } else if (TargetComponentType == MatrixTweenComponentType::CanvasGroup) {
    if (auto* group = dynamic_cast<engine::CanvasGroup*>(target)) {
      group->alpha = from;
      engine::Ref<engine::CanvasGroup> ref(group);
      return TweenPackage::Value(group->gameObject(), from, to, duration).SetOnUpdate([ref](float a) {
        if (engine::CanvasGroup* g = ref.Get()) g->alpha = a;
      });
    }
  } else if (TargetComponentType == MatrixTweenComponentType::SpriteRender) {
    if (auto* r = dynamic_cast<engine::SpriteRenderer*>(target)) {
      SetAlpha(r, from);
      engine::Ref<engine::SpriteRenderer> ref(r);
      return TweenPackage::Value(r->gameObject(), from, to, duration).SetOnUpdate([ref](float a) {
        if (engine::SpriteRenderer* renderer = ref.Get()) SetAlpha(renderer, a);
      });
    }
  }
  return TweenHandle();
}

// --- groups and the manager -------------------------------------------------------

// A member's play may run scripts (see PlayForward) that destroy the
// manager holding this group, or other members: the walk goes over a copy of
// the list and reaches each member through its handle.
void MatrixTweenGroup::PlayForward(AnimationCompleted onAnimationCompleted) {
  // This pointer is only compared, never dereferenced, so it does no harm if that member is
  // destroyed during the walk.
  const MatrixTween* longest = _longestPlayForwardTween.Get();
  const std::vector<engine::Ref<MatrixTween>> members = _groupTweens;
  for (const auto& ref : members) {
    MatrixTween* member = ref.Get();
    if (!member) continue;
    // The callback goes only to the member recorded as longest, so the group reports once, at that
    // member's completion. If that handle is empty or its tween is not in the list, the callback
    // is never called. It is copied, not moved, because the loop may still need it.
    member->PlayForward(member == longest ? onAnimationCompleted : nullptr);
  }
}

// Walks a copy of the list as PlayForward does, but the callback belongs to the longest backwards
// tween, which can be a different member.
void MatrixTweenGroup::PlayBackwards(AnimationCompleted onAnimationCompleted) {
  const MatrixTween* longest = _longestPlayBackwardsTween.Get();
  const std::vector<engine::Ref<MatrixTween>> members = _groupTweens;
  for (const auto& ref : members) {
    MatrixTween* member = ref.Get();
    if (!member) continue;
    member->PlayBackwards(member == longest ? onAnimationCompleted : nullptr);
  }
}

// Leaves the list and both longest handles in place, so the group can be played again afterwards.
void MatrixTweenGroup::Clean() {
  for (const auto& ref : _groupTweens) {
    if (MatrixTween* member = ref.Get()) member->MatrixTween::Clean();
  }
}

// A group is stored as a nested object inside its manager, not as a component, so there is no base
// Transfer to call.
void MatrixTweenGroup::Transfer(engine::Serializer& s) {
  s.Field("_longestPlayForwardTween", _longestPlayForwardTween);
  s.Field("_longestPlayBackwardsTween", _longestPlayBackwardsTween);
  s.Field("_groupSign", _groupSign);
  s.Field("_groupTweens", _groupTweens);
}

void MatrixTweenManager::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("DefaultActionGroupSign", DefaultActionGroupSign);
  engine::Json& node = s.Node();
  if (s.IsWriting()) {
    engine::Json list = engine::Json::array();
    for (MatrixTweenGroup& group : TweenGroups) {
      // Each group writes into its own object through a nested serializer, so the field names of
      // different groups do not collide.
      engine::Json entry = engine::Json::object();
      engine::Serializer e = s.Nested(entry);
      group.Transfer(e);
      list.push_back(std::move(entry));
    }
    node["TweenGroups"] = std::move(list);
    return;
  }
  auto it = node.find("TweenGroups");
  // Without the key the groups already held stay unchanged, as they do when the value is not a
  // list.
  if (it == node.end()) return;
  if (!it->is_array()) {
    engine::Debug::LogError("MatrixTweenManager: TweenGroups is not a list");
    return;
  }
  std::vector<MatrixTweenGroup> groups;
  groups.reserve(it->size());
  for (engine::Json& entry : *it) {
    // An entry that is not an object is logged but still adds a default group, which keeps later
    // groups at their positions: an object, a number and an object give three groups.
    MatrixTweenGroup group;
    if (entry.is_object()) {
      engine::Serializer e = s.Nested(entry);
      group.Transfer(e);
    } else {
      engine::Debug::LogError("MatrixTweenManager: a tween group is not an object");
    }
    groups.push_back(std::move(group));
  }
  // The list is built aside and replaced in one step, so the old groups are dropped only after all
  // entries have been read.
  TweenGroups = std::move(groups);
}

// Returns the first match, so of two groups with the same sign only the earlier can be reached by
// sign. The pointer refers into TweenGroups and is invalid once that list is replaced.
MatrixTweenGroup* MatrixTweenManager::Find(int groupSign) {
  for (MatrixTweenGroup& g : TweenGroups) {
    if (g.GroupSign() == groupSign) return &g;
  }
  return nullptr;
}

void MatrixTweenManager::PlayForward(AnimationCompleted onAnimationCompleted) {
  PlayForward(DefaultActionGroupSign, std::move(onAnimationCompleted));
}

void MatrixTweenManager::PlayForward(int groupSign, AnimationCompleted onAnimationCompleted) {
  // An unknown sign does nothing, and the callback is then dropped without being called.
  if (MatrixTweenGroup* g = Find(groupSign)) g->PlayForward(std::move(onAnimationCompleted));
}

void MatrixTweenManager::PlayBackwards(AnimationCompleted onAnimationCompleted) {
  PlayBackwards(DefaultActionGroupSign, std::move(onAnimationCompleted));
}

void MatrixTweenManager::PlayBackwards(int groupSign, AnimationCompleted onAnimationCompleted) {
  if (MatrixTweenGroup* g = Find(groupSign)) g->PlayBackwards(std::move(onAnimationCompleted));
}

void MatrixTweenManager::Clean(int groupSign) {
  if (MatrixTweenGroup* g = Find(groupSign)) g->Clean();
}

// Covers every group directly, including those a lookup by sign would not reach because an earlier
// group has the same sign.
void MatrixTweenManager::Clean() {
  for (MatrixTweenGroup& g : TweenGroups) g.Clean();
}

}  // namespace UITween
