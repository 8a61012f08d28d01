// The fog processors: they turn the packed fog words (4 bits a chunk) into
// the fog mask, one texel per map cell, 255 where the cell's chunk is
// fogged and 0 where it has dissolved. FogTextureProcessor writes texel
// blocks into an R8 texture; FogComputeShaderProcessor uploads the words and
// lets the fog kernel expand them into an R8 random-write render texture.
//
// Index: FogMask, FogProcessor, FogTextureProcessor, FogComputeShaderProcessor.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ComputeBuffer.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/render/RenderTexture.h"

namespace Lumora::GameFramework {

// The mask as a material takes it: an image texture or a render texture.
struct FogMask {
  engine::Texture2D* texture = nullptr;
  engine::RenderTexture* renderTexture = nullptr;
  bool Empty() const { return !texture && !renderTexture; }
};

class FogProcessor {
 public:
  virtual ~FogProcessor() = default;
  // width: the mask side in texels; gridPreLine: texels per chunk side;
  // datas: the fog words, kept by reference (they must outlive the processor).
  virtual void Init(int32_t width, int32_t gridPreLine, const std::vector<uint32_t>& datas) = 0;
  virtual void Dispose() = 0;
  virtual void Apply() = 0;
  virtual void SetChunkMask(int32_t cx, int32_t cz, bool dissolve) = 0;
  virtual FogMask MaskTexture() const = 0;
};

class FogTextureProcessor final : public FogProcessor {
 public:
  ~FogTextureProcessor() override { Dispose(); }
  void Init(int32_t width, int32_t gridPreLine, const std::vector<uint32_t>& datas) override;
  void Dispose() override;
  void Apply() override;
  void SetChunkMask(int32_t cx, int32_t cz, bool dissolve) override;
  FogMask MaskTexture() const override { return {m_mask.Get(), nullptr}; }

 private:
  engine::Ref<engine::Texture2D> m_mask;
  std::vector<uint8_t> m_colors;  // one chunk's block, made on first use
  int32_t m_gridPreLine = 0;
};

class FogComputeShaderProcessor final : public FogProcessor {
 public:
  static constexpr const char* kShaderPath = "Parrow/World/WorldFogCS.compute";
  static constexpr const char* kKernel = "CSMain";
  // Loads the compute shader by path; the asset module's by default.
  static inline std::function<engine::ComputeShader*(const std::string&)> loadShader;
  // Registers the fog kernel (once; the world map layer does it at start).
  static void RegisterKernel();

  ~FogComputeShaderProcessor() override { Dispose(); }
  void Init(int32_t width, int32_t gridPreLine, const std::vector<uint32_t>& datas) override;
  void Dispose() override;
  // Uploads every word and expands the whole mask; nothing without a shader.
  void Apply() override;
  // Nothing: Apply always expands the whole state.
  void SetChunkMask(int32_t, int32_t, bool) override {}
  FogMask MaskTexture() const override { return {nullptr, m_mask.Get()}; }
  engine::ComputeShader* Shader() const { return m_computeShader.Get(); }

 private:
  engine::Ref<engine::RenderTexture> m_mask;
  engine::Ref<engine::ComputeShader> m_computeShader;
  engine::Ref<engine::ComputeBuffer> m_computeBuffer;
  int m_kernel = -1;
  const std::vector<uint32_t>* m_datas = nullptr;
  int32_t m_gridPreLine = 0;
  int32_t m_width = 0;
};

}  // namespace Lumora::GameFramework
