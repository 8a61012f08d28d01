// RenderMark: greys out everything under an object by switching the
// keyword "_SETGRAY_ON" on per-renderer material copies, and gives the
// renderers back the shared materials it stored when created (destroying
// the copies).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Renderer.h"

class RenderMark : public engine::Behaviour {
 public:
  static constexpr const char* kGrayKeyword = "_SETGRAY_ON";

  std::string TypeName() const override { return "RenderMark"; }
  void Transfer(engine::Serializer& s) override;

  void SetGray(bool isGray);
  // The renderers of the own object and its active descendants.
  void InitData();

  std::vector<engine::Ref<engine::Renderer>> m_renders;
  // Each stored renderer with the shared materials it had, in store order.
  std::vector<std::pair<engine::Ref<engine::Renderer>, std::vector<engine::Ref<engine::Material>>>> m_dic;
  bool m_isGray = false;

 protected:
  void Awake() override;
};
