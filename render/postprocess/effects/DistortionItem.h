// DistortionItem: registers its object's renderer with the stack's
// distortion effect at the end of the frame in which it was enabled (on
// layer 2 while registered when DistortionOnly), and removes it at once
// when disabled (back to layer 0).
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "render/postprocess/FrameEndAction.h"

namespace engine {
class Renderer;
}

class TdDistortion;

class DistortionItem : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "DistortionItem"; }
  void Transfer(engine::Serializer& s) override;

  bool DistortionOnly = true;

  TdDistortion* post() const { return m_post.Get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void AddToRenderList();

  engine::Ref<TdDistortion> m_post;
  engine::Ref<engine::Renderer> m_Renderer;
  FrameEndAction m_routine;
};
