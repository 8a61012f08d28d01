// Feeds arbitrary bodies to the decode of textures that come from the
// network: it must not crash, and a texture it makes is RGBA32 of at most
// Texture2D::kMaxNetworkTextureSide pixels a side with exactly its pixels'
// bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace {

[[noreturn]] void Fail() { __builtin_trap(); }

// The fuzzer runs without an engine of its own; a replay inside a test has one.
void EnsureEngine() {
  static std::unique_ptr<engine::Engine> owned;
  if (engine::Engine::Current()) return;
  engine::Logger::SetStderrEnabled(false);
  engine::EngineOptions options;
  const auto root = std::filesystem::temp_directory_path() / "cobalt-networktexture-fuzz";
  options.persistentDataPath = (root / "persistent").string();
  options.packagedPath = (root / "packaged").string();
  options.usePreferences = false;
  owned = std::make_unique<engine::Engine>(options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureEngine();
  engine::Texture2D* texture = engine::Texture2D::DecodeNetworkTexture(std::span<const uint8_t>(data, size));
  if (!texture) return 0;
  const int cap = engine::Texture2D::kMaxNetworkTextureSide;
  if (texture->width() < 1 || texture->height() < 1 || texture->width() > cap || texture->height() > cap) Fail();
  if (texture->format() != engine::TextureFormat::RGBA32) Fail();
  const size_t expected = static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height()) * 4;
  if (texture->GetRawTextureData().size() != expected) Fail();
  engine::Object::DestroyImmediate(texture);
  return 0;
}
