// Puts a flyer into a dynamic map layer at the positions of its curve's
// anchors, so it lives only while the map shows a chunk it crosses: at its
// next frame without a shown chunk it removes itself and hands its object to
// the scripts' remove callback. Also the scripts' check whether a curve
// placed at a position avoids blocked world map cells.
#pragma once

#include <string>

#include "core/CallbackDefine.h"
#include "engine/Component.h"
#include "engine/Vector.h"
#include "worldmap/core/IMapDynamicItem.h"
#include "worldmap/core/MapDynamicLayerBehaviour.h"
#include "worldmap/motion/BezierCurveConfig.h"
#include "worldmap/motion/BezierFlyer.h"

namespace Lumora::GameFramework {

class MapFlyerItem : public engine::Behaviour, public IMapDynamicItem {
 public:
  static constexpr const char* kCurveAssetPath = "scene/world/config/bezier_path.asset";

  ~MapFlyerItem() override;
  std::string TypeName() const override { return "MapFlyerItem"; }
  void Transfer(engine::Serializer& s) override;

  void Init(MapDynamicLayerBehaviour* layer, const std::string& curveName, float ratio);
  void Remove();
  void SetScale(float scale);
  void Increment() override { ++m_reference; }
  void Decrement() override { --m_reference; }

  static void SetRemoveCallback(CallbackDefine::SimpleCallbackHandler onRemove) { m_onRemove = std::move(onRemove); }
  // True when the asset cannot be loaded or lacks the curve.
  static bool IsPositionValid(const engine::Vector3& position, const std::string& curveName, float ratio,
                              bool centerOnly);
  // The world map's cell there is not blocked; true without a world map.
  static bool IsPositionValid(const engine::Vector3& position);
  // Forgets the loaded curve asset (a new engine, a test).
  static void ResetCurveAsset() { m_configBezierCurve.Reset(); }

  bool InMap() const { return m_inMap; }
  int Reference() const { return m_reference; }

  engine::Ref<BezierFlyer> Target;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void AddToMap();
  void RemoveFromMap();
  // The layer to register with; null without one.
  MapDynamicLayer* DynamicLayer() const;
  template <typename Visit>
  void ForEachAnchor(Visit visit) const;

  engine::Ref<MapDynamicLayerBehaviour> m_layer;
  engine::Vector3 m_initPosition;
  int m_reference = 0;
  bool m_inMap = false;
  static inline CallbackDefine::SimpleCallbackHandler m_onRemove;
  static inline engine::Ref<BezierCurveConfig> m_configBezierCurve;
};

}  // namespace Lumora::GameFramework
