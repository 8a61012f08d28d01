/*
 * Reads and writes the geometry of UI rectangles, layout groups and layout elements, returning
 * results as plain values or through reference parameters. Geometry calls that take a general
 * Component reach its rectangle through RectOf, while specific types are checked with Need.
 * Setters for one axis read the current pair and write it back with the other axis kept.
 * GetContentSize rebuilds the layout before measuring, whereas ScrollToTarget uses the positions
 * the children already have, so the grid must be laid out before that call.
 */
#include "facade/EngineExtension.h"

#include <cmath>
#include <limits>

#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RecyclingScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "ui/ImageEx.h"

namespace Lumora::GameFramework {

namespace {

using engine::Vector2;

// Straight-line distance below 0.0001, in double precision.
bool Within(double dx, double dy, double dz = 0.0) { return std::sqrt(dx * dx + dy * dy + dz * dz) < 0.0001; }

// The nine alignment points, upper left first.
constexpr Vector2 kAnchorPoints[9] = {{0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {0.5f, 0.5f},
                                      {1.0f, 0.5f}, {0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}};

// side is a pointer to member, so one lookup serves all four sides: &RectOffset::top picks the top
// value from the group's padding. A missing layout group counts as 0, while a null component
// throws.
int Padding(engine::Component* cmpt, int engine::RectOffset::*side) {
  auto* group = EngineExtension::Need(cmpt).gameObject()->GetComponent<engine::LayoutGroup>();
  return group ? group->padding().*side : 0;
}

}  // namespace

// ---------------------------------------------------------------- sizes, positions and rectangles

float EngineExtension::GetWidth(RectTransform* item) { return Need(item).rect().width; }

float EngineExtension::GetHeight(RectTransform* item) { return Need(item).rect().height; }

float EngineExtension::GetHalfWidth(RectTransform* item) { return Need(item).rect().width * 0.5f; }

float EngineExtension::GetHalfHeight(RectTransform* item) { return Need(item).rect().height * 0.5f; }

float EngineExtension::GetX(RectTransform* item) { return Need(item).anchoredPosition().x; }

float EngineExtension::GetY(RectTransform* item) { return Need(item).anchoredPosition().y; }

float EngineExtension::GetRectWidth(Component* cmpt) { return RectOf(cmpt).rect().width; }

void EngineExtension::GetRectHeight(Component* cmpt, float& height) { height = RectOf(cmpt).rect().height; }

void EngineExtension::GetRectSize(Component* cmpt, float& width, float& height) {
  const engine::Rect r = RectOf(cmpt).rect();
  width = r.width;
  height = r.height;
}

// x and y come from rect(), not from anchoredPosition() as in GetX and GetY, so the two pairs are
// not interchangeable.
void EngineExtension::GetRectEx(RectTransform* rectTrans, float& x, float& y, float& width, float& height) {
  const engine::Rect r = Need(rectTrans).rect();
  x = r.x;
  y = r.y;
  width = r.width;
  height = r.height;
}

void EngineExtension::GetRectWithPixel(RectTransform* rectTransform, float& x, float& y, float& width, float& height,
                                       float& widthPixel, float& heightPixel) {
  // Runs first because the pixel sizes below are computed from the width and height it fills in.
  GetRectEx(rectTransform, x, y, width, height);
  // The scaler's match is left out on purpose: width and height scale on their own.
  const Vector2 reference = GameConfig::gameData->MainUIScaler->referenceResolution();
  // A width of 400 on a screen 960 pixels wide with a reference width of 1920 gives 400 * 960 /
  // 1920 = 200.
  widthPixel = width * static_cast<float>(engine::Screen::Width()) / reference.x;
  heightPixel = height * static_cast<float>(engine::Screen::Height()) / reference.y;
}

void EngineExtension::SetSizeDelta(Component* cmpt, const Vector2& size) { RectOf(cmpt).SetSizeDelta(size); }

void EngineExtension::SetSizeDeltaEx(Component* cmpt, float x, float y) { RectOf(cmpt).SetSizeDelta({x, y}); }

void EngineExtension::SetSizeDeltaX(Component* cmpt, float x) {
  RectTransform& r = RectOf(cmpt);
  r.SetSizeDelta({x, r.sizeDelta().y});
}

void EngineExtension::SetSizeDeltaY(Component* cmpt, float y) {
  RectTransform& r = RectOf(cmpt);
  r.SetSizeDelta({r.sizeDelta().x, y});
}

void EngineExtension::GetSizeDeltaEx(Component* cmpt, float& x, float& y) {
  const Vector2 s = RectOf(cmpt).sizeDelta();
  x = s.x;
  y = s.y;
}

void EngineExtension::GetSizeDeltaX(Component* cmpt, float& x) { x = RectOf(cmpt).sizeDelta().x; }

void EngineExtension::GetSizeDeltaY(Component* cmpt, float& y) { y = RectOf(cmpt).sizeDelta().y; }

void EngineExtension::GetAnchoredPosition(Component* cmpt, float& x, float& y) {
  const Vector2 p = RectOf(cmpt).anchoredPosition();
  x = p.x;
  y = p.y;
}

void EngineExtension::GetAnchoredPositionX(Component* cmpt, float& x) { x = RectOf(cmpt).anchoredPosition().x; }

void EngineExtension::GetAnchoredPositionY(Component* cmpt, float& y) { y = RectOf(cmpt).anchoredPosition().y; }

void EngineExtension::SetAnchoredPosition(Component* cmpt, const Vector2& pos) {
  RectOf(cmpt).SetAnchoredPosition(pos);
}

void EngineExtension::SetAnchoredPositionEx(Component* cmpt, float x, float y) {
  RectOf(cmpt).SetAnchoredPosition({x, y});
}

void EngineExtension::SetAnchoredPositionX(Component* cmpt, float x) {
  RectTransform& r = RectOf(cmpt);
  r.SetAnchoredPosition({x, r.anchoredPosition().y});
}

void EngineExtension::SetAnchoredPositionY(Component* cmpt, float y) {
  RectTransform& r = RectOf(cmpt);
  r.SetAnchoredPosition({r.anchoredPosition().x, y});
}

// Returns true when the item is already at pos and was left alone, false when it had to be moved.
// An offset of 0.00005 counts as already there; 0.001 causes a write.
bool EngineExtension::CopyAnchoredPosition(RectTransform* cmpt, const Vector2& pos) {
  RectTransform& r = Need(cmpt);
  const Vector2 current = r.anchoredPosition();
  if (Within(static_cast<double>(current.x) - pos.x, static_cast<double>(current.y) - pos.y)) return true;
  r.SetAnchoredPosition(pos);
  return false;
}

void EngineExtension::SetPivotEx(RectTransform* rectTran, float x, float y) { Need(rectTran).SetPivot({x, y}); }

// The enum's numeric value becomes the table index, so its order has to match kAnchorPoints: 0 is
// upper left and 8 is lower right.
void EngineExtension::SetAnchor(RectTransform* cmpt, engine::TextAnchor anchor) {
  SetAnchor(cmpt, static_cast<int>(anchor));
}

void EngineExtension::SetAnchor(RectTransform* cmpt, int a) {
  RectTransform& r = Need(cmpt);
  // Other indices leave the anchors as they are; without this test the table would be read out of
  // bounds.
  if (a < 0 || a > 8) return;
  r.SetAnchorMin(kAnchorPoints[a]);
  r.SetAnchorMax(kAnchorPoints[a]);
}

void EngineExtension::SetAnchorEx(Component* cmpt, float minX, float minY, float maxX, float maxY) {
  RectTransform& r = RectOf(cmpt);
  r.SetAnchorMin({minX, minY});
  r.SetAnchorMax({maxX, maxY});
}

// left and bottom make the minimum offset, right and up the maximum one. The values are stored as
// given, with no sign change for the right and upper sides.
void EngineExtension::SetRectOffset(Component* cmpt, float left, float right, float up, float bottom) {
  RectTransform& r = RectOf(cmpt);
  r.SetOffsetMin({left, bottom});
  r.SetOffsetMax({right, up});
}

// Size and pivot are written on every successful call. The return value speaks of position alone:
// true for a match within 0.0001, false after a move.
bool EngineExtension::CopyRectTransform(RectTransform* cmpt, engine::Button* tarBtn) {
  RectTransform& r = Need(cmpt);
  const RectTransform& target = RectOf(tarBtn);
  const engine::Rect size = target.rect();
  r.SetSizeDelta({size.width, size.height});
  r.SetPivot(target.pivot());
  // Read after the pivot is set, so the comparison uses the position the item has with its new
  // pivot.
  const Vector3 from = r.Position();
  const Vector3 to = target.Position();
  if (Within(static_cast<double>(from.x) - to.x, static_cast<double>(from.y) - to.y,
             static_cast<double>(from.z) - to.z)) {
    return true;
  }
  r.SetPosition(to);
  return false;
}

bool EngineExtension::CopyRectTransform(engine::Button* srcBtn, engine::Button* tarBtn) {
  return CopyRectTransform(&RectOf(srcBtn), tarBtn);
}

void EngineExtension::ForceRebuildLayoutImmediate(RectTransform* cmpt) {
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(&Need(cmpt));
}

// One axis is measured and the other taken from the rectangle. Horizontal is tested first, so with
// PreferredSize on both axes the width is the preferred one and the height is the rectangle's.
// With it on neither, the result is (0, 0).
engine::Vector2 EngineExtension::GetContentSize(engine::ContentSizeFitter* fitter, RectTransform* rect) {
  engine::ContentSizeFitter& f = Need(fitter);
  RectTransform& r = Need(rect);
  // The rebuild has to come first, so that the sizes read below reflect the current content.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(&r);
  using Fit = engine::ContentSizeFitter::FitMode;
  if (f.horizontalFit() == Fit::PreferredSize) return {engine::LayoutUtility::GetPreferredWidth(&r), r.rect().height};
  if (f.verticalFit() == Fit::PreferredSize) return {r.rect().width, engine::LayoutUtility::GetPreferredHeight(&r)};
  return {0.0f, 0.0f};
}

void EngineExtension::SetImageRectEx(engine::Image* img, float preferredSizeScale) {
  engine::Image& image = Need(img);
  RectOf(&image).SetSizeDelta(
      {image.preferredWidth() * preferredSizeScale, image.preferredHeight() * preferredSizeScale});
}

bool EngineExtension::Contains(const engine::RectInt& rect, int x, int y) { return rect.Contains({x, y}); }

// ---------------------------------------------------------------- layout groups and elements

int EngineExtension::GetLayoutGroupPaddingTop(Component* cmpt) { return Padding(cmpt, &engine::RectOffset::top); }

int EngineExtension::GetLayoutGroupPaddingBottom(engine::LayoutGroup* cmpt) {
  return Padding(cmpt, &engine::RectOffset::bottom);
}

int EngineExtension::GetLayoutGroupPaddingLeft(engine::LayoutGroup* cmpt) {
  return Padding(cmpt, &engine::RectOffset::left);
}

int EngineExtension::GetLayoutGroupPaddingRight(engine::LayoutGroup* cmpt) {
  return Padding(cmpt, &engine::RectOffset::right);
}

float EngineExtension::GetHorizontalOrVerticalLayoutGroupSpacing(Component* cmpt) {
  auto* group = Need(cmpt).gameObject()->GetComponent<engine::HorizontalOrVerticalLayoutGroup>();
  return group ? group->spacing() : 0.0f;
}

void EngineExtension::SetHorizontalOrVerticalLayoutGroupSpacing(Component* cmpt, float spacing) {
  if (auto* group = Need(cmpt).gameObject()->GetComponent<engine::HorizontalOrVerticalLayoutGroup>()) {
    group->SetSpacing(spacing);
  }
}

void EngineExtension::SetPadding(engine::LayoutGroup* layout, int left, int right, int top, int bottom) {
  Need(layout).SetPadding(engine::RectOffset(left, right, top, bottom));
}

void EngineExtension::SetPaddingTop(engine::LayoutGroup* layout, int top) {
  engine::RectOffset padding = Need(layout).padding();
  padding.top = top;
  layout->SetPadding(padding);
}

// The number is cast without a range test, so the caller must pass a valid TextAnchor value;
// SetAnchor, by contrast, ignores an index outside its table.
void EngineExtension::SetChildAlignment(engine::LayoutGroup* layout, int alignment) {
  Need(layout).SetChildAlignment(static_cast<engine::TextAnchor>(alignment));
}

void EngineExtension::SetRecycleListPaddingLeft(engine::RecyclingScrollRect* layout, int left) {
  Need(layout).PaddingLeft = left;
}

void EngineExtension::SetRecycleListPaddingRight(engine::RecyclingScrollRect* layout, int right) {
  Need(layout).PaddingRight = right;
}

void EngineExtension::SetRecycleListPaddingTop(engine::RecyclingScrollRect* layout, int top) {
  Need(layout).PaddingTop = top;
}

void EngineExtension::SetRecycleListPaddingBottom(engine::RecyclingScrollRect* layout, int bottom) {
  Need(layout).PaddingBottom = bottom;
}

void EngineExtension::SetGridParams(engine::GridLayoutGroup* gridLayoutGroup, float cellSizeX, float cellSizeY,
                                    float spacingX) {
  engine::GridLayoutGroup& grid = Need(gridLayoutGroup);
  grid.SetCellSize({cellSizeX, cellSizeY});
  grid.SetSpacing({spacingX, grid.spacing().y});
}

void EngineExtension::SetStartCorner(engine::GridLayoutGroup* gridLayoutGroup, int corner) {
  Need(gridLayoutGroup).SetStartCorner(static_cast<engine::GridLayoutGroup::Corner>(corner));
}

// Moves the grid's own rectangle inside its parent to bring a row into view. index counts from 1,
// and the column count is worked out from where the children sit.
void EngineExtension::ScrollToTarget(engine::GridLayoutGroup* layout, int index) {
  engine::GridLayoutGroup& grid = Need(layout);
  RectTransform& content = RectOf(&grid);
  RectTransform& viewport = Need(dynamic_cast<RectTransform*>(content.Parent()));
  if (content.ChildCount() == 0) engine::ThrowNullReference(false);
  // Every check before anything moves.
  std::vector<RectTransform*> children;
  for (Transform* child : content.Children()) children.push_back(&Need(dynamic_cast<RectTransform*>(child)));
  const RectTransform* first = children.front();
  // The column count below relies on siblings filling a row before dropping to the next, so a
  // vertical start axis returns without scrolling.
  if (grid.startAxis() == engine::GridLayoutGroup::Axis::Vertical) return;
  const float firstY = first->anchoredPosition().y;
  int columns = 0;
  int counted = 0;
  for (const RectTransform* child : children) {
    if (!child->gameObject()->activeSelf()) continue;
    // y shrinks downwards, so the first active child below the starting height opens the second
    // row, and the number counted so far is the row length. If none is lower, columns stays 0 and
    // stands for a single row.
    if (child->anchoredPosition().y < firstY) {
      columns = counted;
      break;
    }
    ++counted;
  }
  // With 3 columns, indices 1 to 3 give row 0 and 4 to 6 give row 1. The test also avoids dividing
  // by zero when a single row was found.
  const int row = columns > 0 ? (index - 1) / columns : 0;
  const float contentHeight = content.rect().height;
  const float viewportHeight = viewport.rect().height;
  // Content that fits has nothing to scroll, and returning here also keeps the clamp's upper limit
  // above 0.
  if (contentHeight <= viewportHeight) return;
  float y = static_cast<float>(row) * first->rect().height;
  if (row > 0) y += static_cast<float>(grid.padding().top) + static_cast<float>(row - 1) * grid.spacing().y;
  // Keeps the content from moving past its end: with content 900 high and a viewport of 400, a y
  // of 650 becomes 500.
  y = engine::Mathf::Clamp(y, 0.0f, contentHeight - viewportHeight);
  content.SetAnchoredPosition({0.0f, y});
}

// Mind the argument order: height comes first and width second, the reverse of the method's name.
void EngineExtension::SetLayoutElementMinWidthAndHeight(engine::LayoutElement* item, float _minHeight,
                                                        float _minWidth) {
  Need(item).SetMinHeight(_minHeight);
  item->SetMinWidth(_minWidth);
}

void EngineExtension::SetLayoutElementMinWidth(engine::LayoutElement* item, float minWidth) {
  Need(item).SetMinWidth(minWidth);
}

void EngineExtension::SetLayoutElementMinHeight(engine::LayoutElement* item, float minHeight) {
  Need(item).SetMinHeight(minHeight);
}

// A null component is ignored. If either size is positive both are written, so (100, 0) sets a
// preferred height of 0. Otherwise an ImageEx supplies its own preferred size, and another kind of
// component is left alone.
void EngineExtension::SetLayoutSize(Component* cmpt, float width, float height) {
  if (!cmpt) return;
  // May be null; it is checked in the branches that write, so a call that writes nothing does not
  // require a LayoutElement.
  engine::LayoutElement* element = cmpt->gameObject()->GetComponent<engine::LayoutElement>();
  constexpr float kSmallest = std::numeric_limits<float>::denorm_min();  // 1.4e-45: any positive value
  if (width > kSmallest || height > kSmallest) {
    Need(element).SetPreferredWidth(width);
    element->SetPreferredHeight(height);
  } else if (auto* image = dynamic_cast<ImageEx*>(cmpt)) {
    Need(element).SetPreferredWidth(image->preferredWidth());
    element->SetPreferredHeight(image->preferredHeight());
  }
}

void EngineExtension::SetLayoutSize(Component* cmpt) { SetLayoutSize(cmpt, 0.0f, 0.0f); }

}  // namespace Lumora::GameFramework
