#include "render/postprocess/IPostProcess.h"

void IPostProcess::OnRenderHandle(engine::RenderTexture*& /*source*/, engine::RenderTexture*& /*target*/,
                                  engine::RenderTexture*& /*depth*/, int& count) {
  ++count;
}

std::string IPostProcess::GUIMessage() { return Title + ":" + (Enable ? "True" : "False"); }

void IPostProcess::DoEnable(PostProcessHandle* /*handle*/) { Enable = true; }

void IPostProcess::DoDisable() { Enable = false; }

void IPostProcess::ReSize(const engine::Resolution& /*resolution*/) {}

const std::vector<PostProcessField>& IPostProcess::Fields() const {
  static const std::vector<PostProcessField> kNone;
  return kNone;
}

const PostProcessField* IPostProcess::FindField(const std::string& name) const {
  for (const PostProcessField& f : Fields()) {
    if (f.name == name) return &f;
  }
  return nullptr;
}
