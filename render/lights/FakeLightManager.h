// The fake light manager: each frame it takes at most 32 enabled fake lights
// (those in its camera's frustum, or the first 32 without a camera), fits a
// whole-number region of the ground plane around them, sorts them into
// 10 x 10 tiles of at most 7 lights, rebuilds the light index texture when
// the set, a position, type, range or priority changed, and publishes the
// global shader values before its camera renders (reset after it).
//
// Index: constants and enums, the component, the build pass.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Ray.h"
#include "engine/Vector.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"

namespace Lumora::FakeLight {

class FakeLight;

// The index texture's longest side in pixels.
enum class MaxTextureResolution { _64 = 64, _128 = 128, _512 = 512, _1024 = 1024, _2048 = 2048 };

class FakeLightManager : public engine::Behaviour {
 public:
  static constexpr int MaxLightCount = 32;
  static constexpr int MAX_TILE_NUM_VEC4S = 200;
  static constexpr int TILE_LIGHT_MAX = 7;
  static constexpr int tilesX = 10;
  static constexpr int tilesY = 10;
  static constexpr int fakeLightDataStride = 4;
  static constexpr const char* kBuildShader = "Hidden/Parrow/BuildFakeLight";
  static constexpr const char* kKeyword = "_FAKE_ADDITIONAL_LIGHTS";
  static constexpr const char* kTextureName = "Fake Light Index Texture";

  std::string TypeName() const override { return "FakeLightManager"; }
  void Transfer(engine::Serializer& s) override;

  engine::Camera* Camera() const { return camera.Get(); }
  void SetCamera(engine::Camera* value);
  MaxTextureResolution MaxResolution() const { return maxResolution; }
  void SetMaxResolution(MaxTextureResolution value);
  bool Dirty() const { return isDirty; }
  void MarkDirty() { isDirty = true; }
  // No programmable pipeline in this engine: the global camera callbacks serve.
  static bool IsSRP() { return false; }

  // Collect, hash, fit and rebuild as one frame does (publishing too without a camera).
  void UpdateLights();
  // The scene-view outline of the region and its tile grid, in yellow.
  void DrawGizmos() const;

  engine::Ref<engine::Camera> camera;
  MaxTextureResolution maxResolution = MaxTextureResolution::_512;
  std::shared_ptr<engine::CommandBuffer> cmd;
  engine::Ref<engine::RenderTexture> fakeLightRT;
  engine::Ref<engine::Material> buildFakeLightMaterial;
  engine::Vector3 fakeLightRegionStartPos{-256.0f, 0.0f, -256.0f};
  engine::Vector3 fakeLightRegion{512.0f, 50.0f, 512.0f};
  bool isDirty = true;
  std::array<engine::Plane, 6> cameraPlanes{};
  std::vector<FakeLight*> visibleActiveLights;
  int lastVisibleLightsHash = 0;
  float pixelRate = 0.0f;
  float tileSizeX = 0.0f;
  float tileSizeY = 0.0f;
  std::array<engine::Vector4, MAX_TILE_NUM_VEC4S> tileVectors{};
  std::array<float, MaxLightCount * fakeLightDataStride> fakeLightBuffer{};
  std::array<engine::Vector4, MaxLightCount> fakeLightPoses{};
  std::array<engine::Vector4, MaxLightCount> fakeLightColors{};
  std::array<float, MaxLightCount> fakeLightRanges{};

  // The texture's size for a region size (x and z), with its pixel rate.
  struct TextureSize {
    int width = 0;
    int height = 0;
    float pixelRate = 0.0f;
  };
  static TextureSize ComputeTextureSize(const engine::Vector3& regionSize, int maxResolution);
  // The change hash of the listed lights (FNV-1a over the count and each
  // light's position, type, range and priority).
  static int ComputeHash(const std::vector<FakeLight*>& lights);
  // The tile's listed count and light positions (floats 8t .. 8t + 7).
  float TileValue(int tile, int slot) const;

  // The build pass's C++ stand-in, registered once per process.
  static void RegisterBuildPass();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Collect();
  void UpdateRegion();
  void FitTexture();
  void CullTiles();
  void DrawIndexTexture();
  void Publish();
  void PublishNone();
  void ReleaseTexture();
  engine::CommandBuffer& Cmd();

  int m_preRender = -1;
  int m_postRender = -1;
  bool m_loggedNoShader = false;
};

}  // namespace Lumora::FakeLight
