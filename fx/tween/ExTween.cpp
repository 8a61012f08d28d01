/*
 * Turns a script's call into a stepped change of an object's value. A starter stores a start
 * value, a target and a duration in a tween object and passes it to CreateImplement, which wraps
 * it in a handle and lists that. Update later steps the listed handles: the tween adds the frame
 * time to _dt, works out the value afresh and writes it. A finished or cancelled handle is only
 * marked at first; a walk then unlists it, gives back or frees the tween, runs any callback left
 * and recycles the handle.
 */
#include "fx/tween/ExTween.h"

#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TweenMath.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace TweenEx {

using engine::GameObject;
using engine::TweenMath;
using engine::Vector2;
using engine::Vector3;

namespace {

engine::Ref<ExTween> s_instance;
uint32_t s_counter = 0;

}  // namespace

// With time 2, a dt of 0.5 gives 0.25 and a dt of 3 gives 1, so a late frame lands on the target
// and not past it. NaN is tested before the clamp because it compares false both ways and would
// pass through.
float StepFactor(float dt, float time) {
  if (time == 0.0f) return 1.0f;
  const float k = dt / time;
  if (std::isnan(k)) return 0.0f;
  return k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
}

// --- tween objects ---------------------------------------------------------------

bool TweenFuncPosObj::Excute(float dt) {
  _dt += dt;
  const float y = _startY + (_targetY - _startY) * StepFactor(_dt, _time);
  if (engine::CanvasGroup* group = _canvasGroup.Get(); group && _alphaResult) group->alpha = _alphaResult(y);
  if (engine::RectTransform* rt = _rectTransform.Get(); rt && _posResult) rt->SetAnchoredPosition(_posResult(y));
  return _dt >= _time;
}

// Recycle clears nothing, so the references are dropped here; _owner stays for the last line. A
// second call would put the object in the pool twice and let two tweens share it, which the handle
// prevents by nulling its _tween.
void TweenRtPosObj::Destroy() {
  _rectTransform = nullptr;
  _transform = nullptr;
  _spriteRenderer = nullptr;
  _graphic = nullptr;
  gameObject = nullptr;
  if (_owner) _owner->TweenRtPosPool.Recycle(this);
}

// Serves a paused handle, which takes no step but must still go once its object is gone; a running
// one is checked inside Step.
bool TweenRtPosObj::IsDestroy() const {
  if (!DrivesTransform()) return !gameObject;
  return LiveTransform() == nullptr;
}

bool TweenRtPosObj::Excute(float dt) {
  _dt += dt;
  Apply(DrivesTransform() ? LiveTransform() : nullptr);
  return _dt >= _time;
}

// The value comes from the start and the total time run, not from the last value, so uneven frames
// build up no error. A target that is gone is skipped.
void TweenRtPosObj::Apply(engine::Transform* tr) {
  switch (_moveType) {
    case MoveType::Anchored:
      if (engine::RectTransform* rt = _rectTransform.Get()) {
        const Vector3 v = TweenMath::Lerp(_startV3, _targetV3, _dt, _time);
        rt->SetAnchoredPosition(Vector2(v.x, v.y));
      }
      break;
    case MoveType::Position:
      if (engine::Transform* t = tr) t->SetPosition(TweenMath::Lerp(_startV3, _targetV3, _dt, _time));
      break;
    case MoveType::LocalPosition:
      if (engine::Transform* t = tr) {
        t->SetLocalPosition(TweenMath::Lerp(_startV3, _targetV3, _dt, _time));
      }
      break;
    case MoveType::LocalPositionLookAt:
      if (engine::Transform* t = tr) {
        // The facing is set before the move, so the object looks from its last position to a point
        // 0.01 further along the run. The last step has nothing ahead and leaves the facing alone.
        if (_dt < _time) {
          // The look-ahead point is in the parent's space; look-at takes a world point.
          Vector3 ahead = TweenMath::Lerp(_startV3, _targetV3, _dt + 0.01f, _time);
          if (const engine::Transform* parent = t->Parent()) ahead = parent->TransformPoint(ahead);
          t->LookAt(ahead);
        }
        t->SetLocalPosition(TweenMath::Lerp(_startV3, _targetV3, _dt, _time));
      }
      break;
    case MoveType::Scale:
      if (engine::Transform* t = tr) t->SetLocalScale(TweenMath::Lerp(_startV3, _targetV3, _dt, _time));
      break;
    case MoveType::Rotate:
      if (engine::Transform* t = tr) {
        t->SetEulerAngles(TweenMath::Lerp(_startV3, _targetV3, _dt, _time));
      }
      break;
    case MoveType::LocalRotate:
      if (engine::Transform* t = tr) {
        t->SetLocalEulerAngles(TweenMath::Lerp(_startV3, _targetV3, _dt, _time));
      }
      break;
    case MoveType::ImageColor:
      if (engine::Graphic* g = _graphic.Get()) g->SetColor(TweenMath::Lerp(_startColor, _targetColor, _dt, _time));
      break;
    case MoveType::SpriteRendererColor:
      if (engine::SpriteRenderer* r = _spriteRenderer.Get()) {
        r->SetColor(TweenMath::Lerp(_startColor, _targetColor, _dt, _time));
      }
      break;
    case MoveType::RectTransSizeDelta:
      if (engine::RectTransform* rt = _rectTransform.Get()) {
        const float k = StepFactor(_dt, _time);
        rt->SetSizeDelta(Vector2(_startV3.x + (_targetV3.x - _startV3.x) * k,
                                 _startV3.y + (_targetV3.y - _startV3.y) * k));
      }
      break;
    default: break;
  }
}

// PingPongInit calls this and then sets _dt to 0: a run from 2 to 5 is followed by one from 5 to
// 2. The other kinds keep the base's empty version, so PingPong acts on them as Loop does.
void TweenRtPosObj::DoPingPong() {
  if (_moveType == MoveType::ImageColor || _moveType == MoveType::SpriteRendererColor) {
    std::swap(_startColor, _targetColor);
  } else {
    std::swap(_startV3, _targetV3);
  }
}

bool TweenJumpObj::Excute(float dt) {
  _dt += dt;
  const double v = TweenMath::Lerp(_startVal, _targetVal, StepFactor(_dt, _time));
  // Truncated toward zero; values beyond the 64-bit range stop at its ends.
  int64_t n = 0;
  // The limit is 2 to the 63rd, one more than the largest int64_t. Casting a value outside the
  // range is undefined, so both ends are tested before the cast. NaN fails all three tests and
  // leaves n at 0.
  if (v >= 9.2233720368547758e18) {
    n = std::numeric_limits<int64_t>::max();
  } else if (v <= -9.2233720368547758e18) {
    n = std::numeric_limits<int64_t>::min();
  } else if (std::isfinite(v)) {
    n = static_cast<int64_t>(v);
  }
  if (engine::Text* text = _text.Get()) text->SetText(ExTween::GetJumpVal(std::to_string(n)));
  return _dt >= _time;
}

void TweenSliderObj::Destroy() {
  _slider = nullptr;
  _image = nullptr;
  gameObject = nullptr;
  if (_owner) _owner->TweenSliderPool.Recycle(this);
}

bool TweenSliderObj::Excute(float dt) {
  _dt += dt;
  const float v = _startVal + StepFactor(_dt, _time) * (_targetVal - _startVal);
  if (_moveType == MoveType::ImageFillAmount) {
    if (engine::Image* image = _image.Get()) image->SetFillAmount(v);
  } else if (_moveType == MoveType::SliderMove) {
    if (engine::Slider* slider = _slider.Get()) slider->SetValue(v);
  }
  return _dt >= _time;
}

bool TweenSliderDirectObj::Excute(float dt) {
  _dt += dt;
  if (engine::Slider* slider = _slider.Get()) {
    slider->SetValue(_startVal + StepFactor(_dt, _time) * (_curTargetVal - _startVal));
  }
  // The first leg has just been written at its end. The second starts from the opposite one, so a
  // rising ring jumps from 1 to 0; time beyond the first leg is not carried over.
  if (_dt >= _time && _twice) {
    // Through the end of the range: the second leg starts from the other end.
    _dt = 0.0f;
    _time = _remainTime;
    _remainTime = 0.0f;
    _curTargetVal = _targetVal;
    _startVal = _direct ? 0.0f : 1.0f;
    _twice = false;
    // With no time left there is no second leg: rising from 0.8 to 0, the first leg takes the
    // whole time and the run ends at 1, the same place on a ring.
    return _time <= 0.0f;
  }
  return _dt >= _time;
}

// --- handle ---------------------------------------------------------------------------

TweenInterface& TweenInterface::Init(uint32_t id, TweenObjectBase* tween, std::unique_ptr<TweenObjectBase> owned) {
  // Handles come from the pool uncleared, so what the last tween left is reset here, except the
  // store, which CreateImplement sets. The object is copied because the completion needs it after
  // the tween has been given back.
  _tween = tween;
  _owned = std::move(owned);
  m_id = id;
  m_gameObject = tween ? tween->gameObject.Get() : nullptr;
  _completeHandle = nullptr;
  m_pause = false;
  m_isDestroy = false;
  _loopMode = LoopMode::None;
  return *this;
}

TweenInterface& TweenInterface::SetLoopMode(LoopMode mode) {
  _loopMode = mode;
  return *this;
}

TweenInterface& TweenInterface::SetLoop(bool isLoop) {
  if (isLoop) _loopMode = LoopMode::Loop;
  return *this;
}

TweenInterface& TweenInterface::SetPingPong(bool isPingPong) {
  if (isPingPong) _loopMode = LoopMode::PingPong;
  return *this;
}

std::shared_ptr<TweenInterface> TweenInterface::Shared() const {
  // The link to the store is weak because the store owns the handle; a strong one would be a cycle
  // that never frees either. The result shares ownership of the store but points at this handle.
  std::shared_ptr<TweenStore> store = m_store.lock();
  if (!store) return nullptr;
  return std::shared_ptr<TweenInterface>(std::move(store), const_cast<TweenInterface*>(this));
}

TweenInterface& TweenInterface::SetOnComplete(OnCompleteDel del) {
  // A finished handle never calls back; it keeps nothing of the caller's.
  if (_tween) _completeHandle = std::move(del);
  return *this;
}

TweenInterface& TweenInterface::Pause() {
  m_pause = true;
  return *this;
}

TweenInterface& TweenInterface::Resume() {
  m_pause = false;
  return *this;
}

void TweenInterface::ExcuteHeld(float dt) {
  // A delegate called by the step may destroy the runner, which resets _owned; without this second
  // share the tween would be freed inside its own Excute.
  const std::shared_ptr<TweenObjectBase> keep = _owned;
  TweenObjectBase* const tween = _tween;
  Finish(tween->Advance(dt), tween);
}

// Leaves the list as it is, since a callback may call this in the middle of the walk. With the id
// at 0, a later Cancel, Pause or Resume by id no longer finds the handle.
void TweenInterface::SDCancel() {
  _completeHandle = nullptr;
  m_isDestroy = true;
  m_id = 0;
}

void TweenInterface::Destroy() {
  // The tween goes back first, while its runner surely lives: the callback
  // may destroy the runner (the walk keeps this handle's store readable) or
  // start tweens that take the tween from its pool again.
  OnCompleteDel call = m_gameObject ? std::move(_completeHandle) : nullptr;
  // A moved-from function is left in an unspecified state, and with the object gone nothing was
  // moved at all, so the member is emptied explicitly.
  _completeHandle = nullptr;
  if (_tween) _tween->Destroy();
  _tween = nullptr;
  _owned.reset();
  if (call) {
    // Read after the call through the handle: the callback may destroy the object.
    const engine::Ref<GameObject> target = m_gameObject;
    auto name = [&target] { return target ? target->Name() : std::string(); };
    // An exception let out of here would end the walk before the remaining handles are stepped and
    // this one is recycled, so it is logged and dropped.
    try {
      call();
    } catch (const std::exception& e) {
      engine::Logger::Write(engine::LogType::Exception,
                            fmt::format("ExTween completion on '{}': {}", name(), e.what()));
    } catch (...) {
      engine::Logger::Write(engine::LogType::Exception,
                            fmt::format("ExTween completion on '{}': unknown exception", name()));
    }
  }
  m_gameObject = nullptr;
}

// --- runner ---------------------------------------------------------------------------

ExTween* ExTween::Instance() {
  if (!s_instance) Init();
  return s_instance.Get();
}

void ExTween::Init() {
  if (s_instance) return;
  GameObject* go = GameObject::Create("~ExTween");
  if (!go) return;
  s_instance = go->AddComponent<ExTween>();
  s_counter = 0;
  engine::SceneManager::DontDestroyOnLoad(go);
}

uint32_t ExTween::Counter() {
  s_counter = NextId(s_counter);
  return s_counter;
}

// From 350 to 10 the distances are 340, 20 (to 370) and 700 (to -350), so the result is 370. A tie
// at half a turn goes to the shifted angle: from 0 to 180 gives -180. Only one turn each way is
// tried, so from 0 to 720 gives 360.
float ExTween::closestRot(float from, float to) {
  const float plus = to + 360.0f;
  const float minus = to - 360.0f;
  const float d = std::abs(to - from);
  const float dPlus = std::abs(plus - from);
  const float dMinus = std::abs(minus - from);
  if (d < dPlus && d < dMinus) return to;
  return dMinus < dPlus ? minus : plus;
}

std::string ExTween::GetJumpVal(const std::string& s) {
  // The sign stands in front; only the digits are grouped.
  const bool negative = !s.empty() && s[0] == '-';
  const std::string digits = negative ? s.substr(1) : s;
  std::string out;
  out.reserve(s.size() + s.size() / 3 + 1);
  if (negative) out.push_back('-');
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // For "1234" this holds at i = 1, where 3 digits remain, giving "1,234"; the i > 0 part keeps
    // "123" from starting with a comma. The text must be a whole number, as a decimal point would
    // count as a digit.
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

// The tween must have its object set before this call, as Init copies it. For a pooled kind owned
// is null; for the others it holds the same object as tween. Nothing is applied yet: the first
// value is written by a later walk.
TweenInterface* ExTween::CreateImplement(TweenObjectBase* tween, std::unique_ptr<TweenObjectBase> owned) {
  ExTween* runner = Instance();
  if (!runner) return nullptr;
  TweenInterface* handle = runner->ImplementPool.Create();
  handle->Init(Counter(), tween, std::move(owned));
  handle->m_store = runner->m_store;
  runner->_tweens.push_back(handle);
  return handle;
}

void ExTween::Reserve(size_t count) {
  _tweens.reserve(count);
  TweenRtPosPool.Reserve(count);
  TweenSliderPool.Reserve(count);
  ImplementPool.Reserve(count);
}

// Sets again what a former tween left in the pooled object, so a starter fills in only the values
// of its kind. A starter that gets one must pass it to CreateImplement, or it never returns to the
// pool.
TweenRtPosObj* ExTween::RtPos(GameObject* go, MoveType type, float time) {
  ExTween* runner = Instance();
  if (!runner || !go) return nullptr;
  TweenRtPosObj* t = runner->TweenRtPosPool.Create();
  t->_owner = runner;
  t->gameObject = go;
  t->_transform = go->transform();
  t->_rectTransform = dynamic_cast<engine::RectTransform*>(go->transform());
  t->_graphic = nullptr;
  t->_spriteRenderer = nullptr;
  t->_startV3 = Vector3::Zero();
  t->_targetV3 = Vector3::Zero();
  t->_startColor = engine::Color();
  t->_targetColor = engine::Color();
  t->_time = time;
  t->_moveType = type;
  t->_dt = 0.0f;
  return t;
}

namespace {

void Vec(TweenRtPosObj* t, const Vector3& start, const Vector3& target) {
  t->_startV3 = start;
  t->_targetV3 = target;
}

// Passes a null component on as a null object, which RtPos answers with null; the starters
// therefore test t before they touch the component.
GameObject* ObjectOf(const engine::Component* c) { return c ? c->gameObject() : nullptr; }

// Works on its own copy: (1, 2, 3) with axis 1 and value 9 gives (1, 9, 3). An axis other than 0
// or 1 means z.
Vector3 With(Vector3 v, int axis, float value) {
  (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
  return v;
}

Vector3 Closest(const Vector3& from, const Vector3& to) {
  return Vector3(ExTween::closestRot(from.x, to.x), ExTween::closestRot(from.y, to.y),
                 ExTween::closestRot(from.z, to.z));
}

}  // namespace

TweenInterface* ExTween::FuncMove(engine::RectTransform* rt, float targetY, float time, PositionDelegate posResult,
                                  AlphaDelegate alphaResult) {
  if (!rt || !Instance()) return nullptr;
  auto t = std::make_unique<TweenFuncPosObj>();
  t->gameObject = rt->gameObject();
  t->_rectTransform = rt;
  t->_canvasGroup = rt->gameObject()->GetComponent<engine::CanvasGroup>();
  t->_startY = rt->anchoredPosition().y;
  t->_targetY = targetY;
  t->_time = time;
  t->_posResult = std::move(posResult);
  t->_alphaResult = std::move(alphaResult);
  // Read out first because the order in which a call's arguments are set up is unspecified; a
  // get() beside the move could find t already empty.
  TweenObjectBase* raw = t.get();
  return CreateImplement(raw, std::move(t));
}

TweenInterface* ExTween::Move(GameObject* go, const Vector3& target, float time) {
  TweenRtPosObj* t = RtPos(go, MoveType::Position, time);
  if (t) Vec(t, go->transform()->Position(), target);
  return t ? CreateImplement(t, nullptr) : nullptr;
}

TweenInterface* ExTween::MoveLocal(GameObject* go, const Vector3& target, float time) {
  TweenRtPosObj* t = RtPos(go, MoveType::LocalPosition, time);
  if (t) Vec(t, go->transform()->LocalPosition(), target);
  return t ? CreateImplement(t, nullptr) : nullptr;
}

TweenInterface* ExTween::MoveLocalLookAt(GameObject* go, const Vector3& target, float time) {
  TweenRtPosObj* t = RtPos(go, MoveType::LocalPositionLookAt, time);
  if (t) Vec(t, go->transform()->LocalPosition(), target);
  return t ? CreateImplement(t, nullptr) : nullptr;
}

// Each step writes all three axes, with y and z held at their values from this call. An x tween
// and a y tween running together on one object therefore overwrite each other.
TweenInterface* ExTween::MoveLocalX(GameObject* go, float value, float time) {
  TweenRtPosObj* t = RtPos(go, MoveType::LocalPosition, time);
  if (t) Vec(t, go->transform()->LocalPosition(), With(go->transform()->LocalPosition(), 0, value));
  return t ? CreateImplement(t, nullptr) : nullptr;
}

TweenInterface* ExTween::MoveLocalY(GameObject* go, float value, float time) {
  TweenRtPosObj* t = RtPos(go, MoveType::LocalPosition, time);
  if (t) Vec(t, go->transform()->LocalPosition(), With(go->transform()->LocalPosition(), 1, value));
  return t ? CreateImplement(t, nullptr) : nullptr;
}

TweenInterface* ExTween::MoveLocalZ(GameObject* go, float value, float time) {
  TweenRtPosObj* t = RtPos(go, MoveType::LocalPosition, time);
  if (t) Vec(t, go->transform()->LocalPosition(), With(go->transform()->LocalPosition(), 2, value));
  return t ? CreateImplement(t, nullptr) : nullptr;
}

TweenInterface* ExTween::Move(engine::RectTransform* rt, const Vector2& target, float time) {
  TweenRtPosObj* t = RtPos(ObjectOf(rt), MoveType::Anchored, time);
  if (t) {
    const Vector2 a = rt->anchoredPosition();
    Vec(t, Vector3(a.x, a.y, 0.0f), Vector3(target.x, target.y, 0.0f));
  }
  return t ? CreateImplement(t, nullptr) : nullptr;
}

TweenInterface* ExTween::MoveX(engine::RectTransform* rt, float value, float time) {
  if (!rt) return nullptr;
  const Vector2 a = rt->anchoredPosition();
  return Move(rt, Vector2(value, a.y), time);
}

TweenInterface* ExTween::MoveY(engine::RectTransform* rt, float value, float time) {
  if (!rt) return nullptr;
  const Vector2 a = rt->anchoredPosition();
  return Move(rt, Vector2(a.x, value), time);
}

TweenInterface* ExTween::Scale(engine::Transform* transform, const Vector3& target, float time) {
  return Scale(ObjectOf(transform), target, time);
}

TweenInterface* ExTween::Scale(GameObject* go, const Vector3& target, float time) {
  TweenRtPosObj* t = RtPos(go, MoveType::Scale, time);
  if (t) Vec(t, go->transform()->LocalScale(), target);
  return t ? CreateImplement(t, nullptr) : nullptr;
}

TweenInterface* ExTween::Rotate(engine::Transform* transform, const Vector3& euler, float time) {
  return Rotate(ObjectOf(transform), euler, time);
}

// The angles are blended as plain numbers, so from 350 to 10 the object turns back through 340
// degrees, where RotateMinAngle goes forward through 20.
TweenInterface* ExTween::Rotate(GameObject* go, const Vector3& euler, float time) {
  TweenRtPosObj* t = RtPos(go, MoveType::Rotate, time);
  if (t) Vec(t, go->transform()->EulerAngles(), euler);
  return t ? CreateImplement(t, nullptr) : nullptr;
}

TweenInterface* ExTween::RotateMinAngle(GameObject* go, const Vector3& euler, float time) {
  TweenRtPosObj* t = RtPos(go, MoveType::Rotate, time);
  if (t) {
    const Vector3 start = go->transform()->EulerAngles();
    Vec(t, start, Closest(start, euler));
  }
  return t ? CreateImplement(t, nullptr) : nullptr;
}

TweenInterface* ExTween::RotateLocal(engine::Transform* transform, const Vector3& euler, float time) {
  return RotateLocal(ObjectOf(transform), euler, time);
}

TweenInterface* ExTween::RotateLocal(GameObject* go, const Vector3& euler, float time) {
  TweenRtPosObj* t = RtPos(go, MoveType::LocalRotate, time);
  if (t) Vec(t, go->transform()->LocalEulerAngles(), euler);
  return t ? CreateImplement(t, nullptr) : nullptr;
}

TweenInterface* ExTween::RotateLocalX(GameObject* go, float x, float time) {
  TweenRtPosObj* t = RtPos(go, MoveType::LocalRotate, time);
  if (t) {
    const Vector3 start = go->transform()->LocalEulerAngles();
    Vec(t, start, Vector3(x, start.y, 0.0f));
  }
  return t ? CreateImplement(t, nullptr) : nullptr;
}

TweenInterface* ExTween::RotateLocalY(GameObject* go, float y, float time) {
  TweenRtPosObj* t = RtPos(go, MoveType::LocalRotate, time);
  if (t) {
    const Vector3 start = go->transform()->LocalEulerAngles();
    Vec(t, start, Vector3(start.x, y, 0.0f));
  }
  return t ? CreateImplement(t, nullptr) : nullptr;
}

TweenInterface* ExTween::RotateLocalMinAngle(GameObject* go, const Vector3& euler, float time) {
  TweenRtPosObj* t = RtPos(go, MoveType::LocalRotate, time);
  if (t) {
    const Vector3 start = go->transform()->LocalEulerAngles();
    Vec(t, start, Closest(start, euler));
  }
  return t ? CreateImplement(t, nullptr) : nullptr;
}

// Goes through Color, so each step also writes red, green and blue as they were at this call, and
// a colour change made meanwhile is overwritten.
TweenInterface* ExTween::Alpha(engine::Graphic* graphic, float alpha, float time) {
  if (!graphic) return nullptr;
  engine::Color c = graphic->color();
  c.a = alpha;
  return Color(graphic, c, time);
}

TweenInterface* ExTween::Alpha(engine::SpriteRenderer* renderer, float alpha, float time) {
  if (!renderer) return nullptr;
  engine::Color c = renderer->color();
  c.a = alpha;
  return Color(renderer, c, time);
}

TweenInterface* ExTween::Color(engine::Graphic* graphic, const engine::Color& c, float time) {
  TweenRtPosObj* t = RtPos(ObjectOf(graphic), MoveType::ImageColor, time);
  if (t) {
    t->_graphic = graphic;
    t->_startColor = graphic->color();
    t->_targetColor = c;
  }
  return t ? CreateImplement(t, nullptr) : nullptr;
}

TweenInterface* ExTween::Color(engine::SpriteRenderer* renderer, const engine::Color& c, float time) {
  TweenRtPosObj* t = RtPos(ObjectOf(renderer), MoveType::SpriteRendererColor, time);
  if (t) {
    t->_spriteRenderer = renderer;
    t->_startColor = renderer->color();
    t->_targetColor = c;
  }
  return t ? CreateImplement(t, nullptr) : nullptr;
}

TweenInterface* ExTween::JumpVal(engine::Text* text, double startVal, double targetVal, float time) {
  if (!text || !Instance()) return nullptr;
  auto t = std::make_unique<TweenJumpObj>();
  t->gameObject = text->gameObject();
  t->_text = text;
  t->_startVal = startVal;
  t->_targetVal = targetVal;
  t->_time = time;
  TweenObjectBase* raw = t.get();
  return CreateImplement(raw, std::move(t));
}

namespace {

TweenSliderObj* SliderObj(ExTween* runner, GameObject* go, MoveType type, float start, float value, float time) {
  TweenSliderObj* t = runner->TweenSliderPool.Create();
  t->_owner = runner;
  t->gameObject = go;
  t->_slider = nullptr;
  t->_image = nullptr;
  t->_startVal = start;
  t->_targetVal = value;
  t->_time = time;
  t->_moveType = type;
  t->_dt = 0.0f;
  return t;
}

}  // namespace

TweenInterface* ExTween::SliderMove(engine::Slider* slider, float value, float time) {
  ExTween* runner = slider ? Instance() : nullptr;
  if (!runner) return nullptr;
  TweenSliderObj* t = SliderObj(runner, slider->gameObject(), MoveType::SliderMove, slider->value(), value, time);
  t->_slider = slider;
  return CreateImplement(t, nullptr);
}

// With direct true the value only rises, otherwise it only falls, wrapping when the target lies
// the other way; both values are taken to be in 0..1. Rising from 0.8 to 0.2 with time 2 covers
// 0.2 + 0.2, so the first leg goes to 1 in time 1 and the second from 0 to 0.2 in the rest.
TweenInterface* ExTween::SliderMoveDirect(engine::Slider* slider, float value, float time, bool direct) {
  if (!slider || !Instance()) return nullptr;
  auto t = std::make_unique<TweenSliderDirectObj>();
  t->gameObject = slider->gameObject();
  t->_slider = slider;
  const float s = slider->value();
  t->_startVal = s;
  t->_targetVal = value;
  t->_direct = direct;
  t->_twice = direct ? value < s : value > s;
  if (t->_twice) {
    // The first leg's share of the time is its share of the wrapped distance;
    // a wrapped distance of 0 gives it none.
    const float first = direct ? 1.0f - s : s;
    const float whole = direct ? value + 1.0f - s : s + 1.0f - value;
    t->_time = whole == 0.0f ? 0.0f : first / whole * time;
    t->_curTargetVal = direct ? 1.0f : 0.0f;
  } else {
    t->_time = time;
    t->_curTargetVal = value;
  }
  t->_remainTime = time - t->_time;
  TweenObjectBase* raw = t.get();
  return CreateImplement(raw, std::move(t));
}

TweenInterface* ExTween::ImageFillAmount(engine::Image* image, float value, float time) {
  ExTween* runner = image ? Instance() : nullptr;
  if (!runner) return nullptr;
  TweenSliderObj* t =
      SliderObj(runner, image->gameObject(), MoveType::ImageFillAmount, image->fillAmount(), value, time);
  t->_image = image;
  return CreateImplement(t, nullptr);
}

TweenInterface* ExTween::CreateSizeDelta(engine::RectTransform* rt, const Vector3& target, float time) {
  TweenRtPosObj* t = RtPos(ObjectOf(rt), MoveType::RectTransSizeDelta, time);
  if (t) {
    const Vector2 s = rt->sizeDelta();
    Vec(t, Vector3(s.x, s.y, 0.0f), Vector3(target.x, target.y, 0.0f));
  }
  return t ? CreateImplement(t, nullptr) : nullptr;
}

TweenInterface* ExTween::CreateSizeDeltaX(engine::RectTransform* rt, float x, float time) {
  if (!rt) return nullptr;
  return CreateSizeDelta(rt, Vector3(x, rt->sizeDelta().y, 0.0f), time);
}

TweenInterface* ExTween::CreateSizeDeltaY(engine::RectTransform* rt, float y, float time) {
  if (!rt) return nullptr;
  return CreateSizeDelta(rt, Vector3(rt->sizeDelta().x, y, 0.0f), time);
}

// Uses s_instance and not Instance, so cancelling never makes a runner. Cancelled handles still
// listed have id 0, which is why 0 is refused. The loop goes on after a match, as ids start over
// after the highest and two live handles may share one.
void ExTween::Cancel(uint32_t id) {
  if (id == 0) return;
  ExTween* runner = s_instance.Get();
  if (!runner) return;
  for (TweenInterface* h : runner->_tweens) {
    if (h->id() == id) h->SDCancel();
  }
}

void ExTween::Cancel(GameObject* go) {
  ExTween* runner = s_instance.Get();
  if (!runner || !go) return;
  for (TweenInterface* h : runner->_tweens) {
    if (h->gameObject() == go) h->SDCancel();
  }
}

void ExTween::Pause(uint32_t id) {
  ExTween* runner = s_instance.Get();
  if (!runner || id == 0) return;
  for (TweenInterface* h : runner->_tweens) {
    if (h->id() == id) h->Pause();
  }
}

void ExTween::Resume(uint32_t id) {
  ExTween* runner = s_instance.Get();
  if (!runner || id == 0) return;
  for (TweenInterface* h : runner->_tweens) {
    if (h->id() == id) h->Resume();
  }
}

void ExTween::Update() {
  // The walk goes from the newest handle to the oldest, so where two tweens write the same value
  // of one object, the older one's write comes last and stands.
  const float dt = engine::Time::DeltaTime();
  // A step or a completion may call a script that destroys this runner: the
  // store stays readable until the walk has let go of the handle in hand,
  // and the walk stops there.
  const std::shared_ptr<TweenStore> store = m_store;
  const engine::LifetimeWatch alive = m_lifetime.Watch();
  // Handles made during the walk (by callbacks) are past the start index.
  for (size_t i = _tweens.size(); i-- > 0;) {
    // The index is lowered in the loop test, so three handles are visited as 2, 1, 0. Erasing one
    // shifts only those already visited, so none is skipped.
    TweenInterface* h = _tweens[i];
    if (h->IsDestroy()) {
      // Unlisted before Destroy, because the callback may add handles or destroy the runner, whose
      // OnDestroy would otherwise end this handle a second time.
      _tweens.erase(_tweens.begin() + static_cast<std::ptrdiff_t>(i));
      h->Destroy();
      if (alive.Expired()) return;
      // Recycled only after the callback has returned: earlier, a tween started by the callback
      // could be given this handle while Destroy is still using it.
      ImplementPool.Recycle(h);
    } else {
      h->Excute(dt);
      if (alive.Expired()) return;
    }
  }
}

void ExTween::OnDestroy() {
  // No callback runs from here: every handle is cancelled before it goes.
  for (TweenInterface* h : _tweens) {
    // Cancelling comes first because Destroy would run a callback still in place. Destroy then
    // nulls _tween, which tells a step still in progress to leave the handle alone.
    h->SDCancel();
    h->Destroy();
  }
  _tweens.clear();
  // The handles scripts still hold (spare ones too) read as finished, id 0.
  ImplementPool.ForEachMade([](TweenInterface& h) { h.SDCancel(); });
  if (s_instance.Get() == this) s_instance = nullptr;
}

}  // namespace TweenEx
