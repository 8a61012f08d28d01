// Exported carousels and story widgets: the gallery scroll with its items and
// delegates, the story sections, the unfolding scroll view and the pinball
// path replay.
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/EventData.h"
#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"
#include "ui/PinBallUI.h"
#include "ui/UIGalleryScroll.h"
#include "ui/UIStorySections.h"
#include "ui/UnfoldScrollView.h"

namespace cobalt::lua {

// A section crosses as {m_name = ..., m_pos = {vector, ...}}.
template <>
struct Marshal<Lumora::GameFramework::SectionData> {
  static void Push(lua_State* L, const Lumora::GameFramework::SectionData& v) {
    luaL_checkstack(L, 4, "section");
    lua_createtable(L, 0, 2);
    Marshal<std::string>::Push(L, v.m_name);
    lua_setfield(L, -2, "m_name");
    Marshal<std::vector<engine::Vector3>>::Push(L, v.m_pos);
    lua_setfield(L, -2, "m_pos");
  }
  static Lumora::GameFramework::SectionData Get(lua_State* L, int index) {
    Lumora::GameFramework::SectionData out;
    if (!lua_istable(L, index)) return out;
    luaL_checkstack(L, 2, "section");
    lua_getfield(L, index, "m_name");
    if (lua_isstring(L, -1)) out.m_name = Marshal<std::string>::Get(L, -1);
    lua_pop(L, 1);
    lua_getfield(L, index, "m_pos");
    if (lua_istable(L, -1)) out.m_pos = Marshal<std::vector<engine::Vector3>>::Get(L, lua_gettop(L));
    lua_pop(L, 1);
    return out;
  }
};

}  // namespace cobalt::lua

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

namespace {

using Items = std::vector<UICrossGalleryScrollItem*>;

void RefreshItems(UICrossGalleryScroll& g, std::optional<Items> items, int focusIndex, int maxDataCount) {
  g.Refresh(items ? &*items : nullptr, focusIndex, maxDataCount);
}
void InitGallery(UIGalleryScroll& g, UIGalleryScroll::DataChanged callback) { g.Init(std::move(callback)); }
bool CustomAttractOf(const UIGalleryScroll& g) { return g.CustomAttract; }
void SetCustomAttractOf(UIGalleryScroll& g, bool v) { g.CustomAttract = v; }
float HalfWidthOf(UIGalleryScrollItem& item) { return item.HalfWidth(); }
void ItemClick(UIGalleryScrollItem& item, engine::PointerEventData* e) {
  engine::PointerEventData none;
  item.OnPointerClick(e ? *e : none);
}

void PlayText(PinBallUI& p, const std::string& text) { p.PlayPath(text); }
void PlayNumbers(PinBallUI& p, float time, int enter, int exit, int hit1, int hit2, const std::vector<float>& paths) {
  p.PlayPath(time, enter, exit, hit1, hit2, paths);
}

const std::vector<SectionData>& SectionListOf(const UIStorySections& s) { return s.m_sectionList; }

template <typename C>
void GalleryMembers(C& c) {
  c.template SelfMethod<&InitGallery>("Init")
      .template Method<&UIGalleryScroll::GetReuseItemCountInLoopMode>("GetReuseItemCountInLoopMode")
      .template Method<&UIGalleryScroll::PauseMoveTween>("PauseMoveTween")
      .template Method<&UIGalleryScroll::ResumeMoveTween>("ResumeMoveTween")
      .template Property<&CustomAttractOf, &SetCustomAttractOf>("CustomAttract");
}

template <typename C>
void ItemMembers(C& c) {
  c.template SelfMethod<&ItemClick>("OnPointerClick")
      .template Getter<&HalfWidthOf>("HalfWidth")
      .template Field<&UIGalleryScrollItem::OnClick>("OnClick")
      .template Field<&UIGalleryScrollItem::OnFocus>("OnFocus")
      .template Field<&UIGalleryScrollItem::OnDefocus>("OnDefocus")
      .template Field<&UIGalleryScrollItem::OnItemClick>("OnItemClick")
      .template Field<&UIGalleryScrollItem::Index>("Index")
      .template Field<&UIGalleryScrollItem::DataIndex>("DataIndex")
      .template Field<&UIGalleryScrollItem::ItemKey>("ItemKey");
}

}  // namespace

void ExportGallery(BinderTable& b) {
  b.Class<UIGalleryScroll>("UIGalleryScroll", [](auto& c) { GalleryMembers(c); });
  b.Class<UICrossGalleryScroll>("UICrossGalleryScroll", [](auto& c) {
    GalleryMembers(c);
    c.template SelfMethod<&RefreshItems>("Refresh")
        .template Method<&UICrossGalleryScroll::MoveToCenter>("MoveToCenter")
        .template Method<&UICrossGalleryScroll::MoveRightToCenter>("MoveRightToCenter")
        .template Method<&UICrossGalleryScroll::MoveLeftToCenter>("MoveLeftToCenter")
        .template Method<&UICrossGalleryScroll::IsMoving>("IsMoving")
        .template Field<&UICrossGalleryScroll::OnEndDragEvent>("OnEndDragEvent")
        .template Field<&UICrossGalleryScroll::OnPointerDownEvent>("OnPointerDownEvent")
        .template Field<&UICrossGalleryScroll::OnPointerUpEvent>("OnPointerUpEvent");
  });
  b.Class<UIGalleryScrollItem>("UIGalleryScrollItem", [](auto& c) { ItemMembers(c); });
  b.Class<UICrossGalleryScrollItem>("UICrossGalleryScrollItem", [](auto& c) {
    ItemMembers(c);
    c.template Getter<&UICrossGalleryScrollItem::DeltaLengthToCenter>("DeltaLengthToCenter")
        .template Getter<&UICrossGalleryScrollItem::AbsoluteDeltaLengthToCenter>("AbsoluteDeltaLengthToCenter");
  });
  b.Delegate<void(UIGalleryScrollItem*, int, int)>("System.Action_UIGalleryScrollItem_int_int");
  b.Delegate<void(UIGalleryScrollItem*, engine::PointerEventData*)>(
      "System.Action_UIGalleryScrollItem_engine_EventSystems_PointerEventData");

  b.Class<UIStorySections>("UIStorySections", [](auto& c) {
    c.template Getter<&SectionListOf>("SectionList")
        .template Method<&UIStorySections::GetSectionPosition>("GetSectionPosition")
        .template Method<&UIStorySections::GetSectionLockPosition>("GetSectionLockPosition")
        .template Method<&UIStorySections::GetSectionPositionAndLockPosition>("GetSectionPositionAndLockPosition");
  });
  b.Class<UnfoldScrollView>("UnfoldScrollView", [](auto& c) {
    c.template Method<&UnfoldScrollView::SetLTR>("SetLTR")
        .template Method<&UnfoldScrollView::SetFold>("SetFold")
        .template Method<&UnfoldScrollView::AutoUnfold>("AutoUnfold")
        .template Method<&UnfoldScrollView::OnBeginDrag>("OnBeginDrag")
        .template Method<&UnfoldScrollView::OnEndDrag>("OnEndDrag")
        .template Field<&UnfoldScrollView::m_isLTR>("m_isLTR")
        .template Field<&UnfoldScrollView::m_offsetBoundary>("m_offsetBoundary")
        .template Field<&UnfoldScrollView::m_autoSpeed>("m_autoSpeed");
  });
  b.Class<PinBallUI>("PinBallUI", [](auto& c) {
    c.template SelfMethod<&PlayText>("PlayPath")
        .template SelfMethod<&PlayNumbers>("PlayPath")
        .template Method<&PinBallUI::Stop>("Stop")
        .template Method<&PinBallUI::RegisterEvent>("RegisterEvent")
        .template Getter<&PinBallUI::total>("total")
        .template Getter<&PinBallUI::enter>("enter")
        .template Getter<&PinBallUI::exit>("exit")
        .template Getter<&PinBallUI::hit1>("hit1")
        .template Getter<&PinBallUI::hit2>("hit2")
        .template Field<&PinBallUI::Scale>("Scale")
        .template Field<&PinBallUI::Speed>("Speed")
        .template Field<&PinBallUI::FixedLag>("FixedLag")
        .template Field<&PinBallUI::Offset>("Offset");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
