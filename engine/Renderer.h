// Renderer: the base of the components that would draw something: an
// enabled flag (the behaviour's) and the materials drawn with, one per slot.
// The shared materials are the assets as assigned; material() gives the
// renderer its own copy of slot 0, made on first access and kept until a
// shared material replaces it. Data only.
//
// Visibility: the frame's camera pass culls the bounds of every renderer that
// has a visibility listener against the enabled cameras (their frustum and
// culling mask). A renderer that becomes visible to some camera, or is no
// longer visible to any, tells its listeners once.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Renderer : public Behaviour {
 public:
  std::string TypeName() const override { return "Renderer"; }
  void Transfer(Serializer& s) override;

  // Slot 0 as assigned (null without slots).
  Material* sharedMaterial() const { return m_materials.empty() ? nullptr : m_materials.front().Get(); }
  // Slot 0 (a renderer without slots gets one).
  void SetSharedMaterial(Material* material);
  const std::vector<Ref<Material>>& sharedMaterials() const { return m_materials; }
  void SetSharedMaterials(std::vector<Ref<Material>> materials);
  // The renderer's own instance of slot 0: a copy of the shared material
  // made on the first access (null without one).
  Material* material();
  // The renderer's own instances of every slot, copies made on first access
  // like material(); null slots stay null.
  std::vector<Material*> materials();
  // The number of slots; counting makes no instances.
  int materialCount() const { return static_cast<int>(m_materials.size()); }
  // Whether slot 0 holds the renderer's own instance.
  bool hasInstancedMaterial() const { return m_instanced; }
  // Slot 0 becomes this renderer's own material (no copy is made of it).
  void SetMaterial(Material* material);
  // Every slot replaced; slot 0 counts as the renderer's own.
  void SetMaterials(std::vector<Ref<Material>> materials);

  // Sorting and shadows, data only. There is no table of sorting layers:
  // the id and the name are kept as given.
  int sortingLayerID() const { return m_sortingLayerID; }
  void SetSortingLayerID(int id) { m_sortingLayerID = id; }
  const std::string& sortingLayerName() const { return m_sortingLayerName; }
  void SetSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
  int sortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }
  ShadowCastingMode shadowCastingMode() const { return m_shadowCastingMode; }
  void SetShadowCastingMode(ShadowCastingMode mode) { m_shadowCastingMode = mode; }
  bool receiveShadows() const { return m_receiveShadows; }
  void SetReceiveShadows(bool receive) { m_receiveShadows = receive; }
  LightProbeUsage lightProbeUsage() const { return m_lightProbeUsage; }
  void SetLightProbeUsage(LightProbeUsage usage) { m_lightProbeUsage = usage; }

  // The property block a shader reads on top of the materials; a set
  // replaces the whole block.
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = m_block; }
  void SetPropertyBlock(const MaterialPropertyBlock& block) {
    m_block = block;
    ++m_blockWrites;
  }
  const MaterialPropertyBlock& propertyBlock() const { return m_block; }
  // The block of one material slot, apart from the renderer's whole block;
  // an empty block for a slot never set.
  void GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex) const;
  void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
  bool HasPropertyBlock(int materialIndex) const { return m_slotBlocks.count(materialIndex) != 0; }
  int blockWrites() const { return m_blockWrites; }

  // The world-space box the renderer covers: a mesh renderer's mesh box
  // through its object's transform; otherwise an empty box at the object.
  virtual Bounds bounds() const;
  // A box set by hand replaces the automatic one until ResetBounds; both
  // count as bounds writes.
  void SetBounds(const Bounds& box) {
    m_boundsSet = true;
    m_setBounds = box;
    ++m_boundsWrites;
  }
  void ResetBounds() {
    m_boundsSet = false;
    ++m_boundsWrites;
  }
  bool HasSetBounds() const { return m_boundsSet; }
  int boundsWrites() const { return m_boundsWrites; }
  // Seen by some camera in the last culling (kept for renderers with listeners).
  bool isVisible() const { return m_visible; }

  // Called with true when the renderer becomes visible to any camera and with
  // false when no camera sees it any more; only while owner is alive. The
  // listener is called on the main thread, in the frame's camera pass.
  // Returns an id for RemoveVisibilityListener.
  using VisibilityListener = std::function<void(bool visible)>;
  int AddVisibilityListener(Component* owner, VisibilityListener listener);
  void RemoveVisibilityListener(int id);
  // Sets the visibility as the culling would, telling the listeners when it
  // changes (tests raise the callbacks with it).
  void SetVisibleByCulling(bool visible);

  // The culling pass: every renderer with a listener against the enabled
  // cameras. The engine's camera pass runs it after the cameras rendered.
  static void CullAll();

 protected:
  Renderer() = default;

 private:
  std::vector<Ref<Material>> m_materials;
  bool m_instanced = false;
  int m_sortingLayerID = 0;
  std::string m_sortingLayerName = "Default";
  int m_sortingOrder = 0;
  ShadowCastingMode m_shadowCastingMode = ShadowCastingMode::On;
  bool m_receiveShadows = true;
  std::vector<bool> m_ownSlots;  // slots past 0 that hold the renderer's own copy
  LightProbeUsage m_lightProbeUsage = LightProbeUsage::BlendProbes;
  MaterialPropertyBlock m_block;
  std::map<int, MaterialPropertyBlock> m_slotBlocks;
  int m_blockWrites = 0;
  bool m_boundsSet = false;
  Bounds m_setBounds;
  int m_boundsWrites = 0;
  bool m_visible = false;
  struct Listener {
    int id = 0;
    Ref<Component> owner;
    std::shared_ptr<VisibilityListener> run;
  };
  std::vector<Listener> m_listeners;
};

// A renderer of a mesh deformed by bones; its materials, the root bone and
// the box the mesh covers in the root bone's space (the own transform's
// without a root bone) are kept.
class SkinnedMeshRenderer : public Renderer {
 public:
  SkinnedMeshRenderer() = default;
  std::string TypeName() const override { return "SkinnedMeshRenderer"; }
  void Transfer(Serializer& s) override;

  Transform* rootBone() const;
  void SetRootBone(Transform* bone);
  const Bounds& localBounds() const { return m_localBounds; }
  void SetLocalBounds(const Bounds& bounds) { m_localBounds = bounds; }
  Bounds bounds() const override;

 private:
  Ref<Transform> m_rootBone;
  Bounds m_localBounds;
};

}  // namespace engine
