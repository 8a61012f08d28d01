#include "worldmap/motion/MapFlyerItem.h"

#include <any>

#include "assets/LoadModule.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "worldmap/core/MapTypes.h"
#include "worldmap/world/WorldMapController.h"

namespace Lumora::GameFramework {

MapFlyerItem::~MapFlyerItem() = default;

void MapFlyerItem::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("Target", Target);
}

MapDynamicLayer* MapFlyerItem::DynamicLayer() const {
  MapDynamicLayerBehaviour* behaviour = m_layer.Get();
  return behaviour ? behaviour->Layer() : nullptr;
}

template <typename Visit>
void MapFlyerItem::ForEachAnchor(Visit visit) const {
  BezierFlyer* flyer = Target.Get();
  if (!flyer || !flyer->Curve()) return;
  const BezierCurve& curve = *flyer->Curve();
  for (int i = 0; i < curve.PointCount(); i += 3) visit(m_initPosition + curve.GetPoint(i).Position);
}

void MapFlyerItem::Init(MapDynamicLayerBehaviour* layer, const std::string& curveName, float ratio) {
  RemoveFromMap();
  m_layer = layer;
  if (BezierFlyer* flyer = Target.Get()) flyer->SetCurveName(curveName, ratio);
  AddToMap();
}

void MapFlyerItem::AddToMap() {
  // In the map even without a curve or layer: the next frame removes it.
  m_inMap = true;
  BezierFlyer* flyer = Target.Get();
  MapDynamicLayer* layer = DynamicLayer();
  if (!flyer || !flyer->Curve() || !layer) return;
  m_initPosition = flyer->InitPosition();
  if (flyer->RootTransform() != transform()) m_initPosition = m_initPosition + transform()->LocalPosition();
  ForEachAnchor([this, layer](const engine::Vector3& p) { layer->AddItem(this, p); });
}

void MapFlyerItem::RemoveFromMap() {
  if (!m_inMap) return;
  m_inMap = false;
  BezierFlyer* flyer = Target.Get();
  if (flyer) flyer->Stop();
  if (MapDynamicLayer* layer = DynamicLayer()) {
    ForEachAnchor([this, layer](const engine::Vector3& p) { layer->RemoveItem(this, p); });
  }
  // Whatever the layer still counted is gone with it.
  m_reference = 0;
}

void MapFlyerItem::Remove() {
  RemoveFromMap();
  if (m_onRemove) {
    const CallbackDefine::SimpleCallbackHandler onRemove = m_onRemove;
    onRemove(std::any(gameObject()));
  }
}

void MapFlyerItem::SetScale(float scale) {
  if (BezierFlyer* flyer = Target.Get()) flyer->SetScale(scale);
}

void MapFlyerItem::Update() {
  if (m_inMap && m_reference <= 0) Remove();
}

void MapFlyerItem::OnDestroy() {
  // The layer must not count an object that is gone.
  RemoveFromMap();
}

bool MapFlyerItem::IsPositionValid(const engine::Vector3& position) {
  WorldMapController* world = WorldMapController::Instance;
  if (!world) return true;
  const auto mask = static_cast<MapMaskType>(
      world->GetGridMask(static_cast<int32_t>(position.x), static_cast<int32_t>(position.z)));
  return mask != MapMaskType::Building && mask != MapMaskType::Forbidden && mask != MapMaskType::Tower &&
         mask != MapMaskType::Black;
}

bool MapFlyerItem::IsPositionValid(const engine::Vector3& position, const std::string& curveName, float ratio,
                                   bool centerOnly) {
  if (!m_configBezierCurve.Get()) {
    if (LoadModule* loads = LoadModule::Instance()) {
      m_configBezierCurve = BezierCurveConfig::FromDataAsset(loads->LoadAsset<engine::DataAsset>(kCurveAssetPath));
    }
  }
  BezierCurveConfig* config = m_configBezierCurve.Get();
  std::shared_ptr<BezierCurveConfig::CurveInfo> info;
  if (!config || !config->FindCurve(curveName, info) || !info) return true;
  int cursor = 0;
  const engine::Vector3 offset = position - info->curve.GetCurvePointRatio(cursor, ratio).Position;
  if (centerOnly) return IsPositionValid(offset + info->CenterPosition);
  for (int i = 0; i < info->curve.PointCount(); i += 3) {
    if (!IsPositionValid(offset + info->curve.GetPoint(i).Position)) return false;
  }
  return true;
}

}  // namespace Lumora::GameFramework
