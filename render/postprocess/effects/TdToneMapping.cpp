/*
 * Keeps a material in step with the public settings and blits the picture through it. Update
 * compares each setting with its last written value and touches the material only on a difference;
 * OnRenderHandle then draws with whatever state the material holds. DoEnable has to run before
 * them, as it provides the material and resets the comparison values.
 */
#include "render/postprocess/effects/TdToneMapping.h"

#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessHandle.h"

void TdToneMapping::Init() {
  Title = "ToneMapping";
  Propertys = {"Type", "Lum", "UseSharpness", "Sharpness"};
  checkSupport();
}

const std::vector<PostProcessField>& TdToneMapping::Fields() const {
  static const std::vector<PostProcessField> kFields = {
      PostProcessField::OfEnum("Type", &TdToneMapping::Type, {{"ACES", 0}, {"HABLE", 1}}),
      PostProcessField::Of("Lum", &TdToneMapping::Lum),
      PostProcessField::Of("UseSharpness", &TdToneMapping::UseSharpness),
      PostProcessField::Of("Sharpness", &TdToneMapping::Sharpness),
  };
  return kFields;
}

void TdToneMapping::checkSupport() {
  PostProcessHandle::EnsureEffectMaterial(kShaderName, m_curShader, m_curMat, Enable);
}

void TdToneMapping::DoEnable(PostProcessHandle* /*handle*/) {
  checkSupport();
  // Each cached value is set to something other than the current one, for example lastLum = 0 for
  // Lum = 1, so every comparison in Update fails once.
  lastLum = Lum - 1.0f;
  lastSharpness = Sharpness - 1.0f;
  lastType = Type == ToneMapping::ACES ? ToneMapping::HABLE : ToneMapping::ACES;
  lastUseSharpness = !UseSharpness;
}

void TdToneMapping::DoDisable() {
  if (engine::Material* material = m_curMat.Get()) engine::Object::Destroy(material);
  // Dropping the reference at once makes Update and OnRenderHandle return early, even while the
  // destroyed object still exists.
  m_curMat.Reset();
}

void TdToneMapping::Update() {
  engine::Material* material = m_curMat.Get();
  // Returning before the comparisons leaves the cached values alone, so a change made without a
  // material is not taken as written.
  if (!material) return;
  if (Type != lastType) {
    lastType = Type;
    // The two curve keywords exclude each other, so each branch also switches the other one off.
    if (Type == ToneMapping::HABLE) {
      material->DisableKeyword("ACES");
      material->EnableKeyword("HABLE");
    } else {
      material->EnableKeyword("ACES");
      material->DisableKeyword("HABLE");
    }
  }
  if (Lum != lastLum) {
    lastLum = Lum;
    material->SetFloat("_Lum", Lum);
  }
  // One setting feeds two factors: 0.2 gives 0.2 * 3.2 + 1 = 1.64 and 0.2 * 0.8 = 0.16. The
  // central factor less four side factors is 1 for any sharpness. They are written even while
  // sharpening is off, so switching it on needs just the keyword.
  if (Sharpness != lastSharpness) {
    lastSharpness = Sharpness;
    material->SetFloat("_CentralFactor", CentralFactor(Sharpness));
    material->SetFloat("_SideFactor", SideFactor(Sharpness));
  }
  if (UseSharpness != lastUseSharpness) {
    lastUseSharpness = UseSharpness;
    if (UseSharpness) {
      material->EnableKeyword("SHARPEN_ON");
    } else {
      material->DisableKeyword("SHARPEN_ON");
    }
  }
}

void TdToneMapping::OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target,
                                   engine::RenderTexture*& /*depth*/, int& count) {
  engine::Material* material = m_curMat.Get();
  // Without a material nothing is blitted and count stays as it is.
  if (!material) return;
  engine::Blits::Blit(source, target, material, 0);
  ++count;
}
