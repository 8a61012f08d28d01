// Exported types of the extended image and button and the sprite-frame
// animations: ImageEx, ImageExJumpValue, ImagePolygonClick, ButtonEx,
// ImageAnimation, ImageSequence, SimpleSpriteAnimation, and the 2D collider
// the polygon click reads.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/PolygonCollider2D.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"
#include "ui/ButtonEx.h"
#include "ui/ImageAnimation.h"
#include "ui/ImageEx.h"

namespace cobalt::lua {

// An animation pattern as a plain table {animationName=, prefix=, startIndex=,
// endIndex=, zeroCount=}; a missing field reads as empty or 0.
template <>
struct Marshal<Lumora::GameFramework::SimpleSpriteAnimation::AnimationInitData> {
  using Data = Lumora::GameFramework::SimpleSpriteAnimation::AnimationInitData;
  // Writes the pattern into a new table and leaves that table as the single extra value on the
  // stack. The table is a copy, so a script that edits it does not change the C++ data until it
  // passes the table back through Get.
  static void Push(lua_State* L, const Data& d) {
    // Room is reserved before anything is pushed, so a failure throws with the stack as it was.
    // The table and the value being stored take two of the three slots, which leaves one spare.
    if (!lua_checkstack(L, 3)) throw LuaException("Lua stack overflow");
    // Sized for no array part and five named entries, so the table need not grow while it is
    // filled. Raise the count when adding a field.
    lua_createtable(L, 0, 5);
    Marshal<std::string>::Push(L, d.animationName);
    // The fresh value is on top and the table just below it, at -2. lua_setfield pops the value,
    // so the table is on top again and the same -2 works for each field. The key must match the
    // one Get reads, or the value is lost on the way back.
    lua_setfield(L, -2, "animationName");
    Marshal<std::string>::Push(L, d.prefix);
    lua_setfield(L, -2, "prefix");
    Marshal<int>::Push(L, d.startIndex);
    lua_setfield(L, -2, "startIndex");
    Marshal<int>::Push(L, d.endIndex);
    lua_setfield(L, -2, "endIndex");
    Marshal<int>::Push(L, d.zeroCount);
    lua_setfield(L, -2, "zeroCount");
  }
  // Turns a table back into a pattern and leaves the stack at its starting height, whether it
  // returns or a conversion throws. For example, {prefix="run", endIndex=7} sets those two
  // members, and the other three keep what d began with.
  static Data Get(lua_State* L, int index) {
    // The check has to come first, because lua_getfield on a value that cannot be indexed, such as
    // nil, raises a Lua error in place of this typed one.
    if (!lua_istable(L, index)) detail::ThrowExpected(L, index, "table");
    // A relative index counts from the top and would shift once a field value is pushed. With the
    // table on top of three values, -1 becomes 3 and still names the table after the push.
    index = detail::AbsIndex(L, index);
    // Each field puts one value on the stack and pops it before the next, so two slots are enough
    // for all five, with one spare for the conversion.
    if (!lua_checkstack(L, 2)) throw LuaException("Lua stack overflow");
    Data d;
    // Reads one key into one member. The type of out picks the conversion, text for the names and
    // int for the numbers; the reference is stripped because Marshal is specialised on plain
    // types.
    const auto field = [&](const char* key, auto& out) {
      lua_getfield(L, index, key);
      try {
        // A nil value means the key is absent, so the member is left untouched and no conversion
        // is tried on it.
        if (!lua_isnil(L, -1)) out = Marshal<std::remove_reference_t<decltype(out)>>::Get(L, -1);
      } catch (...) {
        // The conversion can throw, for instance when startIndex holds a table. The value pushed
        // by lua_getfield is popped first and the same exception then goes on to the caller, so
        // the stack stays balanced.
        lua_pop(L, 1);
        throw;
      }
      lua_pop(L, 1);
    };
    // These five keys mirror the ones Push writes. A member added to the pattern needs a line in
    // both places.
    field("animationName", d.animationName);
    field("prefix", d.prefix);
    field("startIndex", d.startIndex);
    field("endIndex", d.endIndex);
    field("zeroCount", d.zeroCount);
    return d;
  }
};

}  // namespace cobalt::lua

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

namespace {

// Shape settings cross as their stored numbers.
int ShapeTypeOf(const ImageEx& i) { return static_cast<int>(i.shapeType()); }
// The number is cast straight to the enum, so a script must pass the value of an existing
// enumerator. A value read through ShapeTypeOf can be written back unchanged, and the anchor and
// cut mode pairs below work the same way.
void SetShapeTypeOf(ImageEx& i, int v) { i.SetShapeType(static_cast<ImageEx::ShapeType>(v)); }
int AnchorsOf(const ImageEx& i) { return static_cast<int>(i.shapeAnchorsType()); }
void SetAnchorsOf(ImageEx& i, int v) { i.SetShapeAnchorsType(static_cast<ImageEx::ShapeAnchors>(v)); }
int CutModeOf(const ImageEx& i) { return static_cast<int>(i.cutMode()); }
void SetCutModeOf(ImageEx& i, int v) { i.SetCutMode(static_cast<ImageEx::CutMode>(v)); }
std::string SpriteNameOf(const ImageEx& i) { return i.SpriteName(); }
// Assigning the SpriteName property ends up in SetSpriteNameProperty, while a script calling
// SetSpriteName runs a different method. The two routes are not interchangeable. The text is taken
// by value so it can be moved on.
void SetSpriteNameOf(ImageEx& i, std::string v) { i.SetSpriteNameProperty(std::move(v)); }
float FillAmountOf(const ImageEx& i) { return i.fillAmount(); }
void SetFillAmountOf(ImageEx& i, float v) { i.SetFillAmount(v); }
// A free function names ImageEx as the owner in its signature. The address of an inherited member
// would carry the base class type instead, which matters to templates that deduce the owner.
engine::Material* MaterialOf(const ImageEx& i) { return i.material(); }
void SetMaterialOf(ImageEx& i, engine::Material* m) { i.SetMaterial(m); }
engine::Texture2D* MainTextureOf(const ImageEx& i) { return i.mainTexture(); }
// The camera may be left out by scripts, because the registration below supplies null as its
// default. The object itself is the first parameter, hence the SelfMethod binding.
bool RaycastValid(const ImageEx& i, const engine::Vector2& p, const engine::Camera* camera) {
  return i.IsRaycastLocationValid(p, camera);
}
// Cross2 and Cross3 give the two overloads of Cross distinct addresses, yet both are registered as
// "Cross" and differ by the offset argument. They are bound with Method and not SelfMethod, since
// the first parameter is an axis and not an image.
float Cross2(const engine::Vector2& axis, const engine::Vector2& point) { return ImageEx::Cross(axis, point); }
float Cross3(const engine::Vector2& axis, const engine::Vector2& point, const engine::Vector2& offset) {
  return ImageEx::Cross(axis, point, offset);
}

// Registered without defaults, unlike the ImageEx version, so a script has to pass the camera
// argument here.
bool PolygonRaycastValid(const ImagePolygonClick& i, const engine::Vector2& p, const engine::Camera* camera) {
  return i.IsRaycastLocationValid(p, camera);
}

bool ButtonInteractable(const ButtonEx& b) { return b.interactable(); }
// Assigning the interactable property goes through SetInteractable. SetInteractableBase is a
// separate method with its own script name, so choose between them deliberately.
void SetButtonInteractable(ButtonEx& b, bool v) { b.SetInteractable(v); }
void SetButtonTarget(ButtonEx& b, engine::Graphic* g) { b.SetTargetGraphic(g); }

}  // namespace

void ExportImageButton(BinderTable& b) {
  b.Class<ImageEx>("engine.UI.ImageEx", [](auto& c) {
    // SetSprite and SetColor are overloaded, and the address of an overloaded member is ambiguous
    // as a template argument, so a cast names the wanted signature. Further down, Property entries
    // run a setter on assignment, while Field entries such as IsGradualMat, m_IsUrl and m_Mask are
    // stored directly. m_Cull is a property despite its field-like name, and mainTexture has no
    // setter at all.
    c.template Method<&ImageEx::SetSpriteName>("SetSpriteName")
        .template Method<static_cast<void (ImageEx::*)(engine::Sprite*)>(&ImageEx::SetSprite)>("SetSprite")
        .template Method<static_cast<void (ImageEx::*)(engine::Sprite*, const std::string&)>(&ImageEx::SetSprite)>(
            "SetSprite")
        .template Method<&ImageEx::SetGray>("SetGray")
        .template Method<static_cast<void (ImageEx::*)(bool, const engine::Color&)>(&ImageEx::SetColor)>("SetColor")
        .template Method<&ImageEx::SetPreferredWidth>("SetPreferredWidth")
        .template Method<&ImageEx::SetPreferredHeight>("SetPreferredHeight")
        .template Method<&ImageEx::JumpVal>("JumpVal")
        .template Method<&ImageEx::ClearJump>("ClearJump")
        .template SelfMethod<&RaycastValid>("IsRaycastLocationValid",
                                            cobalt::lua::Defaults(static_cast<const engine::Camera*>(nullptr)))
        .template Method<&Cross2>("Cross")
        .template Method<&Cross3>("Cross")
        .template Method<&ImageEx::NewLineCut>("NewLineCut")
        .template Property<&SpriteNameOf, &SetSpriteNameOf>("SpriteName")
        .template Property<&FillAmountOf, &SetFillAmountOf>("FillAmount")
        .template Field<&ImageEx::IsGradualMat>("IsGradualMat")
        .template Field<&ImageEx::m_IsUrl>("m_IsUrl")
        .template Property<&ImageEx::CachedMask, &ImageEx::SetCachedMask>("CachedMask")
        .template Field<&ImageEx::m_Mask>("m_Mask")
        .template Method<&ImageEx::GetModifiedMaterial>("GetModifiedMaterial")
        .template Property<&ImageEx::cull, &ImageEx::SetCull>("m_Cull")
        .template Property<&MaterialOf, &SetMaterialOf>("material")
        .template Getter<&MainTextureOf>("mainTexture")
        .template Property<&ShapeTypeOf, &SetShapeTypeOf>("shapeType")
        .template Property<&AnchorsOf, &SetAnchorsOf>("shapeAnchorsType")
        .template Property<&ImageEx::shapeAnchorsOffSet, &ImageEx::SetShapeAnchorsOffSet>("shapeAnchorsOffSet")
        .template Property<&ImageEx::shapeScale, &ImageEx::SetShapeScale>("shapeScale")
        .template Property<&ImageEx::circleShape_Segements, &ImageEx::SetCircleShape_Segements>(
            "circleShape_Segements")
        .template Property<&ImageEx::circleShape_FillPercent, &ImageEx::SetCircleShape_FillPercent>(
            "circleShape_FillPercent")
        .template Property<&CutModeOf, &SetCutModeOf>("cutMode")
        .template Property<&ImageEx::usePolyMesh, &ImageEx::SetUsePolyMesh>("usePolyMesh")
        .template Property<&ImageEx::usePolyRaycastTarget, &ImageEx::SetUsePolyRaycastTarget>("usePolyRaycastTarget");
  });

  b.Class<engine::CanvasGroup>("engine.CanvasGroup", [](auto& c) {
    // All four settings are direct data members, so a script write takes no detour through a
    // setter.
    c.template Field<&engine::CanvasGroup::alpha>("alpha")
        .template Field<&engine::CanvasGroup::interactable>("interactable")
        .template Field<&engine::CanvasGroup::blocksRaycasts>("blocksRaycasts")
        .template Field<&engine::CanvasGroup::ignoreParentGroups>("ignoreParentGroups");
  });

  b.Class<ImageExJumpValue>("engine.UI.ImageExJumpValue", [](auto& c) {
    // The target image is a field that scripts can replace. JumpVal and ClearJump here belong to
    // this type and are separate from the ImageEx methods with the same names.
    c.template Field<&ImageExJumpValue::imageEx>("imageEx")
        .template Method<&ImageExJumpValue::JumpVal>("JumpVal")
        .template Method<&ImageExJumpValue::ClearJump>("ClearJump");
  });

  b.Class<ImagePolygonClick>("ImagePolygonClick", [](auto& c) {
    // The click test receives its camera as an argument, independently of the WorldCamera field,
    // so setting the field does not spare the caller that argument.
    c.template Field<&ImagePolygonClick::AreaPolygon>("AreaPolygon")
        .template Field<&ImagePolygonClick::WorldCamera>("WorldCamera")
        .template SelfMethod<&PolygonRaycastValid>("IsRaycastLocationValid");
  });

  b.Class<engine::Collider2D>("engine.Collider2D", [](auto& c) {
    // Bound on Collider2D itself and not on the polygon type, so the surface is the offset and the
    // point test, with no access to the outline.
    c.template Field<&engine::Collider2D::offset>("offset")
        .template Method<&engine::Collider2D::OverlapPoint>("OverlapPoint");
  });

  b.Class<ButtonEx>("engine.UI.ButtonEx", [](auto& c) {
    // onClickDisable is static, so it is one value shared by every button, and assigning it from
    // one script changes it for all of them. The other fields belong to a single button. The three
    // pointer handlers are bound as well, which lets a script call them directly.
    c.template Property<&ButtonInteractable, &SetButtonInteractable>("interactable")
        .template Method<&ButtonEx::SetInteractableBase>("SetInteractableBase")
        .template SelfMethod<&SetButtonTarget>("SetTargetGraphic")
        .template Method<&ButtonEx::SetDisableKey>("SetDisableKey")
        .template Method<&ButtonEx::PlayBtnSound>("PlayBtnSound")
        .template Method<&ButtonEx::OnPointerDown>("OnPointerDown")
        .template Method<&ButtonEx::OnPointerUp>("OnPointerUp")
        .template Method<&ButtonEx::OnPointerClick>("OnPointerClick")
        .template Field<&ButtonEx::m_bClickTween>("m_bClickTween")
        .template Field<&ButtonEx::m_soundName>("m_soundName")
        .template Field<&ButtonEx::m_soundUnInteractable>("m_soundUnInteractable")
        .template StaticField<&ButtonEx::onClickDisable>("onClickDisable");
  });

  b.Class<ImageAnimation>("ImageAnimation", [](auto& c) {
    // The two Play entries differ in argument count: Play(1) picks the first, and Play(1, 0.5, 3)
    // the second. A changed C++ signature must be changed in the cast too, or the cast no longer
    // compiles.
    c.template Method<static_cast<void (ImageAnimation::*)(int)>(&ImageAnimation::Play)>("Play")
        .template Method<static_cast<void (ImageAnimation::*)(int, float, int)>(&ImageAnimation::Play)>("Play")
        .template Method<&ImageAnimation::Stop>("Stop")
        .template Method<&ImageAnimation::Pause>("Pause")
        .template Method<&ImageAnimation::Resume>("Resume")
        .template Method<&ImageAnimation::SetSpriteNameList>("SetSpriteNameList");
  });

  b.Class<ImageSequence>("ImageSequence", [](auto& c) {
    // Here the shorter Play takes no argument at all, so Play() and Play(2) are the two forms,
    // unlike ImageAnimation, where a number is required.
    c.template Method<static_cast<void (ImageSequence::*)()>(&ImageSequence::Play)>("Play")
        .template Method<static_cast<void (ImageSequence::*)(int)>(&ImageSequence::Play)>("Play")
        .template Method<&ImageSequence::Stop>("Stop")
        .template Method<&ImageSequence::Pause>("Pause")
        .template Method<&ImageSequence::Resume>("Resume")
        .template Method<&ImageSequence::SetSpriteList>("SetSpriteList");
  });

  b.Class<SimpleSpriteAnimation>("SimpleSpriteAnimation", [](auto& c) {
    using S = SimpleSpriteAnimation;
    // AnimationInitData has no class entry of its own, because the Marshal specialisation at the
    // top of the file carries it as a plain table. The four flags are direct fields, so setting
    // one only stores it and starts or stops nothing by itself.
    c.template Method<&S::Init>("Init")
        .template Method<&S::AddAnimation>("AddAnimation")
        .template Method<&S::AddAnimationByInfo>("AddAnimationByInfo")
        .template Method<&S::Play>("Play")
        .template Method<&S::Pause>("Pause")
        .template Method<&S::Resume>("Resume")
        .template Method<&S::Stop>("Stop")
        .template Method<&S::Reset>("Reset")
        .template Method<&S::SetPlaySpeed>("SetPlaySpeed")
        .template Method<&S::SetFPS>("SetFPS")
        .template Method<&S::SetCurrentPlaySpeed>("SetCurrentPlaySpeed")
        .template Method<&S::SetCurrentFPS>("SetCurrentFPS")
        .template Method<&S::OnCoTimer>("OnCoTimer")
        .template Field<&S::animationInitDatas>("animationInitDatas")
        .template Field<&S::isLoop>("isLoop")
        .template Field<&S::isPlayOnAwake>("isPlayOnAwake")
        .template Field<&S::isPlayRamdomOnAwake>("isPlayRamdomOnAwake")
        .template Field<&S::isReverse>("isReverse");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
