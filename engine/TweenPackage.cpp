/*
 * Creates, steps and ends tweens, which change an object's transform, an alpha or a plain value
 * over time. TweenPackage's static calls go through Make to TweenRunner::Add, which records the
 * start values, and return a TweenHandle that holds an id. Handle setters look the tween up by
 * that id on each call, so they do nothing once it has ended. Step advances each running tween,
 * eases its progress, applies it, raises the callbacks and then loops or ends it. Ending only sets
 * a flag; Remove erases flagged tweens, and during a step it waits until the step is over.
 */
#include "engine/TweenPackage.h"

#include <algorithm>
#include <exception>
#include <vector>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/TweenMath.h"
#include "engine/TweenRunner.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Null without a current engine; the calls below then do nothing or return an empty result.
TweenRunner* Runner() {
  Engine* e = Engine::Current();
  return e ? e->Tweens() : nullptr;
}

TweenRunner::Tween* Find(int id) {
  TweenRunner* r = Runner();
  return r ? r->Find(id) : nullptr;
}

// Returns a default handle if there is no runner or a required object is null. The id of such a
// handle must not match a live tween, because the callers use Find(h.id()) as their test for
// success and the Alpha calls then dereference their component.
TweenHandle Make(TweenRunner::Kind kind, GameObject* object, float time, bool needsObject) {
  TweenRunner* r = Runner();
  if (!r || (needsObject && !object)) return TweenHandle();
  return TweenHandle(r->Add(kind, object, time).id);
}

// The tweens of the object that have not ended.
template <typename F>
void ForObject(const GameObject* object, F&& f) {
  TweenRunner* r = Runner();
  if (!r || !object) return;
  // Running() hands out a separate list, so f may flag tweens as ended while this loop runs. It
  // must not trigger Remove, which would free tweens still ahead in the list.
  for (TweenRunner::Tween* t : r->Running()) {
    if (t->owned && t->object.Get() == object) f(*t);
  }
}

template <typename F>
void ForAll(F&& f) {
  TweenRunner* r = Runner();
  if (!r) return;
  for (TweenRunner::Tween* t : r->Running()) f(*t);
}

}  // namespace

// --- the runner -----------------------------------------------------------------

TweenRunner::Tween& TweenRunner::Add(Kind kind, GameObject* object, double time) {
  auto t = std::make_unique<Tween>();
  // Ids grow and new tweens go to the back, so m_tweens stays sorted by id; the binary search in
  // Find depends on it.
  t->id = m_nextId++;
  t->kind = kind;
  t->object = object;
  t->owned = object != nullptr;
  t->time = time;
  // Runs before the caller has filled in targets or components, so it can read start values from
  // the object alone. The Alpha calls set fromValue themselves for that reason.
  Begin(*t);
  m_tweens.push_back(std::move(t));
  return *m_tweens.back();
}

TweenRunner::Tween* TweenRunner::Find(int id) {
  auto it = std::lower_bound(m_tweens.begin(), m_tweens.end(), id,
                             [](const std::unique_ptr<Tween>& t, int value) { return t->id < value; });
  // An ended tween counts as missing even while it waits for Remove, so a handle goes dead at
  // once.
  if (it == m_tweens.end() || (*it)->id != id || (*it)->ended) return nullptr;
  return it->get();
}

// Paused and delayed tweens are included, in order of creation. The pointers hold until Remove
// next erases their tweens.
std::vector<TweenRunner::Tween*> TweenRunner::Running() {
  std::vector<Tween*> out;
  for (const auto& t : m_tweens) {
    if (!t->ended) out.push_back(t.get());
  }
  return out;
}

namespace {

float& Axis(Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

}  // namespace

// Records the start values: once on creation, and again when an initial delay runs out, so that
// changes made during the wait are respected. Float, Vector, Color and MovePath tweens match no
// case and keep the values their creator gave them.
void TweenRunner::Begin(Tween& t) {
  t.started = true;
  switch (t.kind) {
    case Kind::GraphicAlpha:
      if (const Graphic* g = t.graphic.Get()) t.fromValue = g->color().a;
      return;
    case Kind::CanvasGroupAlpha:
      if (const CanvasGroup* c = t.canvasGroup.Get()) t.fromValue = c->alpha;
      return;
    case Kind::ObjectAlpha:
      if (const SpriteRenderer* r = t.spriteRenderer.Get()) t.fromValue = r->color().a;
      return;
    default: break;
  }
  GameObject* go = t.object.Get();
  if (!go) return;
  const Transform* tr = go->transform();
  switch (t.kind) {
    case Kind::Scale: t.from = tr->LocalScale(); break;
    case Kind::Move: t.from = tr->Position(); break;
    case Kind::MoveLocal: t.from = tr->LocalPosition(); break;
    case Kind::RotateAround: t.startRotation = tr->LocalRotation(); break;
    case Kind::Rotate:
    case Kind::RotateLocal:
      t.from = t.kind == Kind::Rotate ? tr->EulerAngles() : tr->LocalEulerAngles();
      if (t.axisIndex >= 0) {
        // One axis turns; the others keep their start angles.
        const float target = Axis(t.to, t.axisIndex);
        t.to = t.from;
        Axis(t.to, t.axisIndex) = target;
      }
      break;
    default: break;
  }
}

// Writes the state for one eased fraction. The fraction is not clamped, so an ease that passes 1
// carries the value past its target: from 0 to 10 at 1.1 gives 11.
void TweenRunner::Apply(Tween& t, float eased) {
  const float alpha = t.fromValue + (t.toValue - t.fromValue) * eased;
  switch (t.kind) {
    case Kind::GraphicAlpha:
      if (Graphic* g = t.graphic.Get()) {
        // The colour is read afresh and only its alpha replaced, so changes made elsewhere to red,
        // green and blue survive the tween.
        Color c = g->color();
        c.a = alpha;
        g->SetColor(c);
      }
      return;
    case Kind::CanvasGroupAlpha:
      if (CanvasGroup* group = t.canvasGroup.Get()) group->alpha = alpha;
      return;
    case Kind::ObjectAlpha:
      if (SpriteRenderer* r = t.spriteRenderer.Get()) {
        Color c = r->color();
        c.a = alpha;
        r->SetColor(c);
      }
      return;
    default: break;
  }
  GameObject* go = t.object.Get();
  Transform* tr = go ? go->transform() : nullptr;
  if (!tr) return;
  Vector3 v = t.from + (t.to - t.from) * eased;
  if (t.axisIndex >= 0 && (t.kind == Kind::Scale || t.kind == Kind::Move || t.kind == Kind::MoveLocal)) {
    // One axis moves; the others stay wherever anything else puts them.
    Vector3 now = t.kind == Kind::Scale ? tr->LocalScale()
                                        : (t.kind == Kind::Move ? tr->Position() : tr->LocalPosition());
    Axis(now, t.axisIndex) = Axis(v, t.axisIndex);
    v = now;
  }
  switch (t.kind) {
    case Kind::MovePath: {
      // Cubic Bezier: path[0] and path[3] are the ends, path[1] and path[2] pull the curve. At
      // eased = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125. The object's own position plays
      // no part, so it jumps to path[0] when the tween starts there.
      const float u = 1.0f - eased;
      tr->SetPosition(t.path[0] * (u * u * u) + t.path[1] * (3.0f * u * u * eased) +
                      t.path[2] * (3.0f * u * eased * eased) + t.path[3] * (eased * eased * eased));
      break;
    }
    case Kind::Scale: tr->SetLocalScale(v); break;
    case Kind::Move: tr->SetPosition(v); break;
    case Kind::MoveLocal: tr->SetLocalPosition(v); break;
    case Kind::RotateAround:
      // Built from the start rotation each time, so no error piles up over the frames. The angle
      // is what gets blended, so 720 degrees makes two full turns, with 360 reached at eased =
      // 0.5.
      tr->SetLocalRotation(t.startRotation * Quaternion::AngleAxis(t.degrees * eased, t.axis));
      break;
    case Kind::Rotate: tr->SetEulerAngles(v); break;
    case Kind::RotateLocal: tr->SetLocalEulerAngles(v); break;
    default: break;
  }
}

// Keeps an exception inside the callback that threw it. If one escaped, Step would stop halfway
// with m_stepping still set, and Remove would no longer erase anything.
void TweenRunner::Callback(const Tween& t, const char* what, const std::function<void()>& call) {
  const GameObject* go = t.object.Get();
  // Copied before the call, since the callback may destroy the object and the log line still needs
  // its name.
  const std::string owner = go ? go->Name() : std::string();
  try {
    call();
  } catch (const std::exception& e) {
    Logger::Write(LogType::Exception, fmt::format("tween {} on '{}' ({}): {}", t.id, owner, what, e.what()), {},
                  owner);
  } catch (...) {
    Logger::Write(LogType::Exception, fmt::format("tween {} on '{}' ({}): unknown exception", t.id, owner, what), {},
                  owner);
  }
}

void TweenRunner::Step(double dt, double unscaledDt) {
  // Tweens made by the callbacks of this step wait for the next one; the list
  // only grows while stepping, so indices and pointers stay valid. Callbacks
  // run through copies: one may replace its own tween's functions.
  const size_t count = m_tweens.size();
  // While this is set Remove returns at once, so a callback that cancels tweens only flags them
  // and t stays valid below.
  m_stepping = true;
  for (size_t i = 0; i < count; ++i) {
    Tween* t = m_tweens[i].get();
    if (t->ended || t->paused) continue;
    // owned tells a tween whose object has gone from one that was made without an object, which
    // runs on.
    if (t->owned && !t->object) {
      t->ended = true;  // its object is gone: no callback
      continue;
    }
    double step = t->ignoreTimeScale ? unscaledDt : dt;
    if (!t->started || t->delay > 0.0) {
      // Before the first run, or before a later run that was given a delay.
      t->delay -= step;
      if (t->delay > 0.0) continue;
      // The part of the frame left after the delay goes into the run: a delay of 0.1 and a step of
      // 0.25 leave 0.15.
      step = -t->delay;
      t->delay = 0.0;
      if (!t->started) Begin(*t);
    }
    t->stepped = true;
    t->elapsed += step;
    // A sum of float frame times may fall a hair short of the duration.
    const bool legDone = t->time <= 0.0 || t->elapsed >= t->time - 1e-6;
    // A finished leg gets exactly 1, so it lands on its end value, and a duration of 0 is never
    // divided by.
    const float ratio = legDone ? 1.0f : static_cast<float>(t->elapsed / t->time);
    // A backward leg retraces the same curve: a quarter of the way through it, progress is 0.75.
    const float progress = t->backwards ? 1.0f - ratio : ratio;
    const float eased =
        TweenMath::EvaluateEase(t->ease, progress, t->overshoot, t->period, t->curve ? &*t->curve : nullptr);
    // Applied before the callbacks, so an update callback sees the object already in its new
    // state.
    Apply(*t, eased);
    if (t->kind == Kind::Float) {
      const float value = t->fromValue + (t->toValue - t->fromValue) * eased;
      if (t->onUpdate) {
        const auto call = t->onUpdate;
        Callback(*t, "update", [&] { call(value); });
      }
    } else if (t->kind == Kind::Color) {
      const Color value(t->fromColor.r + (t->toColor.r - t->fromColor.r) * eased,
                        t->fromColor.g + (t->toColor.g - t->fromColor.g) * eased,
                        t->fromColor.b + (t->toColor.b - t->fromColor.b) * eased,
                        t->fromColor.a + (t->toColor.a - t->fromColor.a) * eased);
      if (t->onUpdateColor) {
        const auto call = t->onUpdateColor;
        Callback(*t, "update", [&] { call(value); });
      }
      // The colour callback may have cancelled the tween, hence the second look at ended.
      if (t->onUpdate && !t->ended) {
        const auto call = t->onUpdate;
        Callback(*t, "update", [&] { call(eased); });
      }
    } else {
      if (t->onUpdate) {
        const auto call = t->onUpdate;
        Callback(*t, "update", [&] { call(eased); });
      }
      if (t->onUpdateVector && !t->ended && t->kind != Kind::RotateAround) {
        const Vector3 value = t->from + (t->to - t->from) * eased;
        const auto call = t->onUpdateVector;
        Callback(*t, "update", [&] { call(value); });
      }
    }
    if (t->ended || !legDone) continue;  // cancelled by its callback, or still under way
    // A count of -1 is left alone and loops without end. With two ping-pong legs the tween goes
    // forward (1 left), then back (0 left), and ends at its start.
    if (t->legsLeft > 0) --t->legsLeft;
    if (t->loop == Loop::Once || t->legsLeft == 0) {
      // Set before the completion runs, so within it the tween no longer counts as running and its
      // own handle has no effect.
      t->ended = true;
      if (t->onComplete) Callback(*t, "completion", std::function<void()>(t->onComplete));
      continue;
    }
    // Time past the end goes to the next leg: 1.03 of 1 leaves 0.03. The max guards against a leg
    // accepted up to 1e-6 early, which would leave a negative rest. One leg at most ends per step,
    // so a very long frame is caught up over the following steps.
    t->elapsed = t->time > 0.0 ? std::max(0.0, t->elapsed - t->time) : 0.0;
    if (t->loop == Loop::PingPong) t->backwards = !t->backwards;
    // Raised after the reset, so that a delay it sets waits before the next run.
    if (t->completeOnRepeat && t->onComplete) Callback(*t, "completion", std::function<void()>(t->onComplete));
  }
  // Has to be cleared first, or Remove would return without erasing.
  m_stepping = false;
  Remove();
}

void TweenRunner::Remove() {
  if (m_stepping) return;  // the step removes them when it ends
  // Erasing keeps the order of the rest, and with it the sorting by id. It also destroys the
  // tween's callbacks.
  std::erase_if(m_tweens, [](const std::unique_ptr<Tween>& t) { return !t || t->ended; });
}

// --- handles ----------------------------------------------------------------------

bool TweenHandle::IsRunning() const { return Find(m_id) != nullptr; }

bool TweenHandle::IsPaused() const {
  const TweenRunner::Tween* t = Find(m_id);
  return t && t->paused;
}

// Takes any EaseType or TweenType number. 38 without a stored curve eases linearly.
TweenHandle& TweenHandle::SetEase(int tweenType) {
  if (auto* t = Find(m_id)) t->ease = tweenType;
  return *this;
}

TweenHandle& TweenHandle::SetEaseCurve(const AnimationCurve& curve) {
  if (auto* t = Find(m_id)) {
    t->ease = static_cast<int>(TweenType::AnimationCurve);
    t->curve = curve;
  }
  return *this;
}

TweenHandle& TweenHandle::SetOvershoot(float overshoot) {
  if (auto* t = Find(m_id)) t->overshoot = overshoot;
  return *this;
}

TweenHandle& TweenHandle::SetPeriod(float period) {
  if (auto* t = Find(m_id)) t->period = period;
  return *this;
}

// Replaces a pending delay instead of adding to it; zero or less changes nothing.
TweenHandle& TweenHandle::SetDelay(float seconds) {
  auto* t = Find(m_id);
  if (!t || seconds <= 0.0f) return *this;
  // Before the first step, clearing started makes Step call Begin again after the wait. Afterwards
  // the start values stay, and a delay set in the middle of a leg holds the tween where it is for
  // that long.
  if (!t->stepped) {
    t->delay = seconds;
    t->started = false;
  } else {
    t->delay = seconds;  // waited before its next run; start values kept
  }
  return *this;
}

// Affects the ends of legs that are followed by another; the last leg raises onComplete either
// way.
TweenHandle& TweenHandle::SetOnCompleteOnRepeat(bool onRepeat) {
  if (auto* t = Find(m_id)) t->completeOnRepeat = onRepeat;
  return *this;
}

TweenHandle& TweenHandle::SetOnUpdateColor(std::function<void(const Color&)> onUpdate) {
  if (auto* t = Find(m_id)) t->onUpdateColor = std::move(onUpdate);
  return *this;
}

// A leg is one direction, so there and back takes 2. Zero or less loops until cancelled.
TweenHandle& TweenHandle::SetLoopPingPong(int legs) {
  if (auto* t = Find(m_id)) {
    t->loop = TweenRunner::Loop::PingPong;
    t->legsLeft = legs > 0 ? legs : -1;
  }
  return *this;
}

// Unlike ping-pong, each run starts again from the start value.
TweenHandle& TweenHandle::SetLoopClamp(int runs) {
  if (auto* t = Find(m_id)) {
    t->loop = TweenRunner::Loop::Clamp;
    t->legsLeft = runs > 0 ? runs : -1;
  }
  return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
  if (auto* t = Find(m_id)) t->ignoreTimeScale = ignore;
  return *this;
}

// A Float tween passes its blended value; the other kinds pass the eased fraction.
TweenHandle& TweenHandle::SetOnUpdate(std::function<void(float)> onUpdate) {
  if (auto* t = Find(m_id)) t->onUpdate = std::move(onUpdate);
  return *this;
}

TweenHandle& TweenHandle::SetOnUpdateVector(std::function<void(const Vector3&)> onUpdate) {
  if (auto* t = Find(m_id)) t->onUpdateVector = std::move(onUpdate);
  return *this;
}

TweenHandle& TweenHandle::SetOnComplete(std::function<void()> onComplete) {
  if (auto* t = Find(m_id)) t->onComplete = std::move(onComplete);
  return *this;
}

void TweenHandle::Pause() { TweenPackage::Pause(m_id); }
void TweenHandle::Resume() { TweenPackage::Resume(m_id); }
void TweenHandle::Cancel() { TweenPackage::Cancel(m_id); }

// --- the facade ---------------------------------------------------------------------

TweenHandle TweenPackage::Scale(GameObject* object, const Vector3& to, float time) {
  TweenHandle h = Make(TweenRunner::Kind::Scale, object, time, true);
  // Add has already read the starting scale, so only the target is missing.
  if (auto* t = Find(h.id())) t->to = to;
  return h;
}

TweenHandle TweenPackage::Move(GameObject* object, const Vector3& to, float time) {
  TweenHandle h = Make(TweenRunner::Kind::Move, object, time, true);
  if (auto* t = Find(h.id())) t->to = to;
  return h;
}

TweenHandle TweenPackage::MoveLocal(GameObject* object, const Vector3& to, float time) {
  TweenHandle h = Make(TweenRunner::Kind::MoveLocal, object, time, true);
  if (auto* t = Find(h.id())) t->to = to;
  return h;
}

TweenHandle TweenPackage::MoveByPath(GameObject* object, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                     const Vector3& p3, float time) {
  TweenHandle h = Make(TweenRunner::Kind::MovePath, object, time, true);
  if (auto* t = Find(h.id())) {
    t->path[0] = p0;
    t->path[1] = p1;
    t->path[2] = p2;
    t->path[3] = p3;
    t->to = p3;
  }
  return h;
}

TweenHandle TweenPackage::RotateAround(GameObject* object, const Vector3& axis, float degrees, float time) {
  TweenHandle h = Make(TweenRunner::Kind::RotateAround, object, time, true);
  if (auto* t = Find(h.id())) {
    t->axis = axis;
    t->degrees = degrees;
  }
  return h;
}

// The object is optional and merely ties the tween's life to it: once it is destroyed, the tween
// ends without completing.
TweenHandle TweenPackage::Value(GameObject* object, float from, float to, float time) {
  TweenHandle h = Make(TweenRunner::Kind::Float, object, time, false);
  if (auto* t = Find(h.id())) {
    t->fromValue = from;
    t->toValue = to;
  }
  return h;
}

TweenHandle TweenPackage::Value(GameObject* object, const Vector3& from, const Vector3& to, float time) {
  TweenHandle h = Make(TweenRunner::Kind::Vector, object, time, false);
  if (auto* t = Find(h.id())) {
    t->from = from;
    t->to = to;
  }
  return h;
}

namespace {

// For moves and scales one component of the target is enough, because Apply takes the other two
// from the transform on each step.
TweenHandle AxisTween(TweenRunner::Kind kind, GameObject* object, int axis, float to, float time) {
  TweenHandle h = Make(kind, object, time, true);
  if (auto* t = Find(h.id())) {
    t->axisIndex = axis < 0 || axis > 2 ? -1 : axis;
    Vector3 v = t->to;
    if (t->axisIndex >= 0) Axis(v, t->axisIndex) = to;
    t->to = v;
  }
  return h;
}

}  // namespace

TweenHandle TweenPackage::MoveAxis(GameObject* object, int axis, float to, float time) {
  return AxisTween(TweenRunner::Kind::Move, object, axis, to, time);
}

TweenHandle TweenPackage::MoveLocalAxis(GameObject* object, int axis, float to, float time) {
  return AxisTween(TweenRunner::Kind::MoveLocal, object, axis, to, time);
}

TweenHandle TweenPackage::ScaleAxis(GameObject* object, int axis, float to, float time) {
  return AxisTween(TweenRunner::Kind::Scale, object, axis, to, time);
}

TweenHandle TweenPackage::RotateAxis(GameObject* object, int axis, float degrees, float time) {
  return AxisTween(TweenRunner::Kind::RotateLocal, object, axis, degrees, time);
}

// Angles are blended component by component, not along the shortest turn: from 350 to 10 passes
// through 180.
TweenHandle TweenPackage::Rotate(GameObject* object, const Vector3& euler, float time) {
  TweenHandle h = Make(TweenRunner::Kind::Rotate, object, time, true);
  if (auto* t = Find(h.id())) t->to = euler;
  return h;
}

TweenHandle TweenPackage::RotateLocal(GameObject* object, const Vector3& euler, float time) {
  TweenHandle h = Make(TweenRunner::Kind::RotateLocal, object, time, true);
  if (auto* t = Find(h.id())) t->to = euler;
  return h;
}

TweenHandle TweenPackage::Value(GameObject* object, const Color& from, const Color& to, float time) {
  TweenHandle h = Make(TweenRunner::Kind::Color, object, time, false);
  if (auto* t = Find(h.id())) {
    t->fromColor = from;
    t->toColor = to;
  }
  return h;
}

TweenHandle TweenPackage::Alpha(Graphic* graphic, float to, float time) {
  TweenHandle h = Make(TweenRunner::Kind::GraphicAlpha, graphic ? graphic->gameObject() : nullptr, time, true);
  if (auto* t = Find(h.id())) {
    t->graphic = graphic;
    t->toValue = to;
    // Begin ran inside Add, before the graphic was known, so the starting alpha is read here.
    t->fromValue = graphic->color().a;
  }
  return h;
}

TweenHandle TweenPackage::Alpha(CanvasGroup* group, float to, float time) {
  TweenHandle h = Make(TweenRunner::Kind::CanvasGroupAlpha, group ? group->gameObject() : nullptr, time, true);
  if (auto* t = Find(h.id())) {
    t->canvasGroup = group;
    t->toValue = to;
    t->fromValue = group->alpha;
  }
  return h;
}

TweenHandle TweenPackage::Alpha(GameObject* object, float to, float time) {
  SpriteRenderer* renderer = object ? object->GetComponent<SpriteRenderer>() : nullptr;
  // An object without a sprite renderer is passed on as null, so Make refuses it and no tween is
  // created.
  TweenHandle h = Make(TweenRunner::Kind::ObjectAlpha, renderer ? object : nullptr, time, true);
  if (auto* t = Find(h.id())) {
    t->spriteRenderer = renderer;
    t->toValue = to;
    t->fromValue = renderer->color().a;
  }
  return h;
}

TweenHandle TweenPackage::DelayedCall(float seconds, std::function<void()> onComplete) {
  // The value itself goes unused; the tween serves as a timer. Even with 0 seconds the call waits
  // for the next step.
  TweenHandle h = Value(nullptr, 0.0f, 1.0f, seconds);
  h.SetOnComplete(std::move(onComplete));
  return h;
}

TweenHandle TweenPackage::DelayedCall(GameObject* target, float seconds, std::function<void()> onComplete) {
  // Without a target the callback is dropped, not run. If the target is destroyed during the wait,
  // it is not run either.
  if (!target) return TweenHandle();
  TweenHandle h = Value(target, 0.0f, 1.0f, seconds);
  h.SetOnComplete(std::move(onComplete));
  return h;
}

bool TweenPackage::IsTweening(int id) { return Find(id) != nullptr; }

bool TweenPackage::IsTweening(const GameObject* object) {
  bool any = false;
  ForObject(object, [&any](TweenRunner::Tween&) { any = true; });
  return any;
}

void TweenPackage::Pause(int id) {
  if (auto* t = Find(id)) t->paused = true;
}

void TweenPackage::Pause(const GameObject* object) {
  ForObject(object, [](TweenRunner::Tween& t) { t.paused = true; });
}

void TweenPackage::PauseAll() {
  ForAll([](TweenRunner::Tween& t) { t.paused = true; });
}

void TweenPackage::Resume(int id) {
  if (auto* t = Find(id)) t->paused = false;
}

void TweenPackage::Resume(const GameObject* object) {
  ForObject(object, [](TweenRunner::Tween& t) { t.paused = false; });
}

void TweenPackage::ResumeAll() {
  ForAll([](TweenRunner::Tween& t) { t.paused = false; });
}

// Ends the tween where it stands, without calling onComplete.
void TweenPackage::Cancel(int id) {
  TweenRunner* r = Runner();
  if (TweenRunner::Tween* t = r ? r->Find(id) : nullptr) {
    t->ended = true;
    r->Remove();
  }
}

void TweenPackage::Cancel(const GameObject* object) {
  // Flags all of them first and erases afterwards, since erasing inside the loop would free tweens
  // it has yet to visit.
  ForObject(object, [](TweenRunner::Tween& t) { t.ended = true; });
  if (TweenRunner* r = Runner()) r->Remove();
}

void TweenPackage::Cancel(const GameObject* object, bool callComplete) {
  std::vector<std::function<void()>> completions;
  ForObject(object, [&completions, callComplete](TweenRunner::Tween& t) {
    t.ended = true;
    // Copied because Remove may destroy the tween and its functions before they are called. They
    // run after the cancelling, so a completion can start a new tween on the same object without
    // losing it here.
    if (callComplete && t.onComplete) completions.push_back(t.onComplete);
  });
  if (TweenRunner* r = Runner()) r->Remove();
  for (const auto& complete : completions) {
    try {
      complete();
    } catch (const std::exception& e) {
      Debug::LogError(fmt::format("tween completion failed: {}", e.what()));
    }
  }
}

void TweenPackage::CancelAll() { KillAll(); }

int TweenPackage::KillAll() {
  TweenRunner* r = Runner();
  if (!r) return 0;
  // Counts calls, CancelAll included, even when no tween was running; KillAllCount reports this
  // number, while the return value is how many tweens were ended.
  ++r->killAllCalls;
  int count = 0;
  for (TweenRunner::Tween* t : r->Running()) {
    t->ended = true;
    ++count;
  }
  r->Remove();
  return count;
}

int TweenPackage::KillAllCount() {
  TweenRunner* r = Runner();
  return r ? r->killAllCalls : 0;
}

int TweenPackage::RunningCount() {
  TweenRunner* r = Runner();
  return r ? static_cast<int>(r->Running().size()) : 0;
}

}  // namespace engine
