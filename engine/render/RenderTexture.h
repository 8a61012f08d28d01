// Render textures: engine-owned objects standing in for GPU render targets
// (size, format, depth bits, filter and wrap modes, created or lost), the
// temporary pool with its leak count, and blits between them, recorded per
// frame with a snapshot of the material. Nothing is drawn; tests read the
// records. Render-texture format support is a settable device fact.
//
// Index: formats and modes, RenderTexture, Blit records.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Material.h"
#include "engine/Texture.h"

namespace engine {

enum class RenderTextureFormat {
  ARGB32 = 0,
  Depth = 1,
  ARGBHalf = 2,
  Default = 7,
  RFloat = 14,
  R8 = 16,
  RGB111110Float = 22,
};
enum class RenderTextureReadWrite { Default = 0, Linear = 1, sRGB = 2 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

class RenderTexture final : public Texture {
 public:
  // A new texture, not yet created; sizes below 1 become 1.
  static RenderTexture* New(int width, int height, int depth,
                            RenderTextureFormat format = RenderTextureFormat::Default,
                            RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);

  // Borrows a texture of that description from the pool (a free one that
  // matches, else a new one), created. Each borrow must be returned with
  // ReleaseTemporary; leakCount counts those not returned yet.
  static RenderTexture* GetTemporary(int width, int height, int depth = 0,
                                     RenderTextureFormat format = RenderTextureFormat::Default,
                                     RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);
  // Returns a borrowed texture; a texture the pool did not lend is left alone.
  static void ReleaseTemporary(RenderTexture* texture);
  static int TemporaryLeakCount();
  static long long TemporaryBorrowTotal();
  static long long TemporaryReturnTotal();

  // The device facts: whether a format may be rendered into (all but
  // those switched off).
  static bool SupportsRenderTextureFormat(RenderTextureFormat format);
  static void SetFormatSupported(RenderTextureFormat format, bool supported);

  // The texture every draw goes to; null: the screen.
  static RenderTexture* active();
  static void SetActive(RenderTexture* texture);

  // A new engine forgets the pool, the device facts and the active target.
  static void ResetState();

  int width() const override { return m_width; }
  int height() const override { return m_height; }
  int depth() const { return m_depth; }
  RenderTextureFormat format() const { return m_format; }
  RenderTextureReadWrite readWrite() const { return m_readWrite; }
  FilterMode filterMode() const { return m_filterMode; }
  void SetFilterMode(FilterMode mode) { m_filterMode = mode; }
  TextureWrapMode wrapMode() const { return m_wrapMode; }
  void SetWrapMode(TextureWrapMode mode) { m_wrapMode = mode; }

  // Kernels may write it at any texel; mipmaps kept and made automatically. Data only.
  bool enableRandomWrite() const { return m_randomWrite; }
  void SetEnableRandomWrite(bool value) { m_randomWrite = value; }
  bool useMipMap() const { return m_useMipMap; }
  void SetUseMipMap(bool value) { m_useMipMap = value; }
  bool autoGenerateMips() const { return m_autoGenerateMips; }
  void SetAutoGenerateMips(bool value) { m_autoGenerateMips = value; }

  bool IsCreated() const { return m_created; }
  bool Create();
  // Loses the GPU side; Create makes it again.
  void Release() { m_created = false; }
  bool isTemporary() const { return m_temporary; }

  // The colour buffer as the CPU sees it: width x height colours, bottom row
  // first, transparent black until written (a camera clears it, CPU passes
  // paint it). Coordinates outside are ignored on writes, clamped on reads.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color32& color);
  void Fill(const Color32& color);
  // Whether the colour buffer was ever touched (read, written or filled).
  bool HoldsPixels() const { return !m_pixels.empty(); }
  // The buffer itself, for CPU passes that paint many pixels at once.
  std::span<Color32> PixelBuffer() { return Pixels(); }

 private:
  friend class Asset;
  RenderTexture(int width, int height, int depth, RenderTextureFormat format, RenderTextureReadWrite readWrite);

  int m_width = 1;
  int m_height = 1;
  int m_depth = 0;
  RenderTextureFormat m_format = RenderTextureFormat::Default;
  RenderTextureReadWrite m_readWrite = RenderTextureReadWrite::Default;
  FilterMode m_filterMode = FilterMode::Bilinear;
  TextureWrapMode m_wrapMode = TextureWrapMode::Repeat;
  bool m_created = false;
  bool m_randomWrite = false;
  bool m_useMipMap = false;
  bool m_autoGenerateMips = true;
  bool m_temporary = false;
  bool m_lent = false;
  mutable std::vector<Color32> m_pixels;  // sized on first use
  std::vector<Color32>& Pixels() const;
};

class Texture2D;

// One recorded blit: source and destination (null destination: the screen).
struct BlitRecord {
  Ref<RenderTexture> source;
  Ref<Texture2D> sourceTexture;  // the source when it is a plain texture
  Ref<RenderTexture> destination;
  bool toScreen = false;
  MaterialSnapshot material;  // no source for a plain copy
  int pass = -1;
};

class Blits {
 public:
  // Records a blit of source into destination (null: the screen) with the
  // material's pass (-1: every pass); without a material a plain copy.
  // Into a render texture, a C++ function registered for the material's
  // shader and pass runs on the pixels (ShaderPassFunctions); without one,
  // a plain copy copies the source's pixels when it holds any (scaled to
  // the nearest texel when the sizes differ). The destination becomes the
  // active target.
  static void Blit(RenderTexture* source, RenderTexture* destination, Material* material = nullptr, int pass = -1);
  // The same from a plain texture, which the material sees as "_MainTex".
  static void Blit(Texture2D* source, RenderTexture* destination, Material* material = nullptr, int pass = -1);
  // This frame's blits, in call order; the engine forgets them as each frame begins.
  static const std::vector<BlitRecord>& Records();
  static long long ScreenWriteTotal();
  static void BeginFrame();
};

}  // namespace engine
