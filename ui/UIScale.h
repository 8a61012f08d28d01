// UI that grows and shrinks with the camera's distance. A camera rig (its
// first child carries the camera) computes factor = (rig local z + child
// local z) / InitHeight; an element's local scale is (factor + ratio) x its
// base scale, redone only when the factor moved by Min (0.01) or more, so a
// slow zoom accumulates until it counts.
//   UIScaleManager  keeps a list of registered rectangles (the facade's road)
//   UIScaleCamera   the same factor for UIScale components that read it
// Their statics are separate. UISizeLimit sizes a panel to its widest text
// or layout group within limits. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Vector.h"

namespace engine {
class GameObject;
class LayoutGroup;
class RectTransform;
class Transform;
}  // namespace engine

namespace Lumora::GameFramework {

class TextEx;

// The rig's zoom height over initHeight.
float UIScaleFactor(const engine::Transform& rig, const engine::Transform& cameraChild, float initHeight);

class UIScaleManager : public engine::Behaviour {
 public:
  static constexpr float Min = 0.01f;

  struct UIScaleItem {
    int64_t Id = 0;
    engine::Ref<engine::RectTransform> m_tran;
    engine::Ref<engine::GameObject> gameObject;
    engine::Vector3 m_scale;
    float ratio = 0.0f;
  };

  std::string TypeName() const override { return "UIScaleManager"; }
  void Transfer(engine::Serializer& s) override;

  // The manager that woke last; null before any did. Never created on demand.
  static UIScaleManager* Instance() { return _instance.Get(); }

  // 0 when rect is absent; else the rectangle's instance id, the item scaled
  // at once and appended.
  int64_t AddItem(engine::RectTransform* rect, const engine::Vector3& baseScale, float ratio);
  // The last item with that id; false when none.
  bool RemoveItem(int64_t id);
  // Every item with that id.
  void SetScale(int64_t id, float x, float y, float z);

  float InitHeight = 1.0f;
  int Count = 0;
  static inline bool ScaleChange = false;
  static inline float Scale = 0.0f;
  static void ResetStatics();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ScaleItem(const UIScaleItem& item) const;

  static inline engine::Ref<UIScaleManager> _instance;
  engine::Ref<engine::Transform> m_tran;
  engine::Ref<engine::Transform> camera_tran;
  std::vector<UIScaleItem> _items;
};

class UIScaleCamera : public engine::Behaviour {
 public:
  static constexpr float Min = 0.01f;
  std::string TypeName() const override { return "UIScaleCamera"; }
  void Transfer(engine::Serializer& s) override;

  float InitHeight = 1.0f;
  static inline bool ScaleChange = false;
  static inline float Scale = 0.0f;
  static void ResetStatics();

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::Transform> m_tran;
  engine::Ref<engine::Transform> camera_tran;
};

class UIScale : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "UIScale"; }
  void Transfer(engine::Serializer& s) override;

  bool isEnable = true;
  engine::Vector3 m_scale;  // zero: the local scale found at start
  float ratio = 0.0f;

 protected:
  void OnEnable() override;
  void OnDisable() override { isEnable = false; }
  void Start() override;
  void Update() override;

 private:
  void ScaleSelf();
  engine::Ref<engine::Transform> m_tran;
};

class UISizeLimit : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "UISizeLimit"; }
  void Transfer(engine::Serializer& s) override;

  std::vector<engine::Ref<engine::LayoutGroup>> groups;
  std::vector<engine::Ref<TextEx>> texts;
  float minWidth = 0.0f;
  float maxWidth = 0.0f;
  float curWidth = 0.0f;

 protected:
  void LateUpdate() override;

 private:
  engine::Ref<engine::RectTransform> mTran;
  bool isInit = false;
  float offset = 0.0f;
};

}  // namespace Lumora::GameFramework
