// A debug view of a path manager's grids: one colour per path cell
// (walkable, blocked, or passable through a space ring), mScale pixels a
// side, in an RGB24 texture shown by the target renderer's shared material.
// It keeps the grids of the manager that linked it, so after that manager's
// Init it shows the old ones until it is linked again.
#pragma once

#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "engine/Texture2D.h"
#include "engine/render/MeshFilter.h"
#include "garden/pathfinding/IPathMask.h"
#include "garden/pathfinding/PathGrid.h"

class PathManager;

class PathMask : public engine::Behaviour, public IPathMask {
 public:
  std::string TypeName() const override { return "PathMask"; }
  void Transfer(engine::Serializer& s) override;

  static constexpr const char* ID_MainTex = "_MainTex";
  engine::Ref<engine::MeshRenderer> TargetRenderer;
  engine::Ref<engine::Texture2D> m_texture;
  std::shared_ptr<const PathGrid> mGrid;  // the linking manager's walk and space grids
  int mRow = 0, mCol = 0;
  int mScale = 2;
  engine::Color color_walk{0, 0, 1, 1};
  engine::Color color_nowalk{1, 0, 0, 1};
  engine::Color color_space{1, 0, 1, 1};
  engine::Color color_gap{1, 1, 0, 1};
  PathManager* pathMgr = nullptr;  // the manager that linked the view (Link)

  void Init(int x, int z, int width, int height);
  // Texture pixels; those outside the texture are skipped.
  void SetItem(int x, int z, int w, int h);
  void FillMask() override { SetItem(0, 0, mCol, mRow); }
  void SetVisible(bool visible);

  void Link(PathManager& mgr) override;
  void Unlink(const PathManager& mgr) override;
  engine::LifetimeWatch MaskWatch() const override { return m_lifetime.Watch(); }

 protected:
  void OnDestroy() override;

 private:
  engine::Lifetime m_lifetime;
};
