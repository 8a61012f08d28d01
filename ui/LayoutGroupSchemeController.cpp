/*
 * Stores, applies and mirrors sets of layout group settings. ApplyScheme copies the flagged values
 * of one set to the target group, while Flip changes the stored sets and leaves the group alone,
 * so a flip shows only after the next apply. Both read the same option flags, and a value without
 * its flag is neither applied nor mirrored.
 */
#include "ui/LayoutGroupSchemeController.h"

#include <utility>

namespace Lumora::GameFramework {

namespace {

// Gives a RectOffset the Transfer method that TransferRecord calls. It holds a reference, so
// values read through it land directly in the data set's padding, which must outlive the record.
struct PaddingRecord {
  engine::RectOffset& p;
  void Transfer(engine::Serializer& s) {
    s.Field("left", p.left);
    s.Field("right", p.right);
    s.Field("top", p.top);
    s.Field("bottom", p.bottom);
  }
};

}  // namespace

void LayoutGroupSchemeData::Transfer(engine::Serializer& s) {
  SchemeControllerDataBase::Transfer(s);
  s.Field("options", options);
  PaddingRecord record{padding};
  TransferRecord(s, "padding", record);
  s.Field("spacing", spacing);
  s.Field("childAlignment", childAlignment);
  s.Field("reverseArrangement", reverseArrangement);
  s.Field("controlChildSize", controlChildSize);
  s.Field("useChildScale", useChildScale);
  s.Field("childForceExpandWidth", childForceExpandWidth);
  s.Field("controlChildHeight", controlChildHeight);
  s.Field("useChildScaleHeight", useChildScaleHeight);
  s.Field("childForceExpandHeight", childForceExpandHeight);
}

// Its own inverse: mirroring twice gives back the first anchor.
engine::TextAnchor MirrorAlignment(engine::TextAnchor anchor) {
  using A = engine::TextAnchor;
  switch (anchor) {
    case A::UpperLeft: return A::UpperRight;
    case A::UpperRight: return A::UpperLeft;
    case A::MiddleLeft: return A::MiddleRight;
    case A::MiddleRight: return A::MiddleLeft;
    case A::LowerLeft: return A::LowerRight;
    case A::LowerRight: return A::LowerLeft;
    default: return anchor;
  }
}

template <typename Group, typename Data>
void LayoutGroupSchemeController<Group, Data>::ApplyScheme(int index) {
  // The base depends on the template parameters, so its members are reached through this->;
  // without it the names would not be looked up there.
  if (!this->IsValidIndex(index)) return;
  Group* group = target.Get();
  if (!group) return;
  const Data& d = this->datas[static_cast<size_t>(index)];
  const int32_t o = d.options;
  using O = LayoutGroupSchemeData;
  // Each flag is tested on its own: options 5 (1 + 4) sets the padding and the child alignment and
  // leaves the other settings as they are.
  if (o & O::Padding) {
    engine::RectOffset padding = group->padding();
    padding.left = d.padding.left;
    padding.right = d.padding.right;
    group->SetPadding(padding);
  }
  if (o & O::Spacing) group->SetSpacing(d.spacing);
  if (o & O::ChildAlignment) group->SetChildAlignment(d.childAlignment);
  if (o & O::ReverseArrangement) group->SetReverseArrangement(d.reverseArrangement);
  if (o & O::ControlChildSize) group->SetChildControlWidth(d.controlChildSize);
  if (o & O::UseChildScale) group->SetChildScaleWidth(d.useChildScale);
  if (o & O::ChildForceExpandWidth) group->SetChildForceExpandWidth(d.childForceExpandWidth);
  if (o & O::ControlChildHeight) group->SetChildControlHeight(d.controlChildHeight);
  if (o & O::UseChildScaleHeight) group->SetChildScaleHeight(d.useChildScaleHeight);
  if (o & O::ChildForceExpandHeight) group->SetChildForceExpandHeight(d.childForceExpandHeight);
}

template <typename Group, typename Data>
void LayoutGroupSchemeController<Group, Data>::Flip() {
  // A flagged padding of left 10 and right 30 becomes 30 and 10. A second call restores it, so
  // callers must flip once per change of direction.
  for (Data& d : this->datas) {
    if (d.options & LayoutGroupSchemeData::Padding) std::swap(d.padding.left, d.padding.right);
    if (d.options & LayoutGroupSchemeData::ChildAlignment) d.childAlignment = MirrorAlignment(d.childAlignment);
  }
}

// The member bodies live in this source file, so each Group and Data pair in use needs an
// instantiation here, or its users fail to link.
template class LayoutGroupSchemeController<engine::HorizontalLayoutGroup, HorizontalLayoutGroupSchemeData>;
template class LayoutGroupSchemeController<engine::VerticalLayoutGroup, VerticalLayoutGroupSchemeData>;

}  // namespace Lumora::GameFramework
