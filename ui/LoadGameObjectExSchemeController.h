// LoadGameObjectExSchemeController: the scheme controller whose data sets
// name templates. Applying scheme i instantiates data set i's templates
// (through ResourceObject handles kept per data set, in creation order) and
// can hide or release what other schemes loaded. An ordered load takes one
// template after another and ignores every apply until its last entry has
// called back; a request that can no longer answer (cancelled, dropped)
// counts as answered without an instance at the next frame, so the load
// never stays stuck. Load callbacks hold the controller weakly: an
// instance arriving after its destruction only lands in its handle.
// Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assets/ResourceObject.h"
#include "engine/Transform.h"
#include "ui/SchemeControllerBase.h"

namespace Lumora::GameFramework {

struct LoadGameObjectExSchemeData : SchemeControllerDataBase {
  struct LoadData {
    std::string path;
    bool isAsync = true;
    // Under the scene's model root (GameConfig::gameData's ModelRoot), else under parent.
    bool isUse3DParent = false;
    engine::Ref<engine::Transform> parent;
    // Local position zero, rotation identity and scale one once loaded.
    bool isReset = false;
    void Transfer(engine::Serializer& s);
  };
  struct LoadDatas {
    std::vector<LoadData> datas;
    bool isCanMulLoad = false;  // load again at every apply
    bool isDeleteOthers = false;
    bool isHideOthers = false;
    bool isInOrder = false;
    bool isDestroyOnEnd = true;  // released when the controller is destroyed
    bool isShowHideOnEnaDisable = false;
    void Transfer(engine::Serializer& s);
  };
  LoadDatas loadDatas;
  void Transfer(engine::Serializer& s);
};

class LoadGameObjectExSchemeController : public SchemeController<LoadGameObjectExSchemeData> {
 public:
  using Handle = std::shared_ptr<ResourceObject>;
  using SchemeControllerBase::ApplyScheme;

  std::string TypeName() const override { return "LoadGameObjectExSchemeController"; }
  void Initialize() override;
  void ApplyScheme(int index) override;

  // The handles made for each data set, in creation order.
  std::vector<std::vector<Handle>> loadGameObjects;
  bool isPossibleHide = false;
  int curSchemeIndex = -1;
  int curLoadDataIndex = -1;  // position in a running ordered load, -1 when none
  bool isHasDisableHide = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Watches the running ordered load's request.
  void Update() override;

 private:
  std::vector<Handle>* ListOf(int index);
  engine::Transform* ParentOf(const LoadGameObjectExSchemeData::LoadData& entry) const;
  void LoadEntry(int scheme, int entry, bool ordered);
  void OnOrderedLoaded(ResourceObject* item);
  static void ResetTransform(ResourceObject* item);

  std::weak_ptr<ResourceObject> m_orderedHandle;  // the entry the ordered load waits for
};

}  // namespace Lumora::GameFramework
