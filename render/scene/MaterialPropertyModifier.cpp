/*
 * Writes property values into the property block of one material slot, either at once through
 * ApplyProperty or over several frames through WriteFades. ApplyBgGroupIndex splits a group into
 * the two kinds, queues the fades in animProperties with one common start time, and Update drives
 * them until the queue is empty. Both writers share propertyBlock and first refill it from the
 * renderer, so overrides set elsewhere on the slot survive. Initialize has to find a renderer
 * before anything is written; Awake runs it, and ApplyBgGroupIndex and GetPropertyBlock run it
 * again if that has not succeeded.
 */
#include "render/scene/MaterialPropertyModifier.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/Time.h"
#include "engine/RecordTransfer.h"

using Lumora::GameFramework::LuaFunction;
using Lumora::GameFramework::LuaTable;

namespace {

constexpr const char* kTag = "MaterialPropertyModifier: ";

// A decimal integer with white space around it allowed; none otherwise.
std::optional<int> ParseEntryNumber(std::string_view part) {
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!part.empty() && isSpace(part.front())) part.remove_prefix(1);
  while (!part.empty() && isSpace(part.back())) part.remove_suffix(1);
  if (!part.empty() && part.front() == '+') part.remove_prefix(1);
  if (part.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  // The whole part has to be used up: " 12 " gives 12, while "3x" stops at the x and gives
  // nothing, as does a number too big for int.
  if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
  return value;
}

}  // namespace

void MaterialPropertyModifier::PropertyModification::Transfer(engine::Serializer& s) {
  s.Field("propertyName", propertyName);
  s.Field("propertyType", propertyType);
  s.Field("colorValue", colorValue);
  s.Field("floatValue", floatValue);
  s.Field("vectorValue", vectorValue);
  s.Field("textureValue", textureValue);
  s.Field("keywordEnabled", keywordEnabled);
  s.Field("keywordName", keywordName);
  s.Field("isAnimation", isAnimation);
  s.Field("duration", duration);
  s.Field("isLinear", isLinear);
  // The curve travels through a local copy: a null curve1 writes no key, and reading without the
  // key leaves curve1 as it was, so WriteFades can tell a missing curve from an authored one.
  engine::AnimationCurve curve = curve1 ? *curve1 : engine::AnimationCurve();
  if (s.IsWriting()) {
    if (curve1) s.Field("curve1", curve);
  } else if (s.Node().contains("curve1")) {
    s.Field("curve1", curve);
    curve1 = std::make_shared<engine::AnimationCurve>(std::move(curve));
  }
  s.Field("animFloatValue", animFloatValue);
  s.Field("isTilingOffset", isTilingOffset);
}

void MaterialPropertyModifier::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("targetRenderer", targetRenderer);
  s.Field("materialIndex", materialIndex);
  std::vector<PropertyModification> entries;
  if (s.IsWriting()) {
    // A null entry is written as a default one instead of being left out, since the groups address
    // entries by position and later numbers would shift.
    for (const auto& p : propertiesToModify) entries.push_back(p ? *p : PropertyModification());
  }
  engine::TransferRecords(s, "propertiesToModify", entries);
  if (s.IsReading() && s.Node().contains("propertiesToModify")) {
    propertiesToModify.clear();
    for (auto& e : entries) propertiesToModify.push_back(std::make_shared<PropertyModification>(std::move(e)));
  }
  s.Field("modifyGroups", modifyGroups);
}

void MaterialPropertyModifier::Awake() { Initialize(); }

void MaterialPropertyModifier::Initialize() {
  if (!targetRenderer) targetRenderer = gameObject()->GetComponent<engine::Renderer>();
  engine::Renderer* renderer = targetRenderer.Get();
  if (!renderer) {
    engine::Debug::LogError(std::string(kTag) + "未找到Renderer组件！");
    return;
  }
  propertyBlock = engine::MaterialPropertyBlock();
  isPropertyBlockInitialized = true;
  if (materialIndex < 0 || materialIndex >= renderer->materialCount()) {
    engine::Debug::LogWarning(fmt::format("{}材质索引{}超出范围，将使用索引0", kTag, materialIndex));
    materialIndex = 0;
  }
}

engine::Material* MaterialPropertyModifier::GetCurrentMaterial() const {
  engine::Renderer* renderer = targetRenderer.Get();
  if (!renderer || materialIndex < 0 || materialIndex >= renderer->materialCount()) return nullptr;
  return renderer->sharedMaterials()[static_cast<size_t>(materialIndex)].Get();
}

engine::MaterialPropertyBlock& MaterialPropertyModifier::GetPropertyBlock() {
  if (!isPropertyBlockInitialized) Initialize();
  return propertyBlock;
}

// The renderer, material and index checks come before the fade state is touched, so a refused call
// leaves running fades and their completion as they were. An accepted group replaces both:
// unfinished fades stop at their last written value and the earlier handler is not called.
void MaterialPropertyModifier::ApplyBgGroupIndex(int index, std::shared_ptr<LuaTable> self,
                                                 std::shared_ptr<LuaFunction> applyFinishHandler) {
  if (!isPropertyBlockInitialized) Initialize();
  engine::Renderer* renderer = targetRenderer.Get();
  if (!renderer) {
    engine::Debug::LogError(std::string(kTag) + "Renderer为空！");
    return;
  }
  if (!GetCurrentMaterial()) {
    engine::Debug::LogError(fmt::format("{}索引{}的材质为空！", kTag, materialIndex));
    return;
  }
  if (index < 0 || index >= static_cast<int>(modifyGroups.size())) {
    engine::Debug::LogError(fmt::format("索引{}超出Group列表范围！", index));
    return;
  }
  m_onApplyCompleted = std::move(applyFinishHandler);
  m_luaSelf = std::move(self);
  animProperties.clear();
  _startTime = engine::Time::GameTime();

  const std::string& group = modifyGroups[static_cast<size_t>(index)];
  size_t start = 0;
  // For "1, 3" the first pass reads "1" (entry 0), the second " 3" (entry 2), and start is then 5,
  // past the size of 4. An empty part, as after a trailing comma, is skipped without a log.
  while (start <= group.size()) {
    size_t comma = group.find(',', start);
    if (comma == std::string::npos) comma = group.size();
    const std::optional<int> number = ParseEntryNumber(std::string_view(group).substr(start, comma - start));
    start = comma + 1;
    if (!number) continue;
    const long long entry = static_cast<long long>(*number) - 1;
    if (entry < 0 || entry >= static_cast<long long>(propertiesToModify.size())) {
      engine::Debug::LogError(fmt::format("索引{}超出properties列表范围！", entry));
      continue;
    }
    const PropertyModificationPtr& property = propertiesToModify[static_cast<size_t>(entry)];
    if (!property) continue;
    // Holds for keyword entries as well: in a group they need a propertyName although only
    // keywordName is used.
    if (property->propertyName.empty()) {
      engine::Debug::LogWarning(std::string(kTag) + "属性名称为空，跳过");
      continue;
    }
    // Other types have no fade, so their isAnimation flag is ignored and the value is set at once.
    const bool fades = property->isAnimation &&
                       (property->propertyType == PropertyType::Color || property->propertyType == PropertyType::Float);
    if (fades) {
      animProperties.push_back(property);
    } else {
      ApplyProperty(*property);
    }
  }
  // Without a fade WriteFades does not run for this group, so the handler and table are let go
  // here uncalled.
  if (animProperties.empty()) {
    m_onApplyCompleted.reset();
    m_luaSelf.reset();
  }
}

void MaterialPropertyModifier::ApplyProperty(const PropertyModification& property) {
  engine::Renderer* renderer = targetRenderer.Get();
  if (!isPropertyBlockInitialized || !renderer) {
    engine::Debug::LogError(std::string(kTag) + "未初始化或Renderer为空！");
    return;
  }
  engine::Material* material = GetCurrentMaterial();
  // Keywords are no shader properties, so they skip the HasProperty test, and their case below
  // handles a null material itself.
  if (property.propertyType != PropertyType::Keyword &&
      (!material || !material->HasProperty(property.propertyName))) {
    engine::Debug::LogWarning(fmt::format("{}材质 '{}' 没有属性 '{}'", kTag, material ? material->Name() : std::string(),
                                          property.propertyName));
    return;
  }
  renderer->GetPropertyBlock(propertyBlock, materialIndex);
  switch (property.propertyType) {
    case PropertyType::Color: {
      const engine::Color& c = property.colorValue;
      propertyBlock.SetVector(property.propertyName, engine::Vector4(c.r, c.g, c.b, c.a));
      break;
    }
    case PropertyType::Float:
      propertyBlock.SetFloat(property.propertyName, property.floatValue);
      break;
    case PropertyType::Vector:
      propertyBlock.SetVector(property.propertyName, property.vectorValue);
      break;
    case PropertyType::Integer:
      // Cut toward zero, not rounded: 2.9 is stored as 2.0 and -2.9 as -2.0.
      propertyBlock.SetFloat(property.propertyName, static_cast<float>(static_cast<int>(property.floatValue)));
      break;
    case PropertyType::Texture:
      if (engine::Texture2D* texture = property.textureValue.Get()) {
        propertyBlock.SetTexture(property.propertyName, texture);
        // With "_MainTex" the tiling and offset go to "_MainTex_ST"; a null texture leaves both
        // properties alone.
        if (property.isTilingOffset) propertyBlock.SetVector(property.propertyName + "_ST", property.vectorValue);
      }
      break;
    case PropertyType::Keyword:
      if (property.keywordName.empty()) {
        engine::Debug::LogWarning(std::string(kTag) + "Keyword名称为空");
      } else if (material) {
        if (property.keywordEnabled) {
          material->EnableKeyword(property.keywordName);
        } else {
          material->DisableKeyword(property.keywordName);
        }
        renderer->SetSharedMaterials(renderer->sharedMaterials());
      }
      break;
  }
  renderer->SetPropertyBlock(propertyBlock, materialIndex);
}

void MaterialPropertyModifier::SetColorProperty(const std::string& propertyName, const engine::Color& color) {
  PropertyModification p;
  p.propertyName = propertyName;
  p.propertyType = PropertyType::Color;
  p.colorValue = color;
  ApplyProperty(p);
}

void MaterialPropertyModifier::SetFloatProperty(const std::string& propertyName, float value) {
  PropertyModification p;
  p.propertyName = propertyName;
  p.propertyType = PropertyType::Float;
  p.floatValue = value;
  ApplyProperty(p);
}

void MaterialPropertyModifier::SetTextureProperty(const std::string& propertyName, engine::Texture2D* texture) {
  PropertyModification p;
  p.propertyName = propertyName;
  p.propertyType = PropertyType::Texture;
  p.textureValue = texture;
  ApplyProperty(p);
}

void MaterialPropertyModifier::SetVectorProperty(const std::string& propertyName, const engine::Vector4& vector) {
  PropertyModification p;
  p.propertyName = propertyName;
  p.propertyType = PropertyType::Vector;
  p.vectorValue = vector;
  ApplyProperty(p);
}

void MaterialPropertyModifier::SetKeyword(const std::string& keywordName, bool enabled) {
  PropertyModification p;
  p.propertyName = keywordName;
  p.keywordName = keywordName;
  p.propertyType = PropertyType::Keyword;
  p.keywordEnabled = enabled;
  ApplyProperty(p);
}

void MaterialPropertyModifier::ResetAllProperties() {
  engine::Renderer* renderer = targetRenderer.Get();
  if (renderer && isPropertyBlockInitialized) {
    propertyBlock.Clear();
    renderer->SetPropertyBlock(propertyBlock, materialIndex);
  }
  if (!renderer || materialIndex < 0 || materialIndex >= renderer->materialCount()) return;
  // Taken before materials() makes instances, so that the comparison at the end can tell an
  // instance made here from a material already in the slot, which others may use and which must
  // not be destroyed.
  engine::Material* shared = renderer->sharedMaterials()[static_cast<size_t>(materialIndex)].Get();
  if (!shared) return;
  std::vector<engine::Material*> own = renderer->materials();
  engine::Material* held = own[static_cast<size_t>(materialIndex)];
  own[static_cast<size_t>(materialIndex)] = engine::Material::Create(*held);
  renderer->SetMaterials(std::vector<engine::Ref<engine::Material>>(own.begin(), own.end()));
  // The copy the instances made on the way is not kept by anyone.
  if (held != shared) engine::Object::Destroy(held);
}

void MaterialPropertyModifier::AddPropertyModification(PropertyModificationPtr modification) {
  propertiesToModify.push_back(std::move(modification));
}

// Later entries move up, which changes the numbers modifyGroups must use: with the second of three
// removed, the old third is number 2. A fade already queued holds its own pointer and runs on.
void MaterialPropertyModifier::RemovePropertyModification(const std::string& propertyName) {
  std::erase_if(propertiesToModify, [&](const PropertyModificationPtr& p) { return p && p->propertyName == propertyName; });
}

// Hands out the first match itself, not a copy, so a change to it also reaches a fade in progress.
MaterialPropertyModifier::PropertyModificationPtr MaterialPropertyModifier::FindPropertyModification(
    const std::string& propertyName) const {
  for (const auto& p : propertiesToModify) {
    if (p && p->propertyName == propertyName) return p;
  }
  return nullptr;
}

void MaterialPropertyModifier::Update() {
  if (!animProperties.empty()) WriteFades();
}

void MaterialPropertyModifier::WriteFades() {
  engine::Renderer* renderer = targetRenderer.Get();
  if (!renderer) return;
  renderer->GetPropertyBlock(propertyBlock, materialIndex);
  const float t = engine::Time::GameTime() - _startTime;
  // Runs backwards so that an erase only moves entries already visited. If two fades share a
  // property, the one listed earlier is written last and wins.
  for (size_t i = animProperties.size(); i-- > 0;) {
    const PropertyModification& p = *animProperties[i];
    // Zero duration goes straight to the end value and avoids a division by zero. With duration 2
    // and t 0.5 progress is 0.25, so a linear float from 1 to 5 stands at 2.
    float progress = p.duration == 0.0f ? 1.0f : std::clamp(t / p.duration, 0.0f, 1.0f);
    if (!p.isLinear && p.curve1) progress = std::clamp(p.curve1->Evaluate(progress), 0.0f, 1.0f);
    if (p.propertyType == PropertyType::Color) {
      const engine::Color& a = p.colorValue;
      const engine::Vector4& b = p.vectorValue;
      // colorValue is the start and vectorValue the end, with x, y, z, w read as r, g, b, a.
      propertyBlock.SetVector(p.propertyName,
                              engine::Vector4(a.r + (b.x - a.r) * progress, a.g + (b.y - a.g) * progress,
                                              a.b + (b.z - a.b) * progress, a.a + (b.w - a.a) * progress));
    } else {
      propertyBlock.SetFloat(p.propertyName, p.floatValue + progress * (p.animFloatValue - p.floatValue));
    }
    // Tested after the write, so the frame that passes the duration still writes the end of the
    // fade before the entry goes. At t equal to duration the entry stays for one more frame.
    if (t > p.duration) animProperties.erase(animProperties.begin() + static_cast<std::ptrdiff_t>(i));
  }
  renderer->SetPropertyBlock(propertyBlock, materialIndex);
  // Comes after SetPropertyBlock, so a group applied by the handler builds on the finished values.
  // Unless both handler and table are set, nothing is called.
  if (animProperties.empty() && m_onApplyCompleted && m_luaSelf) {
    // Forgotten before the call, so that the completion may apply a new group.
    auto done = std::move(m_onApplyCompleted);
    auto self = std::move(m_luaSelf);
    m_onApplyCompleted.reset();
    m_luaSelf.reset();
    if (Lumora::GameFramework::IsLive(done)) done->Call(self);
  }
}
