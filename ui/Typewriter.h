// Typewriter: reveals a UI text one character at a time. It is a mesh effect
// on the text, so the layout never changes while it types: the quads of the
// characters not yet typed get alpha 0 in place. Reverse play (right-to-left
// mirroring) reveals from the end of the quad list. Indices count UTF-16
// units of the text, the mesh one quad per drawn glyph; the two agree for
// plain text. Main thread; timing uses the scaled frame time.
#pragma once

#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Text;
}

namespace Lumora::GameFramework {

class Typewriter : public engine::BaseMeshEffect {
 public:
  static constexpr float kDefaultSpeed = 0.1f;

  std::string TypeName() const override { return "Typewriter"; }
  void Transfer(engine::Serializer& s) override;

  // An empty text does nothing; a Speed of 0 or less types at 0.1 s a character.
  void StartTypewriting(const std::string& words, float Speed);
  // The third argument has no effect.
  void StartTypewriting(const std::string& words, float Speed, bool isUseRichText);
  // Shows the whole text and calls OnTypeWriteEnd.
  void EndTypewriting();
  // Shows the whole text without a callback.
  void StopTypewriting();

  void ModifyMesh(engine::VertexHelper& vh) override;

  bool isPlaying() const { return _isPlaying; }
  int charIndex() const { return _charIndex; }

  bool isPlayOnStart = false;
  bool isReplayOnEnable = false;
  float typeSpeed = kDefaultSpeed;
  bool isReversePlay = false;
  std::function<void()> OnTypeWriteEnd;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Reset();
  void SetDirty();
  void Finish();
  int TextLength() const;

  engine::Ref<engine::Text> _textCmp;
  bool _isPlaying = false;
  float _dTime = 0.0f;
  int _charIndex = -1;
  int _curTextIndex = 0;
};

}  // namespace Lumora::GameFramework
