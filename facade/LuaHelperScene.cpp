// The facade's scene objects and UI geometry: child finds, destruction,
// components, the geometry of UI rectangles and polygons, and the UI follow
// and zoom-scale registrations.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "core/Debuger.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/DevicePlatform.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "facade/EngineExtension.h"
#include "facade/LuaHelper.h"
#include "ui/ButtonEx.h"
#include "ui/UIFollow.h"
#include "ui/UIScale.h"
#include "ui/UITopNotch.h"

namespace Lumora::GameFramework {

namespace {

// Returns a reference so the check can stand inside an expression; the message names the entry and
// the argument that was null.
template <typename T>
T& NotNull(T* object, const char* entry, const char* what) {
  if (!object) throw engine::NullReferenceError(fmt::format("{}: {} is null or destroyed", entry, what));
  return *object;
}

engine::GameObject* FirstInPreOrder(engine::GameObject* go, const std::string& name) {
  // The start object is tested before its children, so a search can return the object it began
  // with.
  if (go->Name() == name) return go;
  for (engine::Transform* child : go->transform()->Children()) {
    // Depth first: a match deep under the first child wins over the second child itself. Sibling
    // order thus decides which of several equal names is found.
    if (engine::GameObject* found = FirstInPreOrder(child->gameObject(), name)) return found;
  }
  return nullptr;
}

void AllInPreOrder(engine::GameObject* go, const std::string& name, std::vector<engine::GameObject*>& out) {
  // Same order as FirstInPreOrder, but the walk goes on below a match, so equal names nested in
  // one another are all collected, parent before child.
  if (go->Name() == name) out.push_back(go);
  for (engine::Transform* child : go->transform()->Children()) AllInPreOrder(child->gameObject(), name, out);
}

// Gives the UI entries the shared scene settings or throws under their name. Fields inside, such
// as the cameras, can still be null and are a matter for the callers.
GameData& Data(const char* entry) {
  GameData* data = GameConfig::gameData.Get();
  if (!data) throw engine::NullReferenceError(fmt::format("{}: the scene settings are not set", entry));
  return *data;
}

engine::Vector2 LocalPoint(const engine::RectTransform* rect, const engine::Vector2& screen,
                           const engine::Camera* camera) {
  engine::Vector2 local;
  // A failed conversion gives (0, 0), which the callers cannot tell from a point at the
  // rectangle's own origin.
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return {};
  return local;
}

engine::Vector2 WorldToLocal(const engine::RectTransform* rect, const engine::Camera& camera,
                             const engine::Vector3& world) {
  // Goes by way of the screen, with one camera for both steps; the projected depth is dropped.
  const engine::Vector3 s = camera.WorldToScreenPoint(world);
  return LocalPoint(rect, {s.x, s.y}, &camera);
}

std::string TypeName(const std::type_index& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. The text is
  // copied into a string before the buffer goes.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // If demangling fails the raw type name is used, so the error message still names something.
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// The object's first component of exactly that type (one being destroyed
// counts as gone, as in GetComponent).
engine::Component* ComponentOfType(const engine::GameObject& go, const RuntimeType& t) {
  for (const auto& c : go.Components()) {
    if (!c || c->IsDestroying()) continue;
    const engine::Component& component = *c;
    // typeid on a reference gives the dynamic type, so a component of a derived class does not
    // match its base. GetOrAdd can therefore add a base component next to a derived one.
    if (std::type_index(typeid(component)) == t.type) return c.get();
  }
  return nullptr;
}

engine::Component* GetOrAdd(engine::GameObject& go, const RuntimeType& t, const char* entry) {
  // The search comes before the registry lookup, so a component already present is returned even
  // if its type is not registered.
  if (engine::Component* found = ComponentOfType(go, t)) return found;
  const engine::ComponentRegistry::TypeInfo* info = engine::ComponentRegistry::Find(t.type);
  // Types are created through the function stored in the registry; a type that is unknown there,
  // or has no such function, cannot be added at run time and throws.
  if (!info || !info->add) {
    throw std::runtime_error(fmt::format("{}: {} cannot be added (not a registered component type)", entry,
                                         TypeName(t.type)));
  }
  return info->add(go);
}

UIScaleManager& ScaleManager(const char* entry) {
  UIScaleManager* manager = UIScaleManager::Instance();
  // Items are held by the manager, so the scale entries must not be called before it exists; they
  // throw rather than drop a registration silently.
  if (!manager) throw std::runtime_error(fmt::format("{}: no UIScaleManager has woken", entry));
  return *manager;
}

}  // namespace

engine::GameObject* LuaHelper::FindChildFromName(engine::GameObject* parent, const std::string& name) {
  // Looks at direct children and not at the parent itself, unlike FindChildByName, which also
  // tests the parent and goes down the whole subtree.
  for (engine::Transform* child : NotNull(parent, "FindChildFromName", "parent").transform()->Children()) {
    if (child->gameObject()->Name() == name) return child->gameObject();
  }
  return nullptr;
}

engine::GameObject* LuaHelper::FindChildByName(engine::GameObject* parent, const std::string& name) {
  return FirstInPreOrder(&NotNull(parent, "FindChildByName", "parent"), name);
}

std::vector<engine::GameObject*> LuaHelper::FindAllChildByName(engine::GameObject* parent, const std::string& name) {
  std::vector<engine::GameObject*> found;
  // The parent is included when its own name matches. No match gives an empty list, while a null
  // parent throws.
  AllInPreOrder(&NotNull(parent, "FindAllChildByName", "parent"), name, found);
  return found;
}

engine::GameObject* LuaHelper::FindGameObject(const std::string& name) { return engine::GameObject::Find(name); }

void LuaHelper::Destroy(engine::Object* obj, float t) { engine::Object::Destroy(obj, t); }

void LuaHelper::DestroyImmediate(engine::Object* obj, bool) { engine::Object::DestroyImmediate(obj); }

engine::Component* LuaHelper::GetOrAddComponent(engine::GameObject* obj, RuntimeType t) {
  return GetOrAdd(NotNull(obj, "GetOrAddComponent", "obj"), t, "GetOrAddComponent");
}

engine::Component* LuaHelper::GetOrAddComponentByComp(engine::Component* obj, RuntimeType t) {
  // The component stands for its object: the type is looked up on, or added to, the object that
  // carries it.
  engine::GameObject* go = NotNull(obj, "GetOrAddComponentByComp", "obj").gameObject();
  return GetOrAdd(NotNull(go, "GetOrAddComponentByComp", "obj's object"), t, "GetOrAddComponentByComp");
}

void LuaHelper::RemoveIfComponentExit(engine::GameObject* obj, RuntimeType t) {
  // Takes off the first match alone, so a second component of the same type remains. No match is
  // not an error, but a null object throws.
  if (engine::Component* c = ComponentOfType(NotNull(obj, "RemoveIfComponentExit", "obj"), t)) {
    engine::Object::Destroy(c);
  }
}

void LuaHelper::RemoveIfComponentExitImme(engine::GameObject* obj, RuntimeType t) {
  if (engine::Component* c = ComponentOfType(NotNull(obj, "RemoveIfComponentExitImme", "obj"), t)) {
    // Destroys during the call, while RemoveIfComponentExit uses the engine's deferred Destroy. A
    // script must not touch the component after this returns.
    engine::Object::DestroyImmediate(c);
  }
}

std::vector<engine::RaycastResult> LuaHelper::EventSystem_RaycastAll(engine::PointerEventData* eventData) {
  auto& data = NotNull(eventData, "EventSystem_RaycastAll", "eventData");
  std::vector<engine::RaycastResult> results;
  // The current event system is required, so a scene without one throws instead of reporting an
  // empty hit list.
  NotNull(engine::EventSystem::current(), "EventSystem_RaycastAll", "the current event system")
      .RaycastAll(data, results);
  return results;
}

int64_t LuaHelper::AddUIFollow(engine::RectTransform* rect, engine::Transform* target, engine::Canvas* canvas,
                               bool isFollow, float x, float y, float z) {
  // The returned id is the handle for RemoveUIFollow and SetUIFollowOffset, so a script has to
  // keep it. x, y and z form the offset, which the manager takes before the follow flag.
  return CityUIFollowManager::Instance()->AddItem(rect, target, canvas, {x, y, z}, isFollow);
}

bool LuaHelper::RemoveUIFollow(int64_t id) { return CityUIFollowManager::Instance()->RemoveItem(id); }

void LuaHelper::SetUIFollowOffset(int64_t id, float x, float y, float z) {
  CityUIFollowManager::Instance()->SetOffset(id, x, y, z);
}

int64_t LuaHelper::AddUIScale(engine::RectTransform* rect, float x, float y, float z, float ratio) {
  // As with the follow entries, the id returned here is what RemoveUIScale and SetUIScaleSize
  // expect; follow ids and scale ids go to different managers and must not be mixed.
  return ScaleManager("AddUIScale").AddItem(rect, {x, y, z}, ratio);
}

bool LuaHelper::RemoveUIScale(int64_t id) { return ScaleManager("RemoveUIScale").RemoveItem(id); }

void LuaHelper::SetUIScaleSize(int64_t id, float x, float y, float z) {
  ScaleManager("SetUIScaleSize").SetScale(id, x, y, z);
}

void LuaHelper::UIRtInit(engine::GameObject* go) {
  // Not every object carries a RectTransform. One with a plain transform is logged and left
  // unchanged, while a null object throws.
  auto* rect = dynamic_cast<engine::RectTransform*>(NotNull(go, "UIRtInit", "go").transform());
  if (!rect) {
    Debuger::LogError("transform failed");
    return;
  }
  // Anchors at the parent's two opposite corners make position and size offsets from the parent's
  // rectangle, so the zeros below mean exactly its extent: the element fills the parent and
  // follows its resizing.
  rect->SetAnchorMin({0.0f, 0.0f});
  rect->SetAnchorMax({1.0f, 1.0f});
  rect->SetAnchoredPosition3D({0.0f, 0.0f, 0.0f});
  rect->SetSizeDelta({0.0f, 0.0f});
  rect->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void LuaHelper::SetCanvasSortingOrder(engine::Canvas* canvas, int sortingOrder) {
  auto& c = NotNull(canvas, "SetCanvasSortingOrder", "canvas");
  // A nested canvas takes its order from its parent unless it overrides sorting, so without this
  // the order set next would have no effect there.
  c.SetOverrideSorting(true);
  c.SetSortingOrder(sortingOrder);
}

// Sends a ray from the point towards +x and counts the edges it crosses; an odd count means
// inside. Only x and y are used. In the square (0, 0), (4, 0), (4, 4), (0, 4), the point (1, 2)
// crosses one edge, (5, 2) none and (-1, 2) two.
bool LuaHelper::IsPointInsidePolygon(const std::vector<engine::Vector3>& polygonCorners,
                                     const engine::Vector3& point) {
  const size_t n = polygonCorners.size();
  int crossings = 0;
  for (size_t i = 0; i < n; ++i) {
    const engine::Vector3& a = polygonCorners[i];
    // The modulo joins the last corner to the first, so the list must not rely on a repeated
    // closing corner. An empty list never gets here and counts as outside.
    const engine::Vector3& b = polygonCorners[(i + 1) % n];
    // A horizontal edge never passes this test, so it never divides by zero.
    if ((point.y < b.y) != (point.y < a.y) && point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
      // Both comparisons are strict, so borders are split: in that square (0, 2) on the left edge
      // counts as inside and (4, 2) on the right edge as outside.
      ++crossings;
    }
  }
  return crossings % 2 == 1;
}

bool LuaHelper::IsPointInPolygon(const std::vector<engine::Vector3>& polygonCorners,
                                 const std::vector<engine::Vector3>& points) {
  for (const engine::Vector3& p : points) {
    // One point inside is enough, so this does not say that the whole set lies within. An empty
    // point list gives false.
    if (IsPointInsidePolygon(polygonCorners, p)) return true;
  }
  return false;
}

bool LuaHelper::IsRectOverlapping(engine::RectTransform* rect1, engine::RectTransform* rect2) {
  // World corners let rectangles under different parents be compared; the polygon test then uses
  // their x and y and ignores z.
  const auto c1 = NotNull(rect1, "IsRectOverlapping", "rect1").GetWorldCorners();
  const auto c2 = NotNull(rect2, "IsRectOverlapping", "rect2").GetWorldCorners();
  const std::vector<engine::Vector3> poly1(c1.begin(), c1.end());
  const std::vector<engine::Vector3> poly2(c2.begin(), c2.end());
  for (const engine::Vector3& corner : c2) {
    if (IsPointInsidePolygon(poly1, corner)) return true;
  }
  // The second direction is needed when rect1 lies wholly inside rect2: no corner of rect2 is then
  // inside rect1, but the corners of rect1 are inside rect2.
  for (const engine::Vector3& corner : c1) {
    if (IsPointInsidePolygon(poly2, corner)) return true;
  }
  return false;
}

// One implementation with the launch UI's (ui/UITopNotch).
float LuaHelper::GetUITopNotch(engine::RectTransform* UIRoot) { return Lumora::GameFramework::GetUITopNotch(UIRoot); }

float LuaHelper::GetUITopNotchEx(engine::RectTransform* UIRoot, float maxNotchHeight) {
  // The qualified name reaches the free function; unqualified, the lookup would stop at this
  // member and the call would recurse.
  return Lumora::GameFramework::GetUITopNotchEx(UIRoot, maxNotchHeight);
}

void LuaHelper::GetUISafeArea(engine::RectTransform* UIRoot, float& topHeight, float& bottomHeight) {
  // A null root means the main UI canvas, which needs the scene settings; with a root given they
  // are not touched.
  if (!UIRoot) {
    engine::Canvas* canvas = Data("GetUISafeArea").MainUI.Get();
    UIRoot = &NotNull(canvas ? canvas->rectTransform() : nullptr, "GetUISafeArea", "the main UI canvas");
  }
  const float h = static_cast<float>(engine::Screen::Height());
  const engine::Rect safe = engine::DevicePlatform::Current().GetSafeArea();
  const float r = UIRoot->sizeDelta().y;
  // Converts screen pixels to the root's units by the share of the height. Screen 2000, safe area
  // from y = 60 with height 1840, root height 1000: the top is (2000 - 60 - 1840) / 2000 * 1000 =
  // 50 and the bottom 60 / 2000 * 1000 = 30.
  topHeight = (h - safe.y - safe.height) / h * r;
  bottomHeight = safe.y / h * r;
}

void LuaHelper::OpenUV2(engine::Canvas* canvas) { NotNull(canvas, "OpenUV2", "canvas").SetAdditionalShaderChannels(3); }

void LuaHelper::RegisterButtonDisable(std::function<void(const std::string&)> onClickDisable) {
  // One static handler shared by the buttons: a new registration replaces the former one, and an
  // empty function removes it.
  ButtonEx::onClickDisable = std::move(onClickDisable);
}

engine::Vector2 LuaHelper::GetUIRectPosition(const engine::Vector3& worldPos) {
  GameData& data = Data("GetUIRectPosition");
  // This overload works in the main UI root with the shared UI camera; the next one takes both the
  // rectangle and the camera from the given canvas.
  engine::Camera& camera = NotNull(data.UICamera.Get(), "GetUIRectPosition", "the UI camera");
  return WorldToLocal(data.MainUIRoot.Get(), camera, worldPos);
}

engine::Vector2 LuaHelper::GetUIRectPosition(const engine::Vector3& worldPos, engine::Canvas* canvas) {
  auto& c = NotNull(canvas, "GetUIRectPosition", "canvas");
  // A canvas without a camera throws here, so this overload is not for canvases drawn without one.
  engine::Camera& camera = NotNull(c.worldCamera(), "GetUIRectPosition", "the canvas's camera");
  return WorldToLocal(c.rectTransform(), camera, worldPos);
}

void LuaHelper::GetUIRectPositionByScreenPos(const engine::Vector2& screenPos, engine::RectTransform* component,
                                             float& x, float& y) {
  // Called for the check alone, so a null rectangle is reported under this entry's name before the
  // settings are read.
  NotNull(component, "GetUIRectPositionByScreenPos", "component");
  const engine::Vector2 local = LocalPoint(component, screenPos, Data("GetUIRectPositionByScreenPos").UICamera.Get());
  x = local.x;
  y = local.y;
}

engine::Vector2 LuaHelper::ScreenToUIPosition(engine::RectTransform* parent, const engine::Vector3& screenPos,
                                              engine::Camera* camera) {
  // The camera is handed on unchecked, null included, as a canvas drawn straight onto the screen
  // has none; the depth in screenPos is ignored.
  return LocalPoint(&NotNull(parent, "ScreenToUIPosition", "parent"), {screenPos.x, screenPos.y}, camera);
}

engine::Vector2 LuaHelper::GetUIPositionMouse() {
  // Before the configuration is ready the result is (0, 0), where Data would throw; a script may
  // thus poll this during start-up.
  if (!GameConfig::IsInited) return {};
  GameData& data = Data("GetUIPositionMouse");
  return LocalPoint(data.MainUIRoot.Get(), engine::Input::mousePosition(), data.UICamera.Get());
}

engine::Vector2 LuaHelper::GetUIPosition(const engine::Vector3& targetPos, engine::Canvas* canvas) {
  return EngineExtension::GetUIPosition(targetPos, canvas);
}

void LuaHelper::GetUIPositionEx(const engine::Vector3& targetPos, engine::Canvas* canvas, float& x, float& y) {
  // Same result as GetUIPosition, handed out as two floats instead of a vector.
  const engine::Vector2 p = EngineExtension::GetUIPosition(targetPos, canvas);
  x = p.x;
  y = p.y;
}

engine::Vector2 LuaHelper::GetUIPositionCamera(const engine::Vector3& targetPos, engine::Camera* camera) {
  // Comes before the camera check, so until the configuration is ready even a null camera gives
  // (0, 0) rather than an exception.
  if (!GameConfig::IsInited) return {};
  GameData& data = Data("GetUIPositionCamera");
  // Two cameras take part: the given one projects the world point to the screen, and the UI camera
  // then maps that screen point into the main UI root. Using one for both would misplace the
  // result when their views differ.
  const engine::Vector3 s = NotNull(camera, "GetUIPositionCamera", "camera").WorldToScreenPoint(targetPos);
  return LocalPoint(data.MainUIRoot.Get(), {s.x, s.y}, data.UICamera.Get());
}

}  // namespace Lumora::GameFramework
