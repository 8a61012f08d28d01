// The client's own small tween engine, driven from the scripts: ExTween's
// static calls start a tween on an object or UI element and hand back a
// TweenInterface handle (loop mode, completion callback, pause, cancel).
//
// One runner, a scene component on the hidden object "~ExTween" that
// survives scene loads, is made on first use and steps every live tween once
// per frame with the scaled frame time. It walks its list from the back, so
// handles made during the walk wait for the next frame; a handle that
// finished (completed, cancelled, or whose object is gone) is removed at the
// runner's next update, which is when its completion callback runs (never
// after a cancel, never for a destroyed object). Handles and the two common
// tween kinds come from pools, so a warm runner starts and ends tweens
// without allocating. Ids run 1 .. 4294967294 and then from 1 again; a
// runner made after the last one was destroyed counts from 0 again.
//
// The pools sit in a store the runner shares: a walk in progress keeps it
// while a step or a completion runs (either may call a script that destroys
// the runner; the walk then stops), and the scripts' handles keep it while
// they hold one (TweenInterface::Shared). A destroyed runner ends every
// handle of its store: they read as finished with id 0, and calls on them
// change nothing that runs. A raw handle pointer is valid while its runner
// lives.
//
// Index: enumerations and delegates; TweenObjectBase and the five kinds;
// TweenObjectPool; TweenStore; TweenInterface; ExTween.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Object.h"
#include "engine/ObjectTableEpoch.h"
#include "engine/Transform.h"
#include "engine/TweenMath.h"
#include "engine/Vector.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace engine

namespace TweenEx {

enum class LoopMode : int32_t { None = 0, Loop = 1, PingPong = 2 };

enum class MoveType : int32_t {
  Anchored = 0,
  Position = 1,
  LocalPosition = 2,
  LocalPositionLookAt = 3,
  Scale = 4,
  Rotate = 5,
  LocalRotate = 6,
  ImageColor = 7,
  RectTransSizeDelta = 8,
  SpriteRendererColor = 9,
  SliderMove = 10,
  SubtendSliderMove = 11,  // no tween uses it
  ImageFillAmount = 12,
};

// The blend factor of a step: dt / time clamped to 0..1, and 1 for a tween
// of no duration (where 0 / 0 would write NaN).
float StepFactor(float dt, float time);

// --- tween objects -------------------------------------------------------------

class TweenObjectBase {
 public:
  // What a runner's step found: the driven object gone (nothing applied),
  // the run going on, or the run complete.
  enum class StepResult : uint8_t { Gone, Running, Done };

  TweenObjectBase() = default;
  virtual ~TweenObjectBase() = default;

  // True once the driven object is gone.
  virtual bool IsDestroy() const { return !gameObject; }
  // Called once when its handle is removed; pooled kinds go back to their pool.
  virtual void Destroy() {}
  // Advances by dt and applies the value; true when the run is complete.
  virtual bool Excute(float dt) = 0;
  virtual void DoPingPong() {}
  // The runner's step: IsDestroy, then Excute when the object is there.
  virtual StepResult Advance(float dt) {
    if (IsDestroy()) return StepResult::Gone;
    return Excute(dt) ? StepResult::Done : StepResult::Running;
  }

  void LoopInit() { _dt = 0.0f; }
  void PingPongInit() {
    DoPingPong();
    _dt = 0.0f;
  }

  // The pooled transform kind, which the runner steps without a virtual call.
  bool IsRtPos() const { return m_rtPos; }

  engine::Ref<engine::GameObject> gameObject;
  float _dt = 0.0f;

 protected:
  struct RtPosKind {};
  explicit TweenObjectBase(RtPosKind) : m_rtPos(true) {}

 private:
  bool m_rtPos = false;
};

class ExTween;

using PositionDelegate = std::function<engine::Vector2(float)>;
using AlphaDelegate = std::function<float(float)>;

// An anchored y handed through two callbacks (made new for each tween).
class TweenFuncPosObj : public TweenObjectBase {
 public:
  bool Excute(float dt) override;

  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::CanvasGroup> _canvasGroup;  // may be missing: then only the position is set
  float _startY = 0.0f;
  float _targetY = 0.0f;
  float _time = 0.0f;
  PositionDelegate _posResult;
  AlphaDelegate _alphaResult;
};

// Positions, scales, turns, sizes and colours (pooled).
class TweenRtPosObj final : public TweenObjectBase {
 public:
  TweenRtPosObj() : TweenObjectBase(RtPosKind{}) {}

  // The transform kinds check their transform (it lives exactly as long as
  // its object, or until the object's transform is replaced).
  bool IsDestroy() const override;
  void Destroy() override;
  bool Excute(float dt) override;
  void DoPingPong() override;
  StepResult Advance(float dt) override { return Step(dt); }
  // Advance without the virtual call; the local position inline.
  StepResult Step(float dt);

  // What every step reads comes first, up to the start and target.
  float _time = 0.0f;
  MoveType _moveType = MoveType::Position;
  engine::Ref<engine::Transform> _transform;

 private:
  // The transform as last resolved, for the reference and the table's
  // destroy epoch it was resolved under: until either changes it needs no
  // look-up, so a frame in which nothing was destroyed resolves nothing.
  mutable engine::Transform* m_live = nullptr;
  mutable uint64_t m_liveAt = ~uint64_t{0};
  mutable uint64_t m_liveFor = 0;

 public:
  engine::Vector3 _startV3;
  engine::Vector3 _targetV3;
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  engine::Ref<engine::Graphic> _graphic;
  engine::Color _startColor;
  engine::Color _targetColor;

  ExTween* _owner = nullptr;

 private:
  bool DrivesTransform() const {
    // Position .. LocalRotate.
    return static_cast<uint32_t>(_moveType) - 1u < 6u;
  }
  static uint64_t Key(engine::ObjectId id) { return (uint64_t{id.generation} << 32) | id.index; }
  engine::Transform* LiveTransform() const {
    const uint64_t at = engine::ObjectTableEpoch::Current();
    const uint64_t key = Key(_transform.Id());
    if (m_liveAt != at || m_liveFor != key) {
      m_live = _transform.Get();
      m_liveAt = at;
      m_liveFor = key;
    }
    return m_live;
  }
  // The value of the kind at _dt onto its target.
  void Apply(engine::Transform* tr);
};

// A number rolled in a text, with thousands separators (made new).
class TweenJumpObj : public TweenObjectBase {
 public:
  bool Excute(float dt) override;

  engine::Ref<engine::Text> _text;
  double _startVal = 0.0;
  double _targetVal = 0.0;
  float _time = 0.0f;
};

// A slider's value or an image's fill (pooled).
class TweenSliderObj : public TweenObjectBase {
 public:
  void Destroy() override;
  bool Excute(float dt) override;

  engine::Ref<engine::Slider> _slider;
  engine::Ref<engine::Image> _image;
  float _startVal = 0.0f;
  float _targetVal = 0.0f;
  float _time = 0.0f;
  MoveType _moveType = MoveType::SliderMove;

  ExTween* _owner = nullptr;
};

// A wrapping slider (a progress ring) moved one way, in up to two legs
// through the end of its range (made new).
class TweenSliderDirectObj : public TweenObjectBase {
 public:
  bool Excute(float dt) override;

  engine::Ref<engine::Slider> _slider;
  float _startVal = 0.0f;
  float _targetVal = 0.0f;
  float _time = 0.0f;
  float _remainTime = 0.0f;
  float _curTargetVal = 0.0f;
  bool _direct = true;
  bool _twice = false;
};

// Spare objects of one kind. The pool owns every object it ever made (in
// blocks, so that objects made one after another sit side by side); Create
// hands out the last spare one (or a new one), Recycle takes it back without
// any check or clearing.
template <typename T>
class TweenObjectPool {
 public:
  T* Create() {
    if (pool.empty()) return Make();
    T* t = pool.back();
    pool.pop_back();
    return t;
  }
  void Recycle(T* obj) { pool.push_back(obj); }
  // Makes `count` objects spare at once, so that that many can be handed out
  // and taken back without allocating.
  void Reserve(size_t count) {
    pool.reserve(count);
    const size_t first = pool.size();
    while (pool.size() < count) pool.push_back(Make());
    // Handed out from the back: the first made goes first.
    std::reverse(pool.begin() + static_cast<std::ptrdiff_t>(first), pool.end());
  }
  size_t MadeCount() const { return m_made; }
  // Every object made so far, spare or handed out.
  template <typename Fn>
  void ForEachMade(Fn&& fn) {
    for (size_t i = 0; i < m_made; ++i) fn(m_blocks[i / kBlock][i % kBlock]);
  }

  std::vector<T*> pool;

 private:
  static constexpr size_t kBlock = 64;
  T* Make() {
    if (m_made % kBlock == 0) m_blocks.push_back(std::make_unique<T[]>(kBlock));
    return &m_blocks.back()[m_made++ % kBlock];
  }

  std::vector<std::unique_ptr<T[]>> m_blocks;
  size_t m_made = 0;
};

struct TweenStore;

// --- handle ---------------------------------------------------------------------------

class TweenInterface {
 public:
  using OnCompleteDel = std::function<void()>;

  TweenInterface& Init(uint32_t id, TweenObjectBase* tween, std::unique_ptr<TweenObjectBase> owned);

  uint32_t id() const { return m_id; }
  bool IsDestroy() const { return m_isDestroy; }
  engine::GameObject* gameObject() const { return m_gameObject.Get(); }
  LoopMode loopMode() const { return _loopMode; }
  bool IsPaused() const { return m_pause; }
  TweenObjectBase* tween() const { return _tween; }
  // This handle, keeping its runner's store readable (what the scripts hold);
  // null for a handle no runner handed out.
  std::shared_ptr<TweenInterface> Shared() const;

  TweenInterface& SetLoopMode(LoopMode mode);
  // True sets Loop; false changes nothing.
  TweenInterface& SetLoop(bool isLoop);
  // True sets PingPong; false changes nothing.
  TweenInterface& SetPingPong(bool isPingPong);
  // Ignored once the handle has finished (its tween was removed).
  TweenInterface& SetOnComplete(OnCompleteDel del);
  TweenInterface& Pause();
  TweenInterface& Resume();
  // Drops the callback, marks the handle for removal and clears its id.
  void SDCancel();

  // The runner's per-frame step and its removal of a finished handle. Both
  // may call a script (a step's delegate or listener, the completion) that
  // ends this handle or destroys the runner meanwhile.
  void Excute(float dt);
  void Destroy();

 private:
  friend class ExTween;

  // The step of a kind made for this handle, which it keeps meanwhile.
  void ExcuteHeld(float dt);
  // What a step's result does to the handle.
  void Finish(TweenObjectBase::StepResult result, TweenObjectBase* stepped);

  // What the runner's walk reads comes first.
  TweenObjectBase* _tween = nullptr;
  bool m_isDestroy = false;
  bool m_pause = false;
  LoopMode _loopMode = LoopMode::None;
  uint32_t m_id = 0;
  engine::Ref<engine::GameObject> m_gameObject;
  // The kinds made new for each tween (shared: handles cross to Lua by reference).
  std::shared_ptr<TweenObjectBase> _owned;
  OnCompleteDel _completeHandle;
  std::weak_ptr<TweenStore> m_store;  // the store it sits in
};

// The pools of one runner, shared with the walk in progress and with the
// handles the scripts hold.
struct TweenStore {
  TweenObjectPool<TweenRtPosObj> rtPos;
  TweenObjectPool<TweenSliderObj> slider;
  TweenObjectPool<TweenInterface> handles;
};

// Inline: the runner's walk calls it for every live tween each frame.
inline TweenObjectBase::StepResult TweenRtPosObj::Step(float dt) {
  engine::Transform* tr = nullptr;
  if (DrivesTransform()) {
    tr = LiveTransform();
    if (!tr) return StepResult::Gone;
  } else if (!gameObject) {
    return StepResult::Gone;
  }
  _dt += dt;
  if (_moveType == MoveType::LocalPosition) {
    tr->SetLocalPosition(engine::TweenMath::Lerp(_startV3, _targetV3, _dt, _time));
  } else {
    Apply(tr);
  }
  return _dt >= _time ? StepResult::Done : StepResult::Running;
}

inline void TweenInterface::Excute(float dt) {
  TweenObjectBase* const tween = _tween;
  if (!tween) {
    m_isDestroy = true;
    return;
  }
  if (m_pause) {
    if (tween->IsDestroy()) m_isDestroy = true;
    return;
  }
  // A kind made for this handle has to stay alive through its own step; the
  // pooled kinds live in the store the walk holds.
  if (_owned) {
    ExcuteHeld(dt);
    return;
  }
  Finish(tween->IsRtPos() ? static_cast<TweenRtPosObj*>(tween)->Step(dt) : tween->Advance(dt), tween);
}

inline void TweenInterface::Finish(TweenObjectBase::StepResult result, TweenObjectBase* stepped) {
  using StepResult = TweenObjectBase::StepResult;
  if (result == StepResult::Gone) {
    m_isDestroy = true;
    return;
  }
  // A handle removed meanwhile (its runner destroyed) is left as it is.
  if (result == StepResult::Running || _tween != stepped) return;
  switch (_loopMode) {
    case LoopMode::PingPong: _tween->PingPongInit(); break;
    case LoopMode::Loop: _tween->LoopInit(); break;
    case LoopMode::None: m_isDestroy = true; break;
  }
}

// --- runner ---------------------------------------------------------------------------

class ExTween : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ExTween"; }

  // The runner, made first when there is none (or it was destroyed); null
  // without an engine.
  static ExTween* Instance();
  static void Init();

  // The id after `last`: 1 .. 4294967294, never 0 or 4294967295.
  static uint32_t NextId(uint32_t last) { return last >= 4294967294u ? 1u : last + 1u; }
  // Of to, to + 360 and to - 360, the one nearest to from.
  static float closestRot(float from, float to);
  // The decimal text with its digits grouped by three ("-1,234").
  static std::string GetJumpVal(const std::string& s);

  static TweenInterface* FuncMove(engine::RectTransform* rt, float targetY, float time, PositionDelegate posResult,
                                  AlphaDelegate alphaResult);
  static TweenInterface* Move(engine::GameObject* go, const engine::Vector3& target, float time);
  static TweenInterface* MoveLocal(engine::GameObject* go, const engine::Vector3& target, float time);
  static TweenInterface* MoveLocalLookAt(engine::GameObject* go, const engine::Vector3& target, float time);
  static TweenInterface* MoveLocalX(engine::GameObject* go, float value, float time);
  static TweenInterface* MoveLocalY(engine::GameObject* go, float value, float time);
  static TweenInterface* MoveLocalZ(engine::GameObject* go, float value, float time);
  static TweenInterface* Move(engine::RectTransform* rt, const engine::Vector2& target, float time);
  static TweenInterface* MoveX(engine::RectTransform* rt, float value, float time);
  static TweenInterface* MoveY(engine::RectTransform* rt, float value, float time);
  static TweenInterface* Scale(engine::Transform* transform, const engine::Vector3& target, float time);
  static TweenInterface* Scale(engine::GameObject* go, const engine::Vector3& target, float time);
  static TweenInterface* Rotate(engine::Transform* transform, const engine::Vector3& euler, float time);
  static TweenInterface* Rotate(engine::GameObject* go, const engine::Vector3& euler, float time);
  static TweenInterface* RotateMinAngle(engine::GameObject* go, const engine::Vector3& euler, float time);
  static TweenInterface* RotateLocal(engine::Transform* transform, const engine::Vector3& euler, float time);
  static TweenInterface* RotateLocal(engine::GameObject* go, const engine::Vector3& euler, float time);
  static TweenInterface* RotateLocalX(engine::GameObject* go, float x, float time);
  static TweenInterface* RotateLocalY(engine::GameObject* go, float y, float time);
  static TweenInterface* RotateLocalMinAngle(engine::GameObject* go, const engine::Vector3& euler, float time);
  static TweenInterface* Alpha(engine::Graphic* graphic, float alpha, float time);
  static TweenInterface* Alpha(engine::SpriteRenderer* renderer, float alpha, float time);
  static TweenInterface* Color(engine::Graphic* graphic, const engine::Color& c, float time);
  static TweenInterface* Color(engine::SpriteRenderer* renderer, const engine::Color& c, float time);
  static TweenInterface* JumpVal(engine::Text* text, double startVal, double targetVal, float time);
  static TweenInterface* SliderMove(engine::Slider* slider, float value, float time);
  static TweenInterface* SliderMoveDirect(engine::Slider* slider, float value, float time, bool direct);
  static TweenInterface* ImageFillAmount(engine::Image* image, float value, float time);
  static TweenInterface* CreateSizeDelta(engine::RectTransform* rt, const engine::Vector3& target, float time);
  static TweenInterface* CreateSizeDeltaX(engine::RectTransform* rt, float x, float time);
  static TweenInterface* CreateSizeDeltaY(engine::RectTransform* rt, float y, float time);

  // Every live handle of that id (nothing for 0) or of that object.
  static void Cancel(uint32_t id);
  static void Cancel(engine::GameObject* go);
  static void Pause(uint32_t id);
  static void Resume(uint32_t id);

  // The live handles, in creation order.
  const std::vector<TweenInterface*>& tweens() const { return _tweens; }
  // Room for `count` live tweens of the pooled kinds without allocating.
  void Reserve(size_t count);

 private:
  std::shared_ptr<TweenStore> m_store = std::make_shared<TweenStore>();

 public:
  TweenObjectPool<TweenRtPosObj>& TweenRtPosPool = m_store->rtPos;
  TweenObjectPool<TweenSliderObj>& TweenSliderPool = m_store->slider;
  TweenObjectPool<TweenInterface>& ImplementPool = m_store->handles;

  void Update() override;
  void OnDestroy() override;

 private:
  static uint32_t Counter();
  static TweenInterface* CreateImplement(TweenObjectBase* tween, std::unique_ptr<TweenObjectBase> owned);
  static TweenRtPosObj* RtPos(engine::GameObject* go, MoveType type, float time);

  std::vector<TweenInterface*> _tweens;
  engine::Lifetime m_lifetime;  // a walk stops once a script has destroyed the runner
};

}  // namespace TweenEx
