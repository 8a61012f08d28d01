// PuzzleImageEx: an extended image that shows one cell of its sprite cut
// into a grid of colNum columns (as many rows as totalCount cells need),
// picked by a colour index counted from 1. The index is also the control's
// colour, a code its hit test compares with the material's template texture
// so that only the piece's own pixels take clicks. Game places the cell
// where it lies in the whole picture, Icon fits it into the control keeping
// its proportions, Default draws like a plain ImageEx. Grid sizes below 1
// count as 1.
#pragma once

#include "ui/ImageEx.h"

namespace Lumora::GameFramework {

class PuzzleImageEx : public ImageEx {
 public:
  enum class PuzzleMode { Game = 0, Icon = 1, Default = 2 };

  PuzzleImageEx() = default;
  std::string TypeName() const override { return "PuzzleImageEx"; }
  void Transfer(engine::Serializer& s) override;

  int colorIndex() const { return m_colorIndex; }
  void SetColorIndexProperty(int value) { SetColorIndex(value, totalCount); }
  // Stores both and sets the control's colour to the index's code.
  void SetColorIndex(int colorIndex, int totalCount);
  // The colour code of an index among that many cells.
  static engine::Color32 ColorCode(int colorIndex, int totalCount);

  // Material switches; each throws when the control has no material of its own.
  void SetEnableShadow(bool value);
  void SetOulineEnable(bool value);
  void SetOulineWidth(float value);
  void SetFlashProgress(float value);
  void SetGray(bool value);

  bool IsRaycastLocationValid(const engine::Vector2& screenPoint, const engine::Camera* eventCamera) const override;

  engine::Ref<engine::Material> sourceMat;
  float uvExpandPixels = 40.0f;
  PuzzleMode puzzleMode = PuzzleMode::Game;
  int colNum = 3;
  int totalCount = 9;
  int m_colorIndex = 1;

 protected:
  void Awake() override;
  void OnPopulateMesh(engine::VertexHelper& vh) override;

 private:
  engine::Material* SwitchMaterial() const;
};

}  // namespace Lumora::GameFramework
