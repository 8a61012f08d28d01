// RenderSettings: the scene-wide render settings (ambient light,
// reflections, fog, halos and flares) as plain values. Nothing is lit or
// fogged here; components and tests read and write them. A new engine
// starts from the defaults.
#pragma once

#include "engine/Color.h"
#include "engine/Object.h"

namespace engine {

class Light;
class Material;
class Texture2D;

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
enum class DefaultReflectionMode { Skybox = 0, Custom = 1 };
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
 public:
  struct Values {
    Ref<Material> skybox;
    Ref<Light> sun;
    AmbientMode ambientMode = AmbientMode::Skybox;
    float ambientIntensity = 1.0f;
    Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};
    Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1.0f};
    Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1.0f};
    DefaultReflectionMode defaultReflectionMode = DefaultReflectionMode::Skybox;
    int defaultReflectionResolution = 128;
    float reflectionIntensity = 1.0f;
    int reflectionBounces = 1;
    // The custom reflection cube map, kept as its texture.
    Ref<Texture2D> customReflection;
    Color subtractiveShadowColor{0.42f, 0.478f, 0.627f, 1.0f};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f;
    float haloStrength = 0.5f;
    float flareFadeSpeed = 3.0f;
    float flareStrength = 1.0f;
  };

  // The live settings; Reset returns them to the defaults.
  static Values& Current();
  static void Reset();
};

}  // namespace engine
