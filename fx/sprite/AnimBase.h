// AnimBase: what every sprite-frame animation object shares: time, speed,
// position (own, or under a parent transform), scale, colour, visibility and
// layer (raising their callbacks on change only), the play callbacks and the
// batch slot that draws it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class RenderData;

// (animation name, progress): 0 at a start, 1 at an end, time / length otherwise.
using PlayEvent = std::function<void(const std::string&, float)>;

class AnimBase {
 public:
  virtual ~AnimBase() = default;

  virtual void Init(const std::string& key) = 0;
  virtual void SetDefaultAnimation(const std::string& anim) = 0;
  virtual void Play(const std::string& animName, bool loop) = 0;
  virtual void Stop() = 0;
  virtual void Resume() = 0;
  virtual void Update(float dt) = 0;
  virtual void ReplaceData(AnimBase& anim) = 0;
  virtual float GetAnimLength(const std::string& anim) = 0;
  virtual void SetPosition(float x, float y, float z);
  virtual void SetScale(float value);
  virtual void SetScale(float x, float y, float z);

  void SetOnPlay(PlayEvent e) { OnPlay = std::move(e); }
  void SetOnStop(PlayEvent e) { OnStop = std::move(e); }
  void SetPlayStart(PlayEvent e) { OnPlayStart = std::move(e); }
  void SetPlayEnd(PlayEvent e) { OnPlayEnd = std::move(e); }
  void SetPlayUpdate(PlayEvent e) { OnPlayUpdate = std::move(e); }

  // Called by the batch that draws the sprite; (null, -1) when it leaves.
  void SetRenderData(RenderData* data, int index) {
    _renderData = data;
    _renderIndex = index;
  }
  RenderData* renderData() const { return _renderData; }
  int RenderIndex() const { return _renderIndex; }

  // A speed above 0 becomes the play speed (times the speed factor when one
  // above 0 is set); others are ignored.
  void SetSpeed(float speed);
  // A factor drawn from [min, max], applied on top of the current speed.
  void RandomSpeed(float min, float max);
  void Move(float x, float y, float z);
  void SetParent(engine::Transform* parent);
  void SetVisible(bool isVisible);
  void SetAlpha(float alpha);
  void SetColor(const engine::Color& color);
  void SetColor(float r, float g, float b);
  void SetLayer(int layer);

  const std::string& AnimName() const { return m_animName; }
  bool isColorDirty() const { return m_isColorDirty; }
  void SetColorDirty(bool dirty) { m_isColorDirty = dirty; }

  // Cold members first. From the emptiness word of OnPlayUpdate on, three
  // cache lines hold what every frame's update and draw and a frame change
  // read, with the derived sprite's own such members; the line before holds
  // the emptiness words of OnPlayStart and OnPlayEnd, read at an
  // animation's end. The aligned block below pins those places (the
  // callables' storage, which only a call reads, fills the gaps).
  std::string m_animNameDefault;
  std::string m_animName;
  engine::Ref<engine::Transform> m_parent;
  std::function<void(bool)> onChangeVisible;
  std::function<void(int)> onChangeLayer;
  PlayEvent OnStop;
  alignas(64) PlayEvent OnPlay;
  float m_SpeedFactor = 0.0f;
  int m_Layer = 0;

 protected:
  bool m_isColorDirty = true;

 public:
  PlayEvent OnPlayStart, OnPlayEnd;
  PlayEvent OnPlayUpdate;

 protected:
  RenderData* _renderData = nullptr;
  int _renderIndex = -1;

 public:
  float m_animTime = 0.0f;
  float m_PlaySpeed = 1.0f;
  float PlayTime = 0.0f;
  engine::Vector3 m_position;
  engine::Vector3 Position;
  engine::Vector3 Scale{1.0f, 1.0f, 1.0f};
  engine::Color m_Color = engine::Color::White();
  // Read when the frame changes.
  engine::Vector3 m_Scale{1.0f, 1.0f, 1.0f};
  // Last, so that the sprite's own first members share their padding.
  bool isPlaying = false;
  bool isMirror = false;
  bool isLoop = false;
  bool hasParent = false;
  bool IsVisible = true;
};

}  // namespace Lumora::GameFramework
