// Exported types of the engine module's scene: components, behaviours, scene
// objects, transforms and rectangle transforms, and the engine's callbacks.
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "facade/Exports.h"
#include "facade/ObjectMembers.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using cobalt::lua::Defaults;
using namespace engine;

void ExportEngine(BinderTable& b) {
  b.Class<RectTransform>("engine.RectTransform", [](auto& c) {
    c.template Property<&RectTransform::anchorMin, &RectTransform::SetAnchorMin>("anchorMin")
        .template Property<&RectTransform::anchorMax, &RectTransform::SetAnchorMax>("anchorMax")
        .template Property<&RectTransform::pivot, &RectTransform::SetPivot>("pivot")
        .template Property<&RectTransform::sizeDelta, &RectTransform::SetSizeDelta>("sizeDelta")
        .template Property<&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition>("anchoredPosition")
        .template Property<&RectTransform::anchoredPosition3D, &RectTransform::SetAnchoredPosition3D>(
            "anchoredPosition3D")
        .template Property<&RectTransform::offsetMin, &RectTransform::SetOffsetMin>("offsetMin")
        .template Property<&RectTransform::offsetMax, &RectTransform::SetOffsetMax>("offsetMax")
        .template Getter<&RectTransform::rect>("rect")
        .template Method<&RectTransform::GetLocalCorners>("GetLocalCorners")
        .template Method<&RectTransform::GetWorldCorners>("GetWorldCorners")
        .template Method<&RectTransform::SetSizeWithCurrentAnchors>("SetSizeWithCurrentAnchors")
        .template Method<&RectTransform::SetInsetAndSizeFromParentEdge>("SetInsetAndSizeFromParentEdge")
        .template Method<&RectTransform::ForceUpdateRectTransforms>("ForceUpdateRectTransforms");
  });

  b.Class<Transform>("engine.Transform", [](auto& c) {
    c.template Property<&Transform::Position, &Transform::SetPosition>("position")
        .template Property<&Transform::LocalPosition, &Transform::SetLocalPosition>("localPosition")
        .template Property<&Transform::Rotation, &Transform::SetRotation>("rotation")
        .template Property<&Transform::LocalRotation, &Transform::SetLocalRotation>("localRotation")
        .template Property<&Transform::LocalScale, &Transform::SetLocalScale>("localScale")
        .template Property<&Transform::EulerAngles, &Transform::SetEulerAngles>("eulerAngles")
        .template Property<&Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles>("localEulerAngles")
        .template Getter<&Transform::LossyScale>("lossyScale")
        .template Getter<&Transform::Forward>("forward")
        .template Getter<&Transform::Up>("up")
        .template Getter<&Transform::Right>("right")
        .template Property<&Transform::Parent, [](Transform& t, Transform* p) { t.SetParent(p); }>("parent")
        .template Getter<&Transform::ChildCount>("childCount")
        .template Getter<&Transform::Root>("root")
        .template Method<&Transform::SetParent>("SetParent", Defaults(true))
        .template Method<&Transform::GetChild>("GetChild")
        .template Method<&Transform::Find>("Find")
        .template Method<&Transform::IsChildOf>("IsChildOf")
        .template Method<&Transform::GetSiblingIndex>("GetSiblingIndex")
        .template Method<&Transform::SetSiblingIndex>("SetSiblingIndex")
        .template Method<&Transform::SetAsFirstSibling>("SetAsFirstSibling")
        .template Method<&Transform::SetAsLastSibling>("SetAsLastSibling")
        .template Method<&Transform::DetachChildren>("DetachChildren")
        .template Method<&Transform::SetPositionAndRotation>("SetPositionAndRotation")
        .template Method<&Transform::SetLocalPositionAndRotation>("SetLocalPositionAndRotation")
        .template Method<&Transform::TransformPoint>("TransformPoint")
        .template Method<&Transform::InverseTransformPoint>("InverseTransformPoint")
        .template Method<&Transform::TransformDirection>("TransformDirection")
        .template Method<&Transform::InverseTransformDirection>("InverseTransformDirection")
        .template Method<&Transform::TransformVector>("TransformVector")
        .template Method<&Transform::InverseTransformVector>("InverseTransformVector")
        .template Method<&Transform::Translate>("Translate", Defaults(Transform::Space::Self))
        .template Method<&Transform::Rotate>("Rotate", Defaults(Transform::Space::Self))
        .template Method<&Transform::LookAt>("LookAt", Defaults(Vector3::Up()));
  });

  b.Class<Component>("engine.Component", [](auto& c) { BindComponentMembers(c); });

  b.Class<Behaviour>("engine.Behaviour", [](auto& c) {
    c.template Property<&Behaviour::enabled, &Behaviour::SetEnabled>("enabled")
        .template Getter<&Behaviour::isActiveAndEnabled>("isActiveAndEnabled");
  });

  b.Class<GameObject>("engine.GameObject", [](auto& c) {
    c.template Constructor<[](const std::string& name) { return GameObject::Create(name); }>()
        .template Constructor<[] { return GameObject::Create(); }>()
        .template Getter<&GameObject::transform>("transform")
        .template Getter<&GameObject::activeSelf>("activeSelf")
        .template Getter<&GameObject::activeInHierarchy>("activeInHierarchy")
        .template Property<&GameObject::layer, &GameObject::SetLayer>("layer")
        .template Property<&GameObject::tag, [](GameObject& go, const std::string& t) { go.SetTag(t); }>("tag")
        .template Method<&GameObject::SetActive>("SetActive")
        .template Method<&GameObject::CompareTag>("CompareTag")
        .template Method<&GameObject::Find>("Find");
    BindObjectMembers(c);
    BindComponentLookups(c);
    c.Raw("AddComponent", &AddComponentRaw);
  });

  b.Class<RectTransformUtility>("engine.RectTransformUtility", [](auto& c) {
    // With the camera first: a third argument that is a camera (or nil) picks it.
    c.template Method<[](const RectTransform* rect, const Vector2& screenPoint, const Camera* camera,
                         Vector2& localPoint) {
       return RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, localPoint);
     }>("ScreenPointToLocalPointInRectangle")
        .template Method<[](const RectTransform* rect, const Vector2& screenPoint, Vector2& localPoint) {
          return RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, nullptr, localPoint);
        }>("ScreenPointToLocalPointInRectangle")
        .template Method<&RectTransformUtility::ScreenPointToWorldPointInRectangle>(
            "ScreenPointToWorldPointInRectangle")
        .template Method<&RectTransformUtility::RectangleContainsScreenPoint>(
            "RectangleContainsScreenPoint", Defaults(static_cast<const Camera*>(nullptr)))
        .template Method<&RectTransformUtility::ScreenPointToRay>("ScreenPointToRay")
        .template Method<&RectTransformUtility::WorldToScreenPoint>("WorldToScreenPoint");
  });

  b.Enum<Transform::Space>(
      "engine.Space", [](auto& e) { e.Value("World", Transform::Space::World).Value("Self", Transform::Space::Self); });

  // The engine's callbacks whose argument types exist.
  b.Delegate<void(RectTransform*)>("engine.RectTransform.ReapplyDrivenProperties");
  b.Delegate<void(const std::string&, bool, const std::string&)>("engine.Application.AdvertisingIdentifierCallback");
  b.Delegate<void(const std::string&, const std::string&, LogType)>("engine.Application.LogCallback");
  b.Delegate<void()>("engine.Canvas.WillRenderCanvases");
}

}  // namespace Lumora::GameFramework::LuaExport
