// Feeds arbitrary preset values to the effects' fields: the first byte picks
// the field (of FXAA, the final stage and a colour and vector effect), the
// rest is the value's text. Applying may only fail with a std::exception
// and must then leave the field as it was; a value that applied must save
// to a text that applies back to the same saved text.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "render/postprocess/PostProcessParams.h"
#include "render/postprocess/effects/TdFXAA3.h"
#include "render/postprocess/effects/TdFinal.h"
#include "tests/fuzz/FuzzEngine.h"

namespace {

class ColourEffect : public IPostProcess {
 public:
  ColourEffect() : IPostProcess("ColourEffect") {}
  const std::vector<PostProcessField>& Fields() const override {
    static const std::vector<PostProcessField> kFields = {PostProcessField::Of("tint", &ColourEffect::tint),
                                                          PostProcessField::Of("offset", &ColourEffect::offset)};
    return kFields;
  }
  engine::Color tint{0.25f, 0.5f, 0.75f, 0.5f};
  engine::Vector4 offset{1, 2, 3, 4};
};

template <typename T>
T* Fresh() {
  T* effect = engine::Asset::Create<T>();
  effect->Init();
  return effect;
}

std::string Saved(const IPostProcess& effect, const std::string& key) {
  PostProcessParams::PPProperty p;
  p.Key = key;
  p.GetValue(effect);
  return p.Value.value_or("");
}

bool Apply(IPostProcess& effect, const std::string& key, const std::string& value) {
  PostProcessParams::PPProperty p;
  p.Key = key;
  p.Value = value;
  try {
    p.SetValue(effect);
    return true;
  } catch (const std::exception&) {
    return false;
  } catch (...) {
    __builtin_trap();
  }
}

template <typename T>
void Check(const std::string& key, const std::string& value) {
  T* effect = Fresh<T>();
  const std::string before = Saved(*effect, key);
  if (!Apply(*effect, key, value)) {
    if (Saved(*effect, key) != before) __builtin_trap();
  } else {
    const std::string once = Saved(*effect, key);
    T* copy = Fresh<T>();
    if (!Apply(*copy, key, once) || Saved(*copy, key) != once) __builtin_trap();
    engine::Object::DestroyImmediate(copy);
  }
  engine::Object::DestroyImmediate(effect);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::EnsureEngine("fuzz_PresetValue");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string value(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const char* const kFxaa[] = {"luminanceSource", "contrastThreshold", "relativeThreshold",
                                      "pointScale",      "sharpness",         "isMobile"};
  static const char* const kFinal[] = {"outputColor", "outputDepth", "colorTexName", "depthTexName"};
  const unsigned pick = data[0] % 13;
  if (pick < 6) {
    Check<TdFXAA3>(kFxaa[pick], value);
  } else if (pick < 10) {
    Check<TdFinal>(kFinal[pick - 6], value);
  } else if (pick == 10) {
    Check<ColourEffect>("tint", value);
  } else if (pick == 11) {
    Check<ColourEffect>("offset", value);
  } else {
    try {
      (void)PostProcessParams::PPProperty::ParseVector4(value);
    } catch (const std::exception&) {
    }
  }
  return 0;
}
