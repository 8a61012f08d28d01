// Levels of detail and zoom scaling of the maps. The map controller turns its
// camera's orthographic size into a level and an item scale and hands them to
// three process-wide registries; the scene components here register when they
// start and get the current value at once.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/Singleton.h"
#include "engine/Component.h"
#include "engine/Serializer.h"
#include "engine/Vector.h"
#include "worldmap/core/MapSetting.h"

namespace engine {
class Camera;
class Canvas;
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace Lumora::GameFramework {

enum class MapLodType : int32_t { Lod_0 = 0, Lod_1 = 1, Lod_2 = 2, Lod_3 = 3, Lod_4 = 4, Lod_5 = 5, Count = 6 };

struct MapLodRange {
  MapLodType min = MapLodType::Lod_0;
  MapLodType max = MapLodType::Lod_5;
  bool Contains(MapLodType lod) const { return min <= lod && lod <= max; }
  bool operator==(const MapLodRange&) const = default;
  static const MapLodRange FULL;
};

enum class MapLodShowHideType : int32_t { Active = 1, Scale = 2, Position = 3, Canvas = 4, CanvasGroup = 5, Camera = 6 };

// The level of a camera size: the index of the first entry the size does not
// exceed, the entry count above them all.
int32_t MapLodLevelOf(const std::vector<int32_t>& lodSizes, float size);

class MapLodBase : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "MapLodBase"; }
  virtual void SetCurrentLod(MapLodType /*lod*/) {}
};

class MapLodObjectManager : public Singleton<MapLodObjectManager> {
 public:
  void Init(const MapSetting& setting) { m_setting = setting; }
  // Both 0 before Init.
  void GetZoomRangeFromLodRange(int32_t lodMin, int32_t lodMax, int32_t& zoomMin, int32_t& zoomMax) const;
  void GetScaleRangeFromLodRange(int32_t lodMin, int32_t lodMax, float& scaleMin, float& scaleMax) const;
  void SetCurrentLod(MapLodType lod);
  MapLodType GetCurrentLod() const { return m_currentLod; }
  // Forgets the components; the level stays.
  void Clear() { m_items.clear(); }
  void AddItem(MapLodBase* item);
  void RemoveItem(MapLodBase* item);
  size_t Count() const { return m_items.size(); }

 private:
  friend class Singleton<MapLodObjectManager>;
  MapLodObjectManager() = default;
  std::optional<MapSetting> m_setting;
  std::map<int64_t, MapLodBase*> m_items;
  MapLodType m_currentLod = MapLodType::Lod_0;
};

class MapLodObject : public MapLodBase {
 public:
  std::string TypeName() const override { return "MapLodObject"; }
  void Transfer(engine::Serializer& s) override;

  void Init(int32_t minRange, int32_t maxRange, int32_t showHideType);
  void SetLodRange(int32_t minRange, int32_t maxRange);
  // A hidden object is first shown by its old type (and counts as shown), then
  // the current level is applied under the new one.
  void SetShowHideType(int32_t showHideType);
  void SetCurrentLod(MapLodType lod) override;
  void SetActive(bool isShow);
  bool IsShow() const { return mIsShow; }
  void GetZoomRange(int32_t& zoomMin, int32_t& zoomMax) const;
  void GetScaleRange(float& scaleMin, float& scaleMax) const;

  static MapLodObject* Get(const engine::GameObject* go);
  static MapLodRange GetRange(const engine::GameObject* go);
  static bool GetZoomRange(const engine::GameObject* go, int32_t& zoomMin, int32_t& zoomMax);

  MapLodRange range;
  MapLodShowHideType showHideType = MapLodShowHideType::Position;
  engine::Vector3 hideLocalPosOffSet{0.0f, 100000.0f, 0.0f};

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Apply(bool isShow);
  bool mIsShow = true;
  engine::Vector3 mLastVec3;
  engine::Canvas* mCanvas = nullptr;
  engine::CanvasGroup* mCanvasGroup = nullptr;
  engine::Camera* mCamera = nullptr;
};

class MapLodCamera : public MapLodBase {
 public:
  std::string TypeName() const override { return "MapLodCamera"; }
  void Transfer(engine::Serializer& s) override;
  void SetCurrentLod(MapLodType lod) override;

  std::vector<MapLodRange> range;
  std::vector<int32_t> mask;
  int32_t curIndex = -1;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Camera* mCamera = nullptr;
};

class MapScaleObject;
class MapScaleUI;

class MapScaleObjectManager : public Singleton<MapScaleObjectManager> {
 public:
  void SetScale(float scale);
  float GetScale() const { return m_scale; }
  void Clear() { m_items.clear(); }
  void AddItem(MapScaleObject* item);
  void RemoveItem(MapScaleObject* item);
  size_t Count() const { return m_items.size(); }

 private:
  friend class Singleton<MapScaleObjectManager>;
  MapScaleObjectManager() = default;
  std::map<int64_t, MapScaleObject*> m_items;
  float m_scale = 0.0f;
};

class MapScaleObject : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "MapScaleObject"; }
  void Transfer(engine::Serializer& s) override;
  // Ignored while the object is inactive.
  void SetScale(float scale);

  float ScaleFactor = 1.0f;
  float MaxScale = 100.0f;

 protected:
  void Start() override;
  void OnDestroy() override;
};

class MapScaleUIManager : public Singleton<MapScaleUIManager> {
 public:
  void SetScale(float size);
  float GetSize() const { return m_size; }
  void AddItem(MapScaleUI* item);
  void RemoveItem(MapScaleUI* item);
  size_t Count() const { return m_items.size(); }

 private:
  friend class Singleton<MapScaleUIManager>;
  MapScaleUIManager() = default;
  std::map<int64_t, MapScaleUI*> m_items;
  float m_size = 0.0f;
};

class MapScaleUI : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "MapScaleUI"; }
  void Transfer(engine::Serializer& s) override;
  // Ignored while the object is inactive. Equal bounds: minScale below them, MaxScale from them on.
  virtual void SetSize(float size);

  float StartCameraSize = 5.0f;
  float EndCameraSize = 8.0f;
  float minScale = 1.0f;
  float MaxScale = 2.0f;
  engine::Vector3 _Scale{1.0f, 1.0f, 1.0f};

 protected:
  void Start() override;
  void OnDestroy() override;
  float ScaleOf(float size) const;
};

class MapScale3DUI : public MapScaleUI {
 public:
  std::string TypeName() const override { return "MapScale3DUI"; }
  void SetSize(float size) override;
};

}  // namespace Lumora::GameFramework

// Templates write a range as [min, max].
template <>
struct engine::JsonCodec<Lumora::GameFramework::MapLodRange> {
  static Json Encode(const Lumora::GameFramework::MapLodRange& v) {
    return Json::array({static_cast<int>(v.min), static_cast<int>(v.max)});
  }
  static bool Decode(const Json& j, Lumora::GameFramework::MapLodRange& v) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer()) return false;
    v.min = static_cast<Lumora::GameFramework::MapLodType>(j[0].get<int>());
    v.max = static_cast<Lumora::GameFramework::MapLodType>(j[1].get<int>());
    return true;
  }
};
