#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Serializer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

bool Counts(const Component* c) {
  const auto* b = dynamic_cast<const Behaviour*>(c);
  return !b || b->isActiveAndEnabled();
}

// 0 min, 1 preferred, 2 flexible. Images and texts speak at priority 0 with
// their own sizes; every other source through ILayoutElement.
float SourceValue(const Component* c, int axis, int kind, int& priority, bool& has) {
  has = false;
  if (const auto* e = dynamic_cast<const ILayoutElement*>(c)) {
    priority = e->layoutPriority();
    has = true;
    if (kind == 0) return axis == 0 ? e->minWidth() : e->minHeight();
    if (kind == 1) return axis == 0 ? e->preferredWidth() : e->preferredHeight();
    return axis == 0 ? e->flexibleWidth() : e->flexibleHeight();
  }
  priority = 0;
  if (const auto* img = dynamic_cast<const Image*>(c)) {
    has = true;
    if (kind == 0) return 0.0f;
    if (kind == 1) return axis == 0 ? img->preferredWidth() : img->preferredHeight();
    return -1.0f;
  }
  if (const auto* text = dynamic_cast<const Text*>(c)) {
    has = true;
    if (kind == 0) return 0.0f;
    if (kind == 1) return axis == 0 ? text->preferredWidth() : text->preferredHeight();
    return -1.0f;
  }
  return -1.0f;
}

float LayoutProperty(const RectTransform* rect, int axis, int kind, float defaultValue) {
  if (!rect) return 0.0f;
  float value = defaultValue;
  int maxPriority = INT_MIN;
  for (const auto& owned : rect->gameObject()->Components()) {
    const Component* c = owned.get();
    if (!Counts(c)) continue;
    int priority = 0;
    bool has = false;
    const float v = SourceValue(c, axis, kind, priority, has);
    if (!has || v < 0.0f) continue;
    if (priority > maxPriority) {
      maxPriority = priority;
      value = v;
    } else if (priority == maxPriority && v > value) {
      value = v;
    }
  }
  return value;
}

template <typename F>
void ForEachActive(RectTransform* rect, bool childrenFirst, F&& f) {
  if (!rect || !rect->gameObject()->activeInHierarchy()) return;
  if (!childrenFirst) f(rect);
  for (Transform* child : std::vector<Transform*>(rect->Children())) {
    if (auto* r = dynamic_cast<RectTransform*>(child)) ForEachActive(r, childrenFirst, f);
  }
  if (childrenFirst) f(rect);
}

template <typename T>
std::vector<T*> Enabled(const RectTransform* rect) {
  std::vector<T*> out;
  for (const auto& owned : rect->gameObject()->Components()) {
    auto* c = dynamic_cast<T*>(owned.get());
    if (c && Counts(owned.get())) out.push_back(c);
  }
  return out;
}

void CalculateInputs(RectTransform* rect, int axis) {
  ForEachActive(rect, true, [axis](RectTransform* r) {
    for (ILayoutElement* e : Enabled<ILayoutElement>(r)) {
      if (axis == 0) {
        e->CalculateLayoutInputHorizontal();
      } else {
        e->CalculateLayoutInputVertical();
      }
    }
  });
}

void Control(RectTransform* rect, int axis) {
  ForEachActive(rect, false, [axis](RectTransform* r) {
    // The rectangle's own size first, then what it places.
    for (ContentSizeFitter* f : Enabled<ContentSizeFitter>(r)) {
      if (axis == 0) {
        f->SetLayoutHorizontal();
      } else {
        f->SetLayoutVertical();
      }
    }
    for (LayoutGroup* g : Enabled<LayoutGroup>(r)) {
      if (axis == 0) {
        g->SetLayoutHorizontal();
      } else {
        g->SetLayoutVertical();
      }
    }
  });
}

}  // namespace

// ---------------------------------------------------------------- utility

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) { return LayoutProperty(rect, axis, 0, 0.0f); }

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  return std::max(LayoutProperty(rect, axis, 0, 0.0f), LayoutProperty(rect, axis, 1, 0.0f));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return LayoutProperty(rect, axis, 2, 0.0f);
}

// ---------------------------------------------------------------- rebuilder

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (!rect) return;
  CalculateInputs(rect, 0);
  Control(rect, 0);
  CalculateInputs(rect, 1);
  Control(rect, 1);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect) return;
  // The outermost group or fitter above a chain of layout sources lays it out.
  Transform* t = rect;
  while (t) {
    for (const auto& owned : t->gameObject()->Components()) {
      if (auto* g = dynamic_cast<LayoutGroup*>(owned.get())) g->SetDirty();
    }
    t = t->Parent();
    if (!t || !t->gameObject()->GetComponent<LayoutGroup>()) break;
  }
}

// ---------------------------------------------------------------- element

void LayoutElement::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("ignoreLayout", m_ignoreLayout);
  s.Field("minWidth", m_minWidth);
  s.Field("minHeight", m_minHeight);
  s.Field("preferredWidth", m_preferredWidth);
  s.Field("preferredHeight", m_preferredHeight);
  s.Field("flexibleWidth", m_flexibleWidth);
  s.Field("flexibleHeight", m_flexibleHeight);
  s.Field("layoutPriority", m_layoutPriority);
}

void LayoutElement::MarkParent() {
  if (auto* r = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::MarkLayoutForRebuild(r);
  if (Transform* p = transform()->Parent()) {
    if (auto* pr = dynamic_cast<RectTransform*>(p)) LayoutRebuilder::MarkLayoutForRebuild(pr);
  }
}

void LayoutElement::SetIgnoreLayout(bool value) {
  m_ignoreLayout = value;
  MarkParent();
}
void LayoutElement::SetMinWidth(float value) {
  m_minWidth = value;
  MarkParent();
}
void LayoutElement::SetMinHeight(float value) {
  m_minHeight = value;
  MarkParent();
}
void LayoutElement::SetPreferredWidth(float value) {
  m_preferredWidth = value;
  MarkParent();
}
void LayoutElement::SetPreferredHeight(float value) {
  m_preferredHeight = value;
  MarkParent();
}
void LayoutElement::SetFlexibleWidth(float value) {
  m_flexibleWidth = value;
  MarkParent();
}
void LayoutElement::SetFlexibleHeight(float value) {
  m_flexibleHeight = value;
  MarkParent();
}
void LayoutElement::SetLayoutPriority(int value) {
  m_layoutPriority = value;
  MarkParent();
}

// ---------------------------------------------------------------- group

void LayoutGroup::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("paddingLeft", m_padding.left);
  s.Field("paddingRight", m_padding.right);
  s.Field("paddingTop", m_padding.top);
  s.Field("paddingBottom", m_padding.bottom);
  s.Field("childAlignment", m_childAlignment);
  m_dirty = true;
}

void LayoutGroup::SetPadding(const RectOffset& padding) {
  m_padding = padding;
  m_dirty = true;
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
  m_childAlignment = alignment;
  m_dirty = true;
}

void LayoutGroup::OnDisable() {
  if (Transform* p = transform()->Parent()) {
    if (auto* pr = dynamic_cast<RectTransform*>(p)) LayoutRebuilder::MarkLayoutForRebuild(pr);
  }
}

void LayoutGroup::LateUpdate() {
  std::vector<ObjectId> seen;
  for (RectTransform* c : RectChildren()) seen.push_back(c->Id());
  if (!m_dirty && seen == m_seenChildren) return;
  m_dirty = false;
  m_seenChildren = std::move(seen);
  // A group inside another group is laid out by the outer one.
  if (Transform* p = transform()->Parent(); p && p->gameObject()->GetComponent<LayoutGroup>()) {
    if (auto* pr = dynamic_cast<RectTransform*>(p)) {
      LayoutRebuilder::ForceRebuildLayoutImmediate(pr);
      return;
    }
  }
  LayoutRebuilder::ForceRebuildLayoutImmediate(rectTransform());
}

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* child : transform()->Children()) {
    auto* r = dynamic_cast<RectTransform*>(child);
    if (!r || !r->gameObject()->activeInHierarchy()) continue;
    bool ignored = false;
    for (LayoutElement* e : Enabled<LayoutElement>(r)) ignored = ignored || e->ignoreLayout();
    if (!ignored) out.push_back(r);
  }
  return out;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  SetAxis(m_totalMin, axis, totalMin);
  SetAxis(m_totalPreferred, axis, totalPreferred);
  SetAxis(m_totalFlexible, axis, totalFlexible);
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(m_childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const RectTransform* rect = rectTransform();
  const float requiredSpace =
      requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical());
  const float available = rect ? Axis(rect->rect().Size(), axis) : 0.0f;
  const float surplus = available - requiredSpace;
  return static_cast<float>(axis == 0 ? m_padding.left : m_padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
  if (!child) return;
  child->SetAnchorMin({0.0f, 1.0f});
  child->SetAnchorMax({0.0f, 1.0f});
  const Vector2 size = child->sizeDelta();
  const Vector2 pivot = child->pivot();
  Vector2 anchored = child->anchoredPosition();
  SetAxis(anchored, axis,
          axis == 0 ? pos + Axis(size, 0) * Axis(pivot, 0) : -pos - Axis(size, 1) * (1.0f - Axis(pivot, 1)));
  child->SetAnchoredPosition(anchored);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  if (!child) return;
  child->SetAnchorMin({0.0f, 1.0f});
  child->SetAnchorMax({0.0f, 1.0f});
  Vector2 sizeDelta = child->sizeDelta();
  SetAxis(sizeDelta, axis, size);
  child->SetSizeDelta(sizeDelta);
  SetChildAlongAxis(child, axis, pos);
}

// ---------------------------------------------------------------- rows and columns

void HorizontalOrVerticalLayoutGroup::Transfer(Serializer& s) {
  LayoutGroup::Transfer(s);
  s.Field("spacing", m_spacing);
  s.Field("childForceExpandWidth", m_childForceExpandWidth);
  s.Field("childForceExpandHeight", m_childForceExpandHeight);
  s.Field("childControlWidth", m_childControlWidth);
  s.Field("childControlHeight", m_childControlHeight);
  s.Field("reverseArrangement", m_reverseArrangement);
  s.Field("childScaleWidth", m_childScaleWidth);
  s.Field("childScaleHeight", m_childScaleHeight);
}

void HorizontalOrVerticalLayoutGroup::SetReverseArrangement(bool value) {
  m_reverseArrangement = value;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildScaleWidth(bool value) {
  m_childScaleWidth = value;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildScaleHeight(bool value) {
  m_childScaleHeight = value;
  SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
  m_spacing = spacing;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool value) {
  m_childForceExpandWidth = value;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool value) {
  m_childForceExpandHeight = value;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool value) {
  m_childControlWidth = value;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool value) {
  m_childControlHeight = value;
  SetDirty();
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  if (!controlSize) {
    min = Axis(child->sizeDelta(), axis);
    preferred = min;
    flexible = 0.0f;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
  const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
  const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
  float totalMin = combinedPadding;
  float totalPreferred = combinedPadding;
  float totalFlexible = 0.0f;
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const std::vector<RectTransform*> children = RectChildren();
  for (const RectTransform* child : children) {
    float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + m_spacing;
      totalPreferred += preferred + m_spacing;
      totalFlexible += flexible;
    }
  }
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= m_spacing;
    totalPreferred -= m_spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const RectTransform* self = rectTransform();
  if (!self) return;
  const float size = Axis(self->rect().Size(), axis);
  const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
  const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
  const float alignment = GetAlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const float axisPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
  std::vector<RectTransform*> children = RectChildren();
  if (m_reverseArrangement) std::reverse(children.begin(), children.end());
  if (alongOtherAxis) {
    const float innerSize = size - axisPadding;
    for (RectTransform* child : children) {
      float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
      GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
      const float required = Mathf::Clamp(innerSize, min, flexible > 0.0f ? size : preferred);
      const float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        const float offsetInCell = (required - Axis(child->sizeDelta(), axis)) * alignment;
        SetChildAlongAxis(child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
  float flexibleMultiplier = 0.0f;
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0.0f) {
    if (GetTotalFlexibleSize(axis) == 0.0f) {
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - axisPadding);
    } else if (GetTotalFlexibleSize(axis) > 0.0f) {
      flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
  }
  float minMaxLerp = 0.0f;
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
    minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
  }
  for (RectTransform* child : children) {
    float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    const float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      const float offsetInCell = (childSize - Axis(child->sizeDelta(), axis)) * alignment;
      SetChildAlongAxis(child, axis, pos + offsetInCell);
    }
    pos += childSize + m_spacing;
  }
}

// ---------------------------------------------------------------- grid

void GridLayoutGroup::Transfer(Serializer& s) {
  LayoutGroup::Transfer(s);
  s.Field("startCorner", m_startCorner);
  s.Field("startAxis", m_startAxis);
  s.Field("cellSize", m_cellSize);
  s.Field("spacing", m_spacing);
  s.Field("constraint", m_constraint);
  s.Field("constraintCount", m_constraintCount);
}

void GridLayoutGroup::SetStartCorner(Corner corner) {
  m_startCorner = corner;
  SetDirty();
}
void GridLayoutGroup::SetStartAxis(Axis axis) {
  m_startAxis = axis;
  SetDirty();
}
void GridLayoutGroup::SetCellSize(const Vector2& size) {
  m_cellSize = size;
  SetDirty();
}
void GridLayoutGroup::SetSpacing(const Vector2& spacing) {
  m_spacing = spacing;
  SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint constraint) {
  m_constraint = constraint;
  SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int count) {
  m_constraintCount = std::max(1, count);
  SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  const int count = static_cast<int>(RectChildren().size());
  int minColumns = 0;
  int preferredColumns = 0;
  if (m_constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = m_constraintCount;
  } else if (m_constraint == Constraint::FixedRowCount) {
    minColumns = preferredColumns =
        static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(m_constraintCount) - 0.001f));
  } else {
    minColumns = 1;
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  }
  const float pad = static_cast<float>(padding().horizontal());
  SetLayoutInputForAxis(pad + (m_cellSize.x + m_spacing.x) * static_cast<float>(minColumns) - m_spacing.x,
                        pad + (m_cellSize.x + m_spacing.x) * static_cast<float>(preferredColumns) - m_spacing.x,
                        -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = static_cast<int>(RectChildren().size());
  int minRows = 0;
  if (m_constraint == Constraint::FixedColumnCount) {
    minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(m_constraintCount) - 0.001f));
  } else if (m_constraint == Constraint::FixedRowCount) {
    minRows = m_constraintCount;
  } else {
    const RectTransform* self = rectTransform();
    const float width = self ? self->rect().width : 0.0f;
    const int cellCountX = std::max(1, static_cast<int>(std::floor(
                                           (width - static_cast<float>(padding().horizontal()) + m_spacing.x + 0.001f) /
                                           (m_cellSize.x + m_spacing.x))));
    minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellCountX)));
  }
  const float minSpace = static_cast<float>(padding().vertical()) +
                         (m_cellSize.y + m_spacing.y) * static_cast<float>(minRows) - m_spacing.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const std::vector<RectTransform*> children = RectChildren();
  const RectTransform* self = rectTransform();
  if (!self) return;
  if (axis == 0) {
    // Sizes only; the positions follow with the vertical pass.
    for (RectTransform* child : children) {
      child->SetAnchorMin({0.0f, 1.0f});
      child->SetAnchorMax({0.0f, 1.0f});
      child->SetSizeDelta(m_cellSize);
    }
    return;
  }
  const int count = static_cast<int>(children.size());
  const float width = self->rect().width;
  const float height = self->rect().height;
  int cellCountX = 1;
  int cellCountY = 1;
  if (m_constraint == Constraint::FixedColumnCount) {
    cellCountX = m_constraintCount;
    if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
  } else if (m_constraint == Constraint::FixedRowCount) {
    cellCountY = m_constraintCount;
    if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
  } else {
    auto fit = [](float space, float pad, float cell, float gap) {
      if (cell + gap <= 0.0f) return INT_MAX;
      return std::max(1, static_cast<int>(std::floor((space - pad + gap + 0.001f) / (cell + gap))));
    };
    cellCountX = fit(width, static_cast<float>(padding().horizontal()), m_cellSize.x, m_spacing.x);
    cellCountY = fit(height, static_cast<float>(padding().vertical()), m_cellSize.y, m_spacing.y);
  }
  const int cornerX = static_cast<int>(m_startCorner) % 2;
  const int cornerY = static_cast<int>(m_startCorner) / 2;
  int cellsPerMainAxis = 0;
  int actualX = 0;
  int actualY = 0;
  auto rows = [count](int perAxis) {
    return static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(std::max(1, perAxis))));
  };
  if (m_startAxis == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    actualX = std::clamp(cellCountX, 1, std::max(1, count));
    actualY = std::clamp(cellCountY, 1, std::max(1, rows(cellsPerMainAxis)));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, std::max(1, count));
    actualX = std::clamp(cellCountX, 1, std::max(1, rows(cellsPerMainAxis)));
  }
  const Vector2 required(static_cast<float>(actualX) * m_cellSize.x + static_cast<float>(actualX - 1) * m_spacing.x,
                         static_cast<float>(actualY) * m_cellSize.y + static_cast<float>(actualY - 1) * m_spacing.y);
  const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  cellsPerMainAxis = std::max(1, cellsPerMainAxis);
  for (int i = 0; i < count; ++i) {
    int posX = 0;
    int posY = 0;
    if (m_startAxis == Axis::Horizontal) {
      posX = i % cellsPerMainAxis;
      posY = i / cellsPerMainAxis;
    } else {
      posX = i / cellsPerMainAxis;
      posY = i % cellsPerMainAxis;
    }
    if (cornerX == 1) posX = actualX - 1 - posX;
    if (cornerY == 1) posY = actualY - 1 - posY;
    RectTransform* child = children[static_cast<size_t>(i)];
    SetChildAlongAxis(child, 0, start.x + (m_cellSize.x + m_spacing.x) * static_cast<float>(posX), m_cellSize.x);
    SetChildAlongAxis(child, 1, start.y + (m_cellSize.y + m_spacing.y) * static_cast<float>(posY), m_cellSize.y);
  }
}

// ---------------------------------------------------------------- fitter

void ContentSizeFitter::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("horizontalFit", m_horizontalFit);
  s.Field("verticalFit", m_verticalFit);
  m_dirty = true;
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
  m_horizontalFit = mode;
  m_dirty = true;
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
  m_verticalFit = mode;
  m_dirty = true;
}

void ContentSizeFitter::LateUpdate() {
  if (!m_dirty) return;
  m_dirty = false;
  if (auto* r = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::ForceRebuildLayoutImmediate(r);
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
  auto* rect = dynamic_cast<RectTransform*>(transform());
  const FitMode fit = axis == 0 ? m_horizontalFit : m_verticalFit;
  if (!rect || fit == FitMode::Unconstrained) return;
  const float size =
      fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
  rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine
