// Automatic layout of UI rectangles.
//
//   LayoutUtility       the min, preferred and flexible sizes an object asks
//                       for, from its layout sources (layout elements, layout
//                       groups, images, texts) by priority
//   LayoutElement       sizes set by hand, overriding the others
//   LayoutGroup         places the rectangles of its active children:
//     HorizontalLayoutGroup, VerticalLayoutGroup   in a row or a column
//     GridLayoutGroup                              in cells of one size
//   ContentSizeFitter   sizes its own rectangle to its min or preferred size
//   LayoutRebuilder     the rebuild: sizes bottom-up, then placements top-down,
//                       horizontal before vertical
//
// A group or fitter rebuilds its own rectangle in its late update once
// something it depends on changed (its settings, its enabling, the set of
// active children); ForceRebuildLayoutImmediate does it at once.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Vector.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;

// Paddings in whole units; horizontal = left + right, vertical = top + bottom.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  constexpr RectOffset() = default;
  constexpr RectOffset(int left_, int right_, int top_, int bottom_)
      : left(left_), right(right_), top(top_), bottom(bottom_) {}
  constexpr int horizontal() const { return left + right; }
  constexpr int vertical() const { return top + bottom; }
  friend constexpr bool operator==(const RectOffset&, const RectOffset&) = default;
};

// A source of layout sizes; a negative value means "no say".
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const = 0;
  virtual float preferredWidth() const = 0;
  virtual float flexibleWidth() const = 0;
  virtual float minHeight() const = 0;
  virtual float preferredHeight() const = 0;
  virtual float flexibleHeight() const = 0;
  virtual int layoutPriority() const = 0;
};

class LayoutUtility {
 public:
  // axis 0 horizontal, 1 vertical. Min: 0 by default; preferred: at least the
  // min; flexible: 0 by default.
  static float GetMinSize(const RectTransform* rect, int axis);
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
  static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
  static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
  static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
};

class LayoutElement : public UIBehaviour, public ILayoutElement {
 public:
  std::string TypeName() const override { return "LayoutElement"; }
  void Transfer(Serializer& s) override;

  // Left out of its parent's layout group.
  bool ignoreLayout() const { return m_ignoreLayout; }
  void SetIgnoreLayout(bool value);
  float minWidth() const override { return m_minWidth; }
  void SetMinWidth(float value);
  float minHeight() const override { return m_minHeight; }
  void SetMinHeight(float value);
  float preferredWidth() const override { return m_preferredWidth; }
  void SetPreferredWidth(float value);
  float preferredHeight() const override { return m_preferredHeight; }
  void SetPreferredHeight(float value);
  float flexibleWidth() const override { return m_flexibleWidth; }
  void SetFlexibleWidth(float value);
  float flexibleHeight() const override { return m_flexibleHeight; }
  void SetFlexibleHeight(float value);
  int layoutPriority() const override { return m_layoutPriority; }
  void SetLayoutPriority(int value);

 protected:
  void OnEnable() override { MarkParent(); }
  void OnDisable() override { MarkParent(); }

 private:
  void MarkParent();

  bool m_ignoreLayout = false;
  float m_minWidth = -1.0f;
  float m_minHeight = -1.0f;
  float m_preferredWidth = -1.0f;
  float m_preferredHeight = -1.0f;
  float m_flexibleWidth = -1.0f;
  float m_flexibleHeight = -1.0f;
  int m_layoutPriority = 1;
};

class LayoutGroup : public UIBehaviour, public ILayoutElement {
 public:
  void Transfer(Serializer& s) override;

  const RectOffset& padding() const { return m_padding; }
  void SetPadding(const RectOffset& padding);
  TextAnchor childAlignment() const { return m_childAlignment; }
  void SetChildAlignment(TextAnchor alignment);

  // ILayoutElement: what the group needs for its children.
  float minWidth() const override { return m_totalMin.x; }
  float preferredWidth() const override { return m_totalPreferred.x; }
  float flexibleWidth() const override { return m_totalFlexible.x; }
  float minHeight() const override { return m_totalMin.y; }
  float preferredHeight() const override { return m_totalPreferred.y; }
  float flexibleHeight() const override { return m_totalFlexible.y; }
  int layoutPriority() const override { return 0; }

  // Places the children along one axis (after the inputs were calculated).
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;

  // Rebuilds at the next late update.
  void SetDirty() { m_dirty = true; }

 protected:
  void OnEnable() override { m_dirty = true; }
  void OnDisable() override;
  void LateUpdate() override;

  RectTransform* rectTransform() const;
  // The active children with a UI rectangle, not ignoring layout, in order.
  std::vector<RectTransform*> RectChildren() const;
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  float GetTotalPreferredSize(int axis) const { return axis == 0 ? m_totalPreferred.x : m_totalPreferred.y; }
  float GetTotalMinSize(int axis) const { return axis == 0 ? m_totalMin.x : m_totalMin.y; }
  float GetTotalFlexibleSize(int axis) const { return axis == 0 ? m_totalFlexible.x : m_totalFlexible.y; }
  // Where content of that size (padding excluded) starts on the axis.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const;
  // Anchors the child to the parent's upper-left corner and places it `pos`
  // in from the left (axis 0) or top (axis 1) edge, with `size` or its own.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);

 private:
  RectOffset m_padding;
  TextAnchor m_childAlignment = TextAnchor::UpperLeft;
  Vector2 m_totalMin;
  Vector2 m_totalPreferred;
  Vector2 m_totalFlexible;
  bool m_dirty = true;
  std::vector<ObjectId> m_seenChildren;  // what the last rebuild laid out
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  void Transfer(Serializer& s) override;

  float spacing() const { return m_spacing; }
  void SetSpacing(float spacing);
  bool childForceExpandWidth() const { return m_childForceExpandWidth; }
  void SetChildForceExpandWidth(bool value);
  bool childForceExpandHeight() const { return m_childForceExpandHeight; }
  void SetChildForceExpandHeight(bool value);
  bool childControlWidth() const { return m_childControlWidth; }
  void SetChildControlWidth(bool value);
  bool childControlHeight() const { return m_childControlHeight; }
  void SetChildControlHeight(bool value);
  // Lays the children out from the last one.
  bool reverseArrangement() const { return m_reverseArrangement; }
  void SetReverseArrangement(bool value);
  // Kept for authors and schemes; the sizes here do not read child scales.
  bool childScaleWidth() const { return m_childScaleWidth; }
  void SetChildScaleWidth(bool value);
  bool childScaleHeight() const { return m_childScaleHeight; }
  void SetChildScaleHeight(bool value);

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(const RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;

  float m_spacing = 0.0f;
  bool m_childForceExpandWidth = true;
  bool m_childForceExpandHeight = true;
  bool m_childControlWidth = true;
  bool m_childControlHeight = true;
  bool m_reverseArrangement = false;
  bool m_childScaleWidth = false;
  bool m_childScaleHeight = false;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  std::string TypeName() const override { return "HorizontalLayoutGroup"; }
  void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, false); }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  std::string TypeName() const override { return "VerticalLayoutGroup"; }
  void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, true); }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  std::string TypeName() const override { return "GridLayoutGroup"; }
  void Transfer(Serializer& s) override;

  Corner startCorner() const { return m_startCorner; }
  void SetStartCorner(Corner corner);
  // The axis filled first: Horizontal fills rows.
  Axis startAxis() const { return m_startAxis; }
  void SetStartAxis(Axis axis);
  const Vector2& cellSize() const { return m_cellSize; }
  void SetCellSize(const Vector2& size);
  const Vector2& spacing() const { return m_spacing; }
  void SetSpacing(const Vector2& spacing);
  Constraint constraint() const { return m_constraint; }
  void SetConstraint(Constraint constraint);
  int constraintCount() const { return m_constraintCount; }
  void SetConstraintCount(int count);

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 private:
  void SetCellsAlongAxis(int axis);

  Corner m_startCorner = Corner::UpperLeft;
  Axis m_startAxis = Axis::Horizontal;
  Vector2 m_cellSize{100.0f, 100.0f};
  Vector2 m_spacing{0.0f, 0.0f};
  Constraint m_constraint = Constraint::Flexible;
  int m_constraintCount = 2;
};

class ContentSizeFitter final : public UIBehaviour {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  std::string TypeName() const override { return "ContentSizeFitter"; }
  void Transfer(Serializer& s) override;

  FitMode horizontalFit() const { return m_horizontalFit; }
  void SetHorizontalFit(FitMode mode);
  FitMode verticalFit() const { return m_verticalFit; }
  void SetVerticalFit(FitMode mode);

  // Sizes the rectangle along one axis (its sources' sizes calculated).
  void SetLayoutHorizontal() { HandleSelfFittingAlongAxis(0); }
  void SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

 protected:
  void OnEnable() override { m_dirty = true; }
  void LateUpdate() override;

 private:
  void HandleSelfFittingAlongAxis(int axis);

  FitMode m_horizontalFit = FitMode::Unconstrained;
  FitMode m_verticalFit = FitMode::Unconstrained;
  bool m_dirty = true;
};

class LayoutRebuilder {
 public:
  // Calculates the sizes of everything below `rect` (children first), then
  // places and sizes it from the top, horizontal then vertical; inactive
  // objects are skipped.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  // Marks the layout group or fitter that lays `rect` out for its next late update.
  static void MarkLayoutForRebuild(RectTransform* rect);
};

}  // namespace engine
