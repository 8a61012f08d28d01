#include "engine/TweenPackage.h"

#include <algorithm>
#include <exception>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/TweenMath.h"
#include "engine/TweenRunner.h"

namespace engine {
namespace {

TweenRunner* Runner() {
  Engine* e = Engine::Current();
  return e ? e->Tweens() : nullptr;
}

TweenRunner::Tween* Find(int id) {
  TweenRunner* r = Runner();
  return r ? r->Find(id) : nullptr;
}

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
  t->id = m_nextId++;
  t->kind = kind;
  t->object = object;
  t->owned = object != nullptr;
  t->time = time;
  Begin(*t);
  m_tweens.push_back(std::move(t));
  return *m_tweens.back();
}

TweenRunner::Tween* TweenRunner::Find(int id) {
  auto it = std::lower_bound(m_tweens.begin(), m_tweens.end(), id,
                             [](const std::unique_ptr<Tween>& t, int value) { return t->id < value; });
  if (it == m_tweens.end() || (*it)->id != id || (*it)->ended) return nullptr;
  return it->get();
}

std::vector<TweenRunner::Tween*> TweenRunner::Running() {
  std::vector<Tween*> out;
  for (const auto& t : m_tweens) {
    if (!t->ended) out.push_back(t.get());
  }
  return out;
}

void TweenRunner::Begin(Tween& t) {
  t.started = true;
  GameObject* go = t.object.Get();
  if (!go) return;
  const Transform* tr = go->transform();
  switch (t.kind) {
    case Kind::Scale: t.from = tr->LocalScale(); break;
    case Kind::Move: t.from = tr->Position(); break;
    case Kind::MoveLocal: t.from = tr->LocalPosition(); break;
    case Kind::RotateAround: t.startRotation = tr->LocalRotation(); break;
    case Kind::RotateTo: t.from = tr->EulerAngles(); break;
    case Kind::Float:
    case Kind::Vector: break;
  }
}

void TweenRunner::Apply(Tween& t, float eased) {
  GameObject* go = t.object.Get();
  Transform* tr = go ? go->transform() : nullptr;
  const Vector3 v = t.from + (t.to - t.from) * eased;
  switch (t.kind) {
    case Kind::Scale:
      if (tr) tr->SetLocalScale(v);
      break;
    case Kind::Move:
      if (tr) tr->SetPosition(v);
      break;
    case Kind::MoveLocal:
      if (tr) tr->SetLocalPosition(v);
      break;
    case Kind::RotateAround:
      if (tr) tr->SetLocalRotation(t.startRotation * Quaternion::AngleAxis(t.degrees * eased, t.axis));
      break;
    case Kind::RotateTo:
      if (tr) tr->SetEulerAngles(v);
      break;
    case Kind::Float:
    case Kind::Vector: break;
  }
}

void TweenRunner::Callback(const Tween& t, const char* what, const std::function<void()>& call) {
  const GameObject* go = t.object.Get();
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
  // only grows while stepping, so indices and pointers stay valid.
  const size_t count = m_tweens.size();
  m_stepping = true;
  for (size_t i = 0; i < count; ++i) {
    Tween* t = m_tweens[i].get();
    if (t->ended || t->paused) continue;
    if (t->owned && !t->object) {
      t->ended = true;  // its object is gone: no callback
      continue;
    }
    double step = t->ignoreTimeScale ? unscaledDt : dt;
    if (!t->started) {
      t->delay -= step;
      if (t->delay > 0.0) continue;
      step = -t->delay;
      t->delay = 0.0;
      Begin(*t);
    }
    t->elapsed += step;
    // A sum of float frame times may fall a hair short of the duration.
    const bool legDone = t->time <= 0.0 || t->elapsed >= t->time - 1e-6;
    const float ratio = legDone ? 1.0f : static_cast<float>(t->elapsed / t->time);
    const float progress = t->backwards ? 1.0f - ratio : ratio;
    const float eased =
        TweenMath::EvaluateEase(t->ease, progress, t->overshoot, t->period, t->curve ? &*t->curve : nullptr);
    Apply(*t, eased);
    if (t->kind == Kind::Float) {
      const float value = t->fromValue + (t->toValue - t->fromValue) * eased;
      if (t->onUpdate) Callback(*t, "update", [&] { t->onUpdate(value); });
    } else {
      if (t->onUpdate) Callback(*t, "update", [&] { t->onUpdate(eased); });
      if (t->onUpdateVector && !t->ended && t->kind != Kind::RotateAround) {
        const Vector3 value = t->from + (t->to - t->from) * eased;
        Callback(*t, "update", [&] { t->onUpdateVector(value); });
      }
    }
    if (t->ended || !legDone) continue;  // cancelled by its callback, or still under way
    if (t->legsLeft > 0) --t->legsLeft;
    if (t->loop == Loop::Once || t->legsLeft == 0) {
      t->ended = true;
      if (t->onComplete) Callback(*t, "completion", t->onComplete);
      continue;
    }
    t->elapsed = t->time > 0.0 ? std::max(0.0, t->elapsed - t->time) : 0.0;
    if (t->loop == Loop::PingPong) t->backwards = !t->backwards;
  }
  m_stepping = false;
  Remove();
}

void TweenRunner::Remove() {
  if (m_stepping) return;  // the step removes them when it ends
  std::erase_if(m_tweens, [](const std::unique_ptr<Tween>& t) { return !t || t->ended; });
}

// --- handles ----------------------------------------------------------------------

bool TweenHandle::IsRunning() const { return Find(m_id) != nullptr; }

bool TweenHandle::IsPaused() const {
  const TweenRunner::Tween* t = Find(m_id);
  return t && t->paused;
}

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

TweenHandle& TweenHandle::SetDelay(float seconds) {
  auto* t = Find(m_id);
  if (t && seconds > 0.0f && t->elapsed == 0.0) {
    t->delay = seconds;
    t->started = false;
  }
  return *this;
}

TweenHandle& TweenHandle::SetLoopPingPong(int legs) {
  if (auto* t = Find(m_id)) {
    t->loop = TweenRunner::Loop::PingPong;
    t->legsLeft = legs > 0 ? legs : -1;
  }
  return *this;
}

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

TweenHandle TweenPackage::Rotate(GameObject* object, const Vector3& toEuler, float time) {
  TweenHandle h = Make(TweenRunner::Kind::RotateTo, object, time, true);
  if (auto* t = Find(h.id())) t->to = toEuler;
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

TweenHandle TweenPackage::DelayedCall(float seconds, std::function<void()> onComplete) {
  TweenHandle h = Value(nullptr, 0.0f, 1.0f, seconds);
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

void TweenPackage::Cancel(int id) {
  TweenRunner* r = Runner();
  if (TweenRunner::Tween* t = r ? r->Find(id) : nullptr) {
    t->ended = true;
    r->Remove();
  }
}

void TweenPackage::Cancel(const GameObject* object) {
  ForObject(object, [](TweenRunner::Tween& t) { t.ended = true; });
  if (TweenRunner* r = Runner()) r->Remove();
}

void TweenPackage::CancelAll() { KillAll(); }

int TweenPackage::KillAll() {
  TweenRunner* r = Runner();
  if (!r) return 0;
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
