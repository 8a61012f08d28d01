// The recycling scroll list, which re-uses a few item views for a long list.
// A stand-in for now: it keeps its four paddings (written directly, nothing
// is refreshed), its scroll axis, the direction items run in and, for a
// grid, the direction of its rows; it lays nothing out.
#pragma once

#include "engine/Component.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RecyclingScrollRect final : public UIBehaviour {
 public:
  std::string TypeName() const override { return "RecyclingScrollRect"; }
  void Transfer(Serializer& s) override;

  int PaddingLeft = 0;
  int PaddingRight = 0;
  int PaddingTop = 0;
  int PaddingBottom = 0;

  enum class RowDirection { LeftToRight = 0, RightToLeft = 1 };
  // Scrolls along x (else along y).
  bool Horizontal = false;
  // Items run from the start edge (left or top) on; false: from the far edge.
  bool IsForward = true;
  // Lays its items out in a grid of rows.
  bool IsGrid = false;
  RowDirection GridRowDirection = RowDirection::LeftToRight;
};

}  // namespace engine
