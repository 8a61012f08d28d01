/*
 * Grades the image with a 3D table and a few scalar settings. Convert turns the lookup strip, or
 * the built-in identity, into a cube held in m_converted3DLut, and lutSize records its edge
 * length. Update rebuilds the cube when the strip changes and sends the material each setting that
 * differs from its m_ copy. OnRenderHandle draws only while both material and cube exist.
 */
#include "render/postprocess/effects/TdColorGrading.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/QualitySettings.h"
#include "engine/Shader.h"
#include "engine/SystemInfo.h"
#include "engine/Texture2D.h"
#include "engine/Texture3D.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessHandle.h"

namespace {

// Compares the squared distance with about 1e-10, so colours less than roughly 0.00001 apart count
// as equal and no square root is needed.
bool ColorChanged(const engine::Color& a, const engine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da >= 9.9999994e-11f;
}

}  // namespace

void TdColorGrading::Init() {
  Title = "ColorGrading";
  Propertys = {"lookupTexture", "amount", "tintColor", "hue", "saturation", "brightness", "contrast"};
  checkSupport();
}

const std::vector<PostProcessField>& TdColorGrading::Fields() const {
  // The entries name members, not an object, so one static list serves every instance.
  static const std::vector<PostProcessField> kFields = {
      PostProcessField::Of("lookupTexture", &TdColorGrading::lookupTexture),
      PostProcessField::Of("amount", &TdColorGrading::amount),
      PostProcessField::Of("tintColor", &TdColorGrading::tintColor),
      PostProcessField::Of("hue", &TdColorGrading::hue),
      PostProcessField::Of("saturation", &TdColorGrading::saturation),
      PostProcessField::Of("brightness", &TdColorGrading::brightness),
      PostProcessField::Of("contrast", &TdColorGrading::contrast),
  };
  return kFields;
}

void TdColorGrading::checkSupport() {
  if (PostProcessHandle::EnsureEffectMaterial(kShaderName, m_curShader, m_curMat, Enable)) InitData();
}

// Sets the scalar copies one below their settings, so that the comparisons in Update see a
// difference and send the values to the material again.
void TdColorGrading::InitData() {
  m_amount = amount - 1.0f;
  m_tintColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
  m_hue = hue - 1.0f;
  m_saturation = saturation - 1.0f;
  m_brightness = brightness - 1.0f;
  m_contrast = contrast - 1.0f;
  m_lutSize = lutSize - 1;
}

void TdColorGrading::DoEnable(PostProcessHandle* /*handle*/) {
  checkSupport();
  // Converted before the binding below, which would otherwise hand over the old cube or none.
  Convert(lookupTexture);
  if (engine::Material* material = m_curMat.Get()) material->SetTexture3D("_ClutTex", m_converted3DLut.Get());
}

void TdColorGrading::DestroyLut() {
  if (engine::Texture3D* lut = m_converted3DLut.Get()) engine::Object::DestroyImmediate(lut);
  m_converted3DLut.Reset();
}

void TdColorGrading::DoDisable() {
  if (engine::Material* material = m_curMat.Get()) engine::Object::DestroyImmediate(material);
  m_curMat.Reset();
  DestroyLut();
}

void TdColorGrading::Update() {
  engine::Material* material = m_curMat.Get();
  if (!material) return;
  // The missing cube is tested too, because the identity has no strip whose change could trigger a
  // conversion.
  if (lookupTexture != m_oldTexture.Get() || !m_converted3DLut) {
    Convert(lookupTexture);
    material->SetTexture3D("_ClutTex", m_converted3DLut.Get());
    m_oldTexture = lookupTexture;
  }
  if (amount != m_amount) {
    m_amount = amount;
    material->SetFloat("_Amount", amount);
  }
  if (ColorChanged(tintColor, m_tintColor)) {
    m_tintColor = tintColor;
    material->SetColor("_TintColor", tintColor);
  }
  if (hue != m_hue) {
    m_hue = hue;
    material->SetFloat("_Hue", hue);
  }
  if (saturation != m_saturation) {
    m_saturation = saturation;
    // Saturation, brightness and contrast are stored as offsets from 1: the default saturation of
    // -0.61 is sent as 0.39, and a contrast of 0 as 1. Amount and hue go out as they are.
    material->SetFloat("_Saturation", saturation + 1.0f);
  }
  if (brightness != m_brightness) {
    m_brightness = brightness;
    material->SetFloat("_Brightness", brightness + 1.0f);
  }
  if (contrast != m_contrast) {
    m_contrast = contrast;
    material->SetFloat("_Contrast", contrast + 1.0f);
  }
  // Without a converted cube the size is 0 and has no scale; it is written
  // once a conversion succeeds.
  if (lutSize != m_lutSize && lutSize > 0) {
    m_lutSize = lutSize;
    const auto size = static_cast<float>(lutSize);
    // Together these map 0 to 1 onto the centres of the first and last texels. A size of 16 gives
    // scale 0.9375 and offset 0.03125, so 0 lands on 0.03125 and 1 on 0.96875.
    material->SetFloat("_Scale", (size - 1.0f) / size);
    material->SetFloat("_Offset", 1.0f / (2.0f * size));
  }
}

void TdColorGrading::OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target,
                                    engine::RenderTexture*& /*depth*/, int& count) {
  engine::Material* material = m_curMat.Get();
  // Without a cube the target is not written and count stays as it was.
  if (!material || !m_converted3DLut) return;
  const int pass = engine::QualitySettings::activeColorSpace() == engine::ColorSpace::Linear ? 1 : 0;
  engine::Blits::Blit(source, target, material, pass);
  ++count;
}

bool TdColorGrading::ValidDimensions(const engine::Texture2D* texture) {
  if (!texture) return false;
  // Rounding down keeps height times height within the width, so ConvertStrip stays inside each
  // row. 256 x 16 passes; so does 1000 x 31, of which 961 columns are read.
  return texture->height() == static_cast<int>(std::floor(std::sqrt(static_cast<float>(texture->width()))));
}

void TdColorGrading::ConvertStrip(const std::vector<engine::Color32>& pixels, int width, int dim,
                                  std::vector<engine::Color32>& texels) {
  const size_t d = static_cast<size_t>(dim);
  texels.resize(d * d * d);
  // One run of dim red levels per (green, blue): a contiguous row piece of
  // the strip into a contiguous row of the cube.
  for (size_t b = 0; b < d; ++b) {
    for (size_t g = 0; g < d; ++g) {
      // With dim 16 and width 256, texel (3, 2, 5) comes from pixel 2 * 256 + 5 * 16 + 3 = 595 and
      // goes to 5 * 256 + 2 * 16 + 3 = 1315.
      const engine::Color32* from = pixels.data() + g * static_cast<size_t>(width) + b * d;
      std::copy(from, from + d, texels.data() + g * d + b * d * d);
    }
  }
}

void TdColorGrading::Convert(engine::Texture2D* texture) {
  // Tested before anything is destroyed, so on such a system the current state stays as it is.
  if (!engine::SystemInfo::Current().supports3DTextures) {
    engine::Logger::Write(engine::LogType::Error, "System does not support 3D textures");
    return;
  }
  if (!texture) {
    SetIdentityLut();
    return;
  }
  // The old cube goes before the strip is checked, so a refused strip leaves none and the effect
  // pauses instead of grading with an outdated table.
  DestroyLut();
  if (texture->mipmapCount() >= 2) {
    engine::Logger::Write(engine::LogType::Error, "Lookup texture must not have mipmaps");
    return;
  }
  const int dim = texture->height();
  if (!ValidDimensions(texture)) {
    engine::Logger::Write(
        engine::LogType::Error,
        "Lookup texture dimensions must be a power of two. The height must equal the square root of the width.");
    return;
  }
  try {
    if (!texture->isReadable()) {
      // Thrown so that an unreadable texture is logged by the same handler as a failure in the
      // conversion itself.
      throw std::runtime_error("Texture '" + texture->Name() + "' is not readable");
    }
    const std::vector<engine::Color32> pixels = texture->GetPixels32();
    std::vector<engine::Color32> texels;
    ConvertStrip(pixels, texture->width(), dim, texels);
    engine::Texture3D* lut = engine::Texture3D::Create(dim, dim, dim, engine::Texture3DFormat::ARGB32, "ColorLut");
    lut->SetPixels32(texels);
    lut->Apply();
    // Update compares the size after it has converted, so a new cube and its scale reach the
    // material in the same call.
    lutSize = dim;
    lut->SetWrapMode(engine::TextureWrapMode::Clamp);
    // Stored last: an exception in an earlier step leaves the reference empty.
    m_converted3DLut = lut;
  } catch (const std::exception& e) {
    engine::Logger::Write(engine::LogType::Error,
                          std::string("Unable to convert texture to LUT texture, make sure it is read/write. Error: ") +
                              e.what());
  }
}

void TdColorGrading::SetIdentityLut() {
  // Repeated here because this method is public and can be called without Convert.
  if (!engine::SystemInfo::Current().supports3DTextures) return;
  DestroyLut();
  constexpr int dim = 16;
  std::vector<engine::Color> texels;
  texels.reserve(dim * dim * dim);
  for (int b = 0; b < dim; ++b) {
    for (int g = 0; g < dim; ++g) {
      for (int r = 0; r < dim; ++r) {
        // The factor is 1/15, so level 0 gives 0, level 8 about 0.533 and level 15 gives 1: each
        // texel holds its own position as its colour. Red runs fastest, then green, then blue, the
        // order ConvertStrip uses too.
        texels.emplace_back(static_cast<float>(r) * 0.06666667f, static_cast<float>(g) * 0.06666667f,
                            static_cast<float>(b) * 0.06666667f, 1.0f);
      }
    }
  }
  engine::Texture3D* lut = engine::Texture3D::Create(dim, dim, dim, engine::Texture3DFormat::RGB24, "IdentityLut");
  lut->SetPixels(texels);
  lut->Apply();
  lutSize = dim;
  lut->SetWrapMode(engine::TextureWrapMode::Clamp);
  m_converted3DLut = lut;
}
