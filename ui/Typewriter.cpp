#include "ui/Typewriter.h"

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/Utf.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"

namespace Lumora::GameFramework {

void Typewriter::Transfer(engine::Serializer& s) {
  engine::BaseMeshEffect::Transfer(s);
  s.Field("isPlayOnStart", isPlayOnStart);
  s.Field("isReplayOnEnable", isReplayOnEnable);
  s.Field("typeSpeed", typeSpeed);
  s.Field("isReversePlay", isReversePlay);
}

void Typewriter::Awake() {
  _textCmp = GetComponent<engine::Text>();
  Reset();
}

void Typewriter::Start() {
  if (!_isPlaying) _isPlaying = isPlayOnStart;
}

void Typewriter::OnEnable() {
  engine::BaseMeshEffect::OnEnable();
  if (!_isPlaying) _isPlaying = isReplayOnEnable;
}

void Typewriter::OnDisable() {
  Reset();
  engine::BaseMeshEffect::OnDisable();
}

int Typewriter::TextLength() const {
  const engine::Text* text = _textCmp.Get();
  return text ? static_cast<int>(engine::Utf8ToUtf16(text->text()).size()) : 0;
}

void Typewriter::Reset() {
  _isPlaying = false;
  _dTime = 0.0f;
  _charIndex = -1;
  _curTextIndex = TextLength();
}

void Typewriter::SetDirty() {
  if (engine::Text* text = _textCmp.Get()) text->SetVerticesDirty();
}

void Typewriter::Finish() {
  _isPlaying = false;
  if (!OnTypeWriteEnd) return;
  // Called through a copy: the callback may clear or replace itself, or
  // destroy the typewriter. Nothing of it is touched afterwards.
  const auto callback = OnTypeWriteEnd;
  callback();
}

void Typewriter::StartTypewriting(const std::string& words, float Speed) {
  if (words.empty()) return;
  typeSpeed = Speed <= 0.0f ? kDefaultSpeed : Speed;
  if (engine::Text* text = _textCmp.Get()) text->SetText(words);
  Reset();
  _isPlaying = true;
  SetDirty();
}

void Typewriter::StartTypewriting(const std::string& words, float Speed, bool /*isUseRichText*/) {
  StartTypewriting(words, Speed);
}

void Typewriter::EndTypewriting() {
  _charIndex = TextLength();
  SetDirty();
  Finish();
}

void Typewriter::StopTypewriting() {
  _isPlaying = false;
  SetDirty();
}

void Typewriter::Update() {
  if (!_isPlaying || typeSpeed <= 0.0f) return;
  _dTime += engine::Time::DeltaTime();
  while (_dTime > typeSpeed) {
    _dTime -= typeSpeed;
    ++_charIndex;
    SetDirty();
    if (_charIndex >= _curTextIndex) {
      // The last character: no further step this frame.
      Finish();
      break;
    }
  }
}

void Typewriter::ModifyMesh(engine::VertexHelper& vh) {
  if (!_isPlaying) return;
  const int quads = vh.currentVertCount() / 4;
  engine::UIVertex vertex;
  for (int q = 0; q < quads; ++q) {
    const bool hidden = isReversePlay ? q < quads - _charIndex : q > _charIndex;
    if (!hidden) continue;
    for (int k = 0; k < 4; ++k) {
      vh.PopulateUIVertex(vertex, q * 4 + k);
      vertex.color.a = 0;
      vh.SetUIVertex(vertex, q * 4 + k);
    }
  }
}

}  // namespace Lumora::GameFramework
