// ExpertCityWallAnimTransformSetter: on an expert-city building part, puts
// every marked piece into its start pose (scale 0, walls raised to local
// y 4) or its final pose (scale 1, walls at y 0), and plays the fall: each
// piece's delayed-activation tween starts again, walls get their smoke and
// vertical-effect pieces their effect, each once. The editor actions make
// the per-piece tweens (intervalTime × FallIndex, or a piece's own delay)
// and copy the marks through the clipboard text, one line a mark:
// name#type#fall index#smoke unit#vertical unit. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Component.h"
#include "garden/scenes/ExpertCityWallAnimMark.h"

class ExpertCityWallAnimTransformSetter : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ExpertCityWallAnimTransformSetter"; }
  void Transfer(engine::Serializer& s) override;

  void SetAnimInitPosScale();
  void SetOriginalPosScale();
  void Play();

  void GenerateWallAnimComponentNew();
  // The clipboard text of the marks (vertical-effect marks left out).
  std::string MarkInfoText() const;
  void CopyAllMarkInfoToClipboard();
  // Lines of 4 fields or fewer are skipped; a field that is not an integer
  // stops the paste there (the marks set before it keep their values).
  void PasteAllMarkInfoToCurrentObject();
  void PasteMarkInfo(const std::string& text);
  // The names met more than once, one line each time they repeat.
  std::string PrintDuplicateMark();

  float intervalTime = 0.1f;
  engine::Ref<engine::Template> SmokeTemplate;
  engine::Ref<engine::Template> VerticalEffectTemplate;

 private:
  std::vector<ExpertCityWallAnimMark*> ActiveMarks() const;
  void AddSmoke(ExpertCityWallAnimMark& mark);
  void AddVerticalEffect(ExpertCityWallAnimMark& mark);
};
