// Feeds arbitrary bodies to the decode of textures that come from the
// network: it must not crash, and a texture it makes is RGBA32 of at most
// Texture2D::kMaxNetworkTextureSide pixels a side with exactly its pixels'
// bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/Texture2D.h"
#include "tests/fuzz/FuzzEngine.h"

namespace {

[[noreturn]] void FailNetworkTexture() { __builtin_trap(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::EnsureEngine("cobalt-networktexture-fuzz");
  engine::Texture2D* texture = engine::Texture2D::DecodeNetworkTexture(std::span<const uint8_t>(data, size));
  if (!texture) return 0;
  const int cap = engine::Texture2D::kMaxNetworkTextureSide;
  if (texture->width() < 1 || texture->height() < 1 || texture->width() > cap || texture->height() > cap) FailNetworkTexture();
  if (texture->format() != engine::TextureFormat::RGBA32) FailNetworkTexture();
  const size_t expected = static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height()) * 4;
  if (texture->GetRawTextureData().size() != expected) FailNetworkTexture();
  engine::Object::DestroyImmediate(texture);
  return 0;
}
