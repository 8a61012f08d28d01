// The facade's device and text utilities: vibration, the emoji filter,
// Base64 text, the error panel switch, layers, raw images (pictures and
// navigation lines), enumeration numbers and the UI scale ratio.
#include <unicode/uchar.h>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/FileHelper.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "core/NativeHelper.h"
#include "engine/Base64.h"
#include "engine/DevicePlatform.h"
#include "engine/GUIUtility.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/Utf.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "facade/LuaHelper.h"
#include "render/scene/SceneObjectHelper.h"
#include "ui/TextEx.h"
#include "ui/UIScale.h"

namespace Lumora::GameFramework {

namespace {

// The engine's short vibration has no duration of its own on this device layer.
constexpr int kShortVibrationMs = 400;

// What the four patterns of EmojiPatten remove, one UTF-16 unit at a time.
// Removing a unit never changes what another unit matches, so the patterns'
// passes in order come to the same as one pass over all four.
bool IsFilteredUnit(char16_t unit) {
  if (unit >= 0xD800 && unit <= 0xDFFF) return true;  // \p{Cs}
  if (unit >= 0x2702 && unit <= 0x27B0) return true;  // the dingbat range
  const int8_t category = u_charType(unit);
  return category == U_PRIVATE_USE_CHAR || category == U_UNASSIGNED;  // \p{Co}, \p{Cn}
}

void SetLayerOfTree(engine::Transform* t, int layer) {
  t->gameObject()->SetLayer(layer);
  for (engine::Transform* child : t->Children()) SetLayerOfTree(child, layer);
}

}  // namespace

void LuaHelper::Vibrate() { engine::DevicePlatform::Current().Vibrate(kShortVibrationMs); }
void LuaHelper::Vibrate(int value) { NativeHelper::Vibrate(value); }
void LuaHelper::Vibrate_Android(int milliseconds) { NativeHelper::Vibrate_Android(milliseconds); }
void LuaHelper::Vibrate_iOS(int type) { NativeHelper::Vibrate_iOS(type); }

std::string LuaHelper::FilterEmoji(const std::string& str) {
  const std::u16string units = engine::Utf8ToUtf16(str);
  std::u16string kept;
  kept.reserve(units.size());
  for (char16_t unit : units) {
    if (!IsFilteredUnit(unit)) kept.push_back(unit);
  }
  return engine::Utf16ToUtf8(kept);
}

std::string LuaHelper::GetBase64String(const std::string& str) {
  // Invalid UTF-8 is read as text first, so the bytes are those of its U+FFFD.
  const std::string text = engine::IsValidUtf8(str) ? str : engine::Utf16ToUtf8(engine::Utf8ToUtf16(str));
  return engine::Base64Encode(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string LuaHelper::GetStringFromBase64(const std::string& str) {
  const auto bytes = engine::Base64Decode(str);
  if (!bytes) throw std::runtime_error("GetStringFromBase64: the text is not Base64");
  const std::string_view raw(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (engine::IsValidUtf8(raw)) return std::string(raw);
  return engine::Utf16ToUtf8(engine::Utf8ToUtf16(raw));
}

bool LuaHelper::SetErrorPanel(bool enable) {
  GameConfig::gameData->ErrorPanelEnable = enable;
  return enable;
}

std::string LuaHelper::SystemCopyBuffer() { return engine::DevicePlatform::Current().GetClipboardText(); }
void LuaHelper::SetSystemCopyBuffer(const std::string& text) {
  engine::DevicePlatform::Current().SetClipboardText(text);
}
std::string LuaHelper::EngineSystemCopyBuffer() { return engine::GUIUtility::systemCopyBuffer(); }
void LuaHelper::SetEngineSystemCopyBuffer(const std::string& text) { engine::GUIUtility::SetSystemCopyBuffer(text); }

std::string LuaHelper::EliminateEmj(const std::string& str) { return TextEx::EliminateEmj(str); }

void LuaHelper::SetLayer(engine::Transform* tran, int layerNumber) {
  if (!tran) return;
  SetLayerOfTree(tran, layerNumber);
}

void LuaHelper::SetLayer(engine::GameObject* go, int layerNumber) {
  Lumora::GameFramework::SceneObjectHelper::SetRendererLayers(go, layerNumber);
}

void LuaHelper::SetUINavigationLine(engine::RawImage* rawImage, float width, float lineSourceWidth, float posX,
                                    float posZ, float forwardX, float forwardZ) {
  if (!rawImage) throw engine::NullReferenceError("SetUINavigationLine: rawImage is null or destroyed");
  engine::RectTransform* rect = rawImage->rectTransform();
  if (!rect) throw std::runtime_error("SetUINavigationLine: the raw image has no UI rectangle");
  if (!(lineSourceWidth > 0.0f)) {
    throw std::runtime_error(fmt::format("SetUINavigationLine: lineSourceWidth {} is not above 0", lineSourceWidth));
  }
  rect->SetSizeDelta({width, rect->sizeDelta().y});
  rect->SetAnchoredPosition({posX, posZ});
  rect->SetRotation(engine::Quaternion::FromToRotation(engine::Vector3::Right(), {forwardX, forwardZ, 0.0f}));
  engine::Rect uv = rawImage->uvRect();
  uv.width = width / lineSourceWidth;
  rawImage->SetUVRect(uv);
}

void LuaHelper::SetUIScale(engine::RectTransform* tran, float ratio) {
  if (!tran) throw engine::NullReferenceError("SetUIScale: tran is null or destroyed");
  if (UIScale* scale = tran->gameObject()->GetComponent<UIScale>()) scale->ratio = ratio;
}

bool LuaHelper::LoadRawImage(engine::RawImage* image, const Path& path) {
  if (!image) throw engine::NullReferenceError("LoadRawImage: image is null or destroyed");
  if (path.str().empty()) return false;
  const auto bytes = FileHelper::ReadBytesFromFile(path.str());
  if (!bytes) return false;
  // Decoded into a texture of its own first, so a file that is not a picture
  // leaves the image and its texture as they were.
  engine::Texture2D* texture = engine::Texture2D::Create(100, 100);
  texture->SetMipChain(true);
  if (!texture->LoadImage(*bytes)) {
    engine::Object::DestroyImmediate(texture);
    return false;
  }
  image->SetTexture(texture);
  return true;
}

int LuaHelper::GetEnumNumber(int enumValue) { return enumValue; }

}  // namespace Lumora::GameFramework
