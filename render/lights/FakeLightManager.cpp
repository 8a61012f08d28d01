/*
 * Packs the visible fake lights into a top-down index texture whose texels name the lights that
 * reach them. Each update collects lights in priority order, hashes them and, when something
 * changed, rebuilds the region, the tile lists and the texture. Colours are uploaded at publishing
 * time instead. With a camera, the globals are set just before it renders and withdrawn
 * afterwards; without one, Update publishes them directly.
 */
#include "render/lights/FakeLightManager.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/Camera.h"
#include "engine/DebugDraw.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/render/CameraRendering.h"
#include "engine/render/ShaderPassFunctions.h"
#include "render/lights/FakeLight.h"
#include "render/lights/FakeLightListManager.h"
#include "render/postprocess/PostProcessHandle.h"

namespace Lumora::FakeLight {
namespace {

constexpr uint32_t kFnvOffset = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

// FNV-1a over the four bytes, lowest first: xor, then multiply. Unsigned overflow wraps by
// definition, which the hash relies on.
uint32_t Mix(uint32_t hash, uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    hash ^= (value >> (8 * i)) & 0xFFu;
    hash *= kFnvPrime;
  }
  return hash;
}

// Hashes the exact bit pattern, so even the smallest change of a float counts as a change.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

}  // namespace

void FakeLightManager::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("camera", camera);
  int resolution = static_cast<int>(maxResolution);
  s.Field("maxResolution", resolution);
  // Only the listed sizes are accepted; any other number leaves maxResolution as it was.
  switch (resolution) {
    case 64: case 128: case 512: case 1024: case 2048:
      maxResolution = static_cast<MaxTextureResolution>(resolution);
      break;
    default:
      break;
  }
  // Loaded values bypass the setters, so the rebuild they would request is requested here.
  if (s.IsReading()) isDirty = true;
}

void FakeLightManager::SetCamera(engine::Camera* value) {
  isDirty = true;
  camera = value;
}

void FakeLightManager::SetMaxResolution(MaxTextureResolution value) {
  isDirty = true;
  maxResolution = value;
}

engine::CommandBuffer& FakeLightManager::Cmd() {
  if (!cmd) cmd = std::make_shared<engine::CommandBuffer>("FakeLight");
  return *cmd;
}

void FakeLightManager::Awake() {
  if (engine::Shader* shader = ::PostProcessHandle::LoadShader(kBuildShader)) {
    engine::Material* material = engine::Material::Create(shader);
    // A material hidden this way is neither saved nor cleaned up with the scene, so OnDestroy
    // destroys it.
    material->SetHideFlags(engine::HideFlags::HideAndDontSave);
    buildFakeLightMaterial = material;
  }
  camera = GetComponent<engine::Camera>();
  visibleActiveLights.reserve(MaxLightCount);
}

void FakeLightManager::OnEnable() {
  isDirty = true;
  // The callbacks are global and run for other cameras too, hence the comparison. Publishing
  // before and withdrawing after keeps the fake lights out of the other cameras' images.
  m_preRender = engine::CameraRendering::AddGlobalCallback(false, [this](engine::Camera& c) {
    if (&c == camera.Get()) Publish();
  });
  m_postRender = engine::CameraRendering::AddGlobalCallback(true, [this](engine::Camera& c) {
    if (&c == camera.Get()) PublishNone();
  });
}

void FakeLightManager::OnDisable() {
  // Both callbacks capture this and must not outlive the enabled state.
  engine::CameraRendering::RemoveGlobalCallback(m_preRender);
  engine::CameraRendering::RemoveGlobalCallback(m_postRender);
  m_preRender = m_postRender = -1;
  ReleaseTexture();
}

void FakeLightManager::OnDestroy() {
  if (engine::Material* m = buildFakeLightMaterial.Get()) engine::Object::Destroy(m);
  buildFakeLightMaterial.Reset();
  cmd.reset();
}

void FakeLightManager::Update() { UpdateLights(); }

// The order matters: the region gives the texture size, the texture size gives pixelRate and the
// tile size, and CullTiles needs both before the texture can be drawn.
void FakeLightManager::UpdateLights() {
  Collect();
  const int hash = ComputeHash(visibleActiveLights);
  if (hash != lastVisibleLightsHash) {
    isDirty = true;
    lastVisibleLightsHash = hash;
  }
  if (isDirty) UpdateRegion();
  FitTexture();
  if (isDirty) {
    CullTiles();
    DrawIndexTexture();
    isDirty = false;
  }
  // Without a camera neither render callback ever matches, so the globals are refreshed here on
  // each update.
  if (!camera) Publish();
}

void FakeLightManager::Collect() {
  auto& list = FakeLightListManager::Instance();
  // Priorities may have changed since registration. Sorting first means the cap below drops the
  // lights with the highest priority numbers.
  list.OrderUpdate();
  visibleActiveLights.clear();
  engine::Camera* cam = camera.Get();
  if (cam) cam->CalculateFrustumPlanes(cameraPlanes.data());
  for (FakeLight* light : list.activeLights) {
    if (static_cast<int>(visibleActiveLights.size()) >= MaxLightCount) break;
    if (cam && !engine::Camera::TestPlanesAABB(cameraPlanes.data(), 6, light->bounds())) continue;
    visibleActiveLights.push_back(light);
  }
}

// The order of the lights counts, since the texture stores their positions in this list. Colour
// and intensity are left out because Publish uploads them each time, so changing them needs no
// rebuild.
int FakeLightManager::ComputeHash(const std::vector<FakeLight*>& lights) {
  uint32_t hash = Mix(kFnvOffset, static_cast<uint32_t>(lights.size()));
  for (const FakeLight* light : lights) {
    const engine::Vector3 p = light->transform()->Position();
    hash = Mix(hash, Bits(p.x));
    hash = Mix(hash, Bits(p.y));
    hash = Mix(hash, Bits(p.z));
    hash = Mix(hash, static_cast<uint32_t>(light->lightType));
    hash = Mix(hash, Bits(light->range));
    hash = Mix(hash, static_cast<uint32_t>(light->priority));
  }
  return static_cast<int>(hash);
}

void FakeLightManager::UpdateRegion() {
  if (visibleActiveLights.empty()) {
    // A zero region makes FitTexture release the texture and create none.
    fakeLightRegionStartPos = engine::Vector3::Zero();
    fakeLightRegion = engine::Vector3::Zero();
    return;
  }
  float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
  for (const FakeLight* light : visibleActiveLights) {
    const engine::Vector3 p = light->transform()->Position();
    minX = std::min(minX, p.x - light->range);
    minZ = std::min(minZ, p.z - light->range);
    maxX = std::max(maxX, p.x + light->range);
    maxZ = std::max(maxZ, p.z + light->range);
  }
  // The small margin and the rounding outwards keep edges inside the region and its sizes whole.
  // One light at x = 5 with range 10 spans -5 to 15: the start is floor(-5.0001) = -6 and the
  // width ceil(21.0001) = 22.
  fakeLightRegionStartPos = engine::Vector3(std::floor(minX - 0.0001f), 0.0f, std::floor(minZ - 0.0001f));
  fakeLightRegion = engine::Vector3(std::ceil(maxX - fakeLightRegionStartPos.x + 0.0001f), 0.0f,
                                    std::ceil(maxZ - fakeLightRegionStartPos.z + 0.0001f));
}

// One texel per world unit while the region fits in m, otherwise the longer side is scaled down to
// m. With m = 1024, a region of 2048 by 512 gives 1024 by 256 and a pixelRate of 0.5.
FakeLightManager::TextureSize FakeLightManager::ComputeTextureSize(const engine::Vector3& size, int m) {
  TextureSize t;
  const float fm = static_cast<float>(m);
  if (size.x <= fm && size.z <= fm) {
    t.width = static_cast<int>(size.x);
    t.height = static_cast<int>(size.z);
    t.pixelRate = 1.0f;
  } else if (size.x > size.z) {
    t.width = m;
    t.height = static_cast<int>(std::ceil(size.z / size.x * fm));
    t.pixelRate = fm / size.x;
  } else {
    t.width = static_cast<int>(std::ceil(size.x / size.z * fm));
    t.height = m;
    t.pixelRate = fm / size.z;
  }
  return t;
}

void FakeLightManager::FitTexture() {
  const TextureSize size = ComputeTextureSize(fakeLightRegion, static_cast<int>(maxResolution));
  pixelRate = size.pixelRate;
  // Tile sizes are in texels and may be fractional, as the tile counts are fixed and the texture
  // size is not.
  tileSizeX = static_cast<float>(size.width) / tilesX;
  tileSizeY = static_cast<float>(size.height) / tilesY;
  engine::RenderTexture* rt = fakeLightRT.Get();
  // The texture is reused while its size is unchanged; only its contents are redrawn.
  if (rt && rt->width() == size.width && rt->height() == size.height) return;
  ReleaseTexture();
  if (size.width == 0 || size.height == 0) return;
  rt = engine::RenderTexture::New(size.width, size.height, 0, engine::RenderTextureFormat::ARGB32,
                                  engine::RenderTextureReadWrite::Linear);
  rt->SetName(kTextureName);
  rt->SetFilterMode(engine::FilterMode::Point);
  rt->SetWrapMode(engine::TextureWrapMode::Clamp);
  rt->Create();
  fakeLightRT = rt;
}

void FakeLightManager::ReleaseTexture() {
  if (engine::RenderTexture* rt = fakeLightRT.Get()) {
    rt->Release();
    engine::Object::Destroy(rt);
  }
  fakeLightRT.Reset();
}

float FakeLightManager::TileValue(int tile, int slot) const {
  // Tiles are eight consecutive floats spread over two vectors: tile 3, slot 5 is float 29, the y
  // of vector 7.
  const int flat = tile * 8 + slot;
  const engine::Vector4& v = tileVectors[static_cast<size_t>(flat / 4)];
  switch (flat % 4) {
    case 0: return v.x;
    case 1: return v.y;
    case 2: return v.z;
    default: return v.w;
  }
}

void FakeLightManager::CullTiles() {
  if (visibleActiveLights.empty()) return;
  // Walks the vectors as one flat float array, which depends on Vector4 being four packed floats.
  float* tiles = &tileVectors[0].x;  // 800 floats, 8 a tile
  for (int t = 0; t < tilesX * tilesY; ++t) {
    // Slot 0 holds the count and slots 1 to 7 hold light indices, with -1 marking an empty one.
    tiles[t * 8] = 0.0f;
    for (int s = 1; s < 8; ++s) tiles[t * 8 + s] = -1.0f;
  }
  for (size_t i = 0; i < visibleActiveLights.size(); ++i) {
    const FakeLight* light = visibleActiveLights[i];
    const engine::Vector3 p = light->transform()->Position();
    // From here on, positions and radii used for culling are in texels relative to the region's
    // start.
    const float px = (p.x - fakeLightRegionStartPos.x) * pixelRate;
    const float pz = (p.z - fakeLightRegionStartPos.z) * pixelRate;
    const float invR2 = 1.0f / (light->range * light->range);
    fakeLightBuffer[i * 4] = px;
    fakeLightBuffer[i * 4 + 1] = pz;
    fakeLightBuffer[i * 4 + 2] = invR2;
    // Stored one higher than the index so that 0 can mean no light; the division fits it into an
    // 8-bit colour channel. Light 4 becomes 5/255.
    fakeLightBuffer[i * 4 + 3] = static_cast<float>(i + 1) / 255.0f;
    fakeLightPoses[i] = engine::Vector4(p.x, p.y, p.z, invR2);
    fakeLightRanges[i] = light->range;

    const float r = light->range * pixelRate;
    // The light's bounding square picks the candidate tiles. The clamping matters at the far edge,
    // where the division can give one tile too many.
    const int row0 = std::max(0, static_cast<int>(std::trunc((pz - r) / tileSizeY)));
    const int row1 = std::min(tilesY - 1, static_cast<int>(std::trunc((pz + r) / tileSizeY)));
    const int col0 = std::max(0, static_cast<int>(std::trunc((px - r) / tileSizeX)));
    const int col1 = std::min(tilesX - 1, static_cast<int>(std::trunc((px + r) / tileSizeX)));
    for (int ty = row0; ty <= row1; ++ty) {
      for (int tx = col0; tx <= col1; ++tx) {
        // The nearest point of the tile to the light; when the light is inside the tile this is
        // the light itself and the distance is 0.
        const float nx = std::clamp(px, tx * tileSizeX, (tx + 1) * tileSizeX);
        const float nz = std::clamp(pz, ty * tileSizeY, (ty + 1) * tileSizeY);
        const float dx = px - nx, dz = pz - nz;
        // Drops corner tiles that the square covers but the circle does not; merely touching does
        // not count.
        if (dx * dx + dz * dz >= r * r) continue;
        float* tile = tiles + (ty * tilesX + tx) * 8;
        const int count = static_cast<int>(tile[0]);
        // A full tile ignores further lights. They arrive in ascending priority, so the ones left
        // out have the higher numbers.
        if (count >= TILE_LIGHT_MAX) continue;
        int at = count;
        for (int s = 0; s < count; ++s) {
          // The strict comparison places a light after those of equal priority.
          if (visibleActiveLights[static_cast<size_t>(tile[1 + s])]->priority > light->priority) {
            at = s;
            break;
          }
        }
        // Moves entries from the back so none is overwritten: with 3 entries and at = 1, slot 3
        // goes to 4, slot 2 to 3, and the new index lands in slot 2.
        for (int s = count; s > at; --s) tile[1 + s] = tile[s];
        tile[1 + at] = static_cast<float>(i);
        tile[0] = static_cast<float>(count + 1);
      }
    }
  }
}

void FakeLightManager::DrawIndexTexture() {
  if (visibleActiveLights.empty() || !fakeLightRT) return;
  engine::Material* material = buildFakeLightMaterial.Get();
  if (!material) {
    // The flag limits the warning to once per manager, as a rebuild can come up often.
    if (!m_loggedNoShader) {
      m_loggedNoShader = true;
      engine::Debug::LogWarning(std::string("FakeLightManager: no build shader \"") + kBuildShader +
                                "\"; the scene gets no fake lights");
    }
    return;
  }
  engine::CommandBuffer& c = Cmd();
  c.Clear();
  engine::RenderTexture* rt = fakeLightRT.Get();
  engine::Shader::SetGlobalFloatArray("_FakeLightsData", fakeLightBuffer.data(), fakeLightBuffer.size());
  // The third component is world units per texel, the inverse of pixelRate: 0.5 texels per unit
  // gives 2.
  engine::Shader::SetGlobalVector(
      "_DstTex_PixelAndTileSize",
      engine::Vector4(static_cast<float>(rt->width()), static_cast<float>(rt->height()), 1.0f / pixelRate, 0.0f));
  engine::Shader::SetGlobalVector("_TileSize", engine::Vector4(tileSizeX, tileSizeY, 0.0f, 0.0f));
  engine::Shader::SetGlobalVectorArray("_LightTilesVector4", tileVectors.data(), tileVectors.size());
  c.SetRenderTarget(rt);
  c.DrawProcedural(engine::Matrix4x4::Identity(), material, 0, 3);
  c.Execute();
}

// Puts shaders back to a state without fake lights: the keyword is off and a black texture takes
// the place of the index texture, where 0 means no light.
void FakeLightManager::PublishNone() {
  engine::CommandBuffer& c = Cmd();
  c.Clear();
  c.Execute();
  engine::Shader::DisableKeyword(kKeyword);
  engine::Shader::SetGlobalTexture("_FakeLightTexture", engine::Texture2D::blackTexture());
}

void FakeLightManager::Publish() {
  // Besides having nothing to show, an empty list leaves a zero region, and the UV rate below
  // divides by its size.
  if (visibleActiveLights.empty() || !fakeLightRT || !buildFakeLightMaterial) {
    PublishNone();
    return;
  }
  for (size_t i = 0; i < visibleActiveLights.size(); ++i) {
    const FakeLight* light = visibleActiveLights[i];
    const float k = light->intensity;
    fakeLightColors[i] =
        engine::Vector4(engine::Mathf::GammaToLinearSpace(light->color.r) * k,
                        engine::Mathf::GammaToLinearSpace(light->color.g) * k,
                        engine::Mathf::GammaToLinearSpace(light->color.b) * k, 1.0f);
  }
  engine::CommandBuffer& c = Cmd();
  c.Clear();
  engine::Shader::SetGlobalVectorArray("_FakeLightColors", fakeLightColors.data(), fakeLightColors.size());
  c.SetGlobalTexture("_FakeLightTexture", fakeLightRT.Get());
  c.Execute();
  // Offsets from the region's start times this rate give texture coordinates from 0 to 1,
  // independent of the texture's resolution.
  engine::Shader::SetGlobalVector("_FakeLightTexUVRate",
                                  engine::Vector4(1.0f / fakeLightRegion.x, 1.0f / fakeLightRegion.z, 0.0f, 0.0f));
  engine::Shader::SetGlobalVector("_FakeLightRegionStart",
                                  engine::Vector4(fakeLightRegionStartPos.x, fakeLightRegionStartPos.y,
                                                  fakeLightRegionStartPos.z, 0.0f));
  engine::Shader::SetGlobalVectorArray("_FakeLightPoses", fakeLightPoses.data(), fakeLightPoses.size());
  engine::Shader::SetGlobalFloatArray("_FakeLightRanges", fakeLightRanges.data(), fakeLightRanges.size());
  engine::Shader::EnableKeyword(kKeyword);
}

void FakeLightManager::DrawGizmos() const {
  const engine::Color yellow(1.0f, 0.92f, 0.016f, 1.0f);
  const engine::Vector3 start = fakeLightRegionStartPos;
  const engine::Vector3 size = fakeLightRegion;
  // The region has no height, so the box is drawn flat at y = 0.
  engine::DebugDraw::WireCube(start + size * 0.5f, size, yellow);
  for (int i = 0; i <= tilesX; ++i) {
    const float x = start.x + size.x * static_cast<float>(i) / tilesX;
    engine::DebugDraw::Line({x, start.y, start.z}, {x, start.y, start.z + size.z}, yellow);
  }
  for (int i = 0; i <= tilesY; ++i) {
    const float z = start.z + size.z * static_cast<float>(i) / tilesY;
    engine::DebugDraw::Line({start.x, start.y, z}, {start.x + size.x, start.y, z}, yellow);
  }
}

// A CPU counterpart of the build shader's pass 0. It works purely from the globals
// DrawIndexTexture sets, so their names and layout must stay the same in both places.
void FakeLightManager::RegisterBuildPass() {
  engine::ShaderPassFunctions::Register(kBuildShader, 0, [](engine::Material&, engine::RenderTexture*,
                                                            engine::RenderTexture& target) {
    const auto& data = engine::Shader::GetGlobalFloatArray("_FakeLightsData");
    const auto& tiles = engine::Shader::GetGlobalVectorArray("_LightTilesVector4");
    const engine::Vector4 dst = engine::Shader::GetGlobalVector("_DstTex_PixelAndTileSize");
    const engine::Vector4 tileSize = engine::Shader::GetGlobalVector("_TileSize");
    // Arrays that are too short or a tile size of zero leave the target untouched, avoiding reads
    // out of bounds and divisions by zero.
    if (data.size() < MaxLightCount * 4u || tiles.size() < MAX_TILE_NUM_VEC4S || tileSize.x <= 0.0f ||
        tileSize.y <= 0.0f) {
      return;
    }
    const float* flat = &tiles[0].x;
    const float worldPerTexel = dst.z;
    for (int v = 0; v < target.height(); ++v) {
      for (int u = 0; u < target.width(); ++u) {
        // Samples at the texel's centre.
        const float cx = static_cast<float>(u) + 0.5f, cz = static_cast<float>(v) + 0.5f;
        const int tx = std::min(tilesX - 1, static_cast<int>(cx / tileSize.x));
        const int ty = std::min(tilesY - 1, static_cast<int>(cz / tileSize.y));
        const float* tile = flat + (ty * tilesX + tx) * 8;
        const int count = std::clamp(static_cast<int>(tile[0]), 0, TILE_LIGHT_MAX);
        // One code per colour channel, so at most four lights per texel, taken in the tile's
        // priority order; unused channels stay 0.
        uint8_t codes[4] = {0, 0, 0, 0};
        int written = 0;
        for (int s = 0; s < count && written < 4; ++s) {
          const int i = static_cast<int>(tile[1 + s]);
          if (i < 0 || i >= MaxLightCount) continue;
          const float dx = (cx - data[i * 4]) * worldPerTexel, dz = (cz - data[i * 4 + 1]) * worldPerTexel;
          // Squared distance times 1/range² reaches 1 at the light's edge: for range 10, an offset
          // of 6 and 8 gives 100 * 0.01 = 1 and is left out.
          if ((dx * dx + dz * dz) * data[i * 4 + 2] >= 1.0f) continue;
          // Rounding recovers the exact number after the division by 255, where truncation could
          // turn 5 into 4.
          codes[written++] = static_cast<uint8_t>(std::lround(data[i * 4 + 3] * 255.0f));
        }
        target.SetPixel(u, v, engine::Color32(codes[0], codes[1], codes[2], codes[3]));
      }
    }
  });
}

}  // namespace Lumora::FakeLight
