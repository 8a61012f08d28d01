// CameraPostController: beside a PostProcessManager, follows the graphics
// quality: the row's post-processing switch turns the manager and the
// effects that were on at its first frame on or off (unless AlwaysEnable),
// and the row's resolution scale sets the manager's post resolution.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class IPostProcess;
class PostProcessManager;

namespace Lumora::GameFramework {

class CameraPostController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "CameraPostController"; }
  void Transfer(engine::Serializer& s) override;

  // The quality never switches the stack, only its resolution.
  bool AlwaysEnable = false;

  PostProcessManager* manager() const { return m_manager.Get(); }
  const std::vector<engine::Ref<IPostProcess>>& effects() const { return m_effects; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Re-reads the current quality row.
  void Refresh();
  void SetEffectsEnable(bool enable);

  engine::Ref<PostProcessManager> m_manager;
  std::vector<engine::Ref<IPostProcess>> m_effects;
  int m_listenerId = 0;
};

}  // namespace Lumora::GameFramework
