// Enumerations the scripts compare engine values with, where no engine
// piece of ours declares them yet. The values are the ones game engines
// conventionally give them, so stored numbers and script constants agree.
#pragma once

#include <cstdint>

namespace engine {

// How the device reaches the internet.
enum class NetworkReachability : int32_t {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

// The language the operating system runs in.
enum class SystemLanguage : int32_t {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};

// The built-in meshes a primitive object can be made with.
enum class PrimitiveType : int32_t { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

// The two special values of Screen.sleepTimeout (any other is seconds).
enum class SleepTimeout : int32_t { NeverSleep = -1, SystemSetting = -2 };

// How an animation state mixes with the others.
enum class AnimationBlendMode : int32_t { Blend = 0, Additive = 1 };

// Which other animations a play stops.
enum class PlayMode : int32_t { StopSameLayer = 0, StopAll = 4 };

// Which shadows the quality level draws.
enum class ShadowQuality : int32_t { Disable = 0, HardOnly = 1, All = 2 };

// How many bones may move one vertex.
enum class SkinWeights : int32_t { None = 0, OneBone = 1, TwoBones = 2, FourBones = 4, Unlimited = 255 };

}  // namespace engine
