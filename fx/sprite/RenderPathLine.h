// Path lines: a flat textured strip in the horizontal plane from a start to
// an end point, its texture scrolling along it (the vertex alpha carries the
// scroll speed, 0 while paused) and each end stamped with a scene time in
// uv2.x from which the shader times the strip's appearance. RenderPathLine
// owns its strip on its own object; RenderPathLineEx draws on an object
// handed to it.
#pragma once

#include <array>
#include <string>

#include "engine/Color.h"
#include "engine/Mesh.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "fx/sprite/RenderObject.h"

namespace Lumora::GameFramework {

// The strip shared by both path lines; each class has its own scratch arrays.
class PathLineStrip {
 public:
  // T0 = now - time * lengthRatio / (1 - lengthRatio) and T1 = now + time,
  // now being the time since the scene was loaded.
  static void StampTimes(float time, float lengthRatio, float& t0, float& t1);

  bool m_pause = false;
  float m_speed = 1.0f;
  float m_uvx = 100.0f;
  engine::Color m_color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);

 protected:
  struct Scratch {
    std::vector<engine::Vector3> vertices = std::vector<engine::Vector3>(4);
    std::vector<engine::Vector2> uvs = std::vector<engine::Vector2>(4);
    std::vector<engine::Vector2> uv2s = std::vector<engine::Vector2>(4);
    std::vector<engine::Color> colors = std::vector<engine::Color>(4);
    std::vector<int> triangles = {0, 2, 1, 1, 2, 3};
  };
  void InitStrip(Scratch& scratch, engine::Transform* t, engine::Mesh* mesh, float posStartx, float posStartz,
                 float posEndx, float posEndz, float posY, const engine::Color& color, float speed, float time,
                 float lengthRatio, float width);
  void SetSpeedStrip(Scratch& scratch, engine::Mesh* mesh, float speed, float time, float lengthRatio);
  void SetColorStrip(Scratch& scratch, engine::Mesh* mesh, const engine::Color& color);
  void SetPauseStrip(bool pause);
  void RefreshColorStrip(Scratch& scratch, engine::Mesh* mesh);
  void RefreshUV2Strip(Scratch& scratch, engine::Mesh* mesh);
};

class RenderPathLine : public RenderObject, public PathLineStrip {
 public:
  std::string TypeName() const override { return "RenderPathLine"; }

  // Creates the strip's mesh and gives it to the object's mesh filter.
  void DoInit() override;
  void DoShut() override;
  void Init(float posStartx, float posStartz, float posEndx, float posEndz, float posY, const engine::Color& color,
            float speed, float time, float lengthRatio, float width);
  void SetSpeed(float speed, float time, float lengthRatio);
  void SetColor(const engine::Color& color);
  bool Pause() const { return m_pause; }
  // The mesh shows the change at the next SetColor or SetSpeed.
  void SetPause(bool pause) { SetPauseStrip(pause); }
  void RefreshColor();
  void RefreshUV2();
  engine::Mesh* mesh() const { return m_mesh.Get(); }

  engine::Ref<engine::Mesh> m_mesh;

 private:
  static Scratch& scratch();
};

class RenderPathLineEx : public PathLineStrip {
 public:
  // Takes the object's mesh-filter mesh, or gives the filter a new one.
  void Create(engine::GameObject* lineGameObject);
  void CleanUp();
  void Init(float posStartx, float posStartz, float posEndx, float posEndz, float posY, const engine::Color& color,
            float speed, float time, float lengthRatio, float width);
  void SetSpeed(float speed, float time, float lengthRatio);
  void SetColor(const engine::Color& color);
  bool Pause() const { return m_pause; }
  void SetPause(bool pause) { SetPauseStrip(pause); }
  void RefreshColor();
  void RefreshUV2();
  engine::Mesh* mesh() const { return m_mesh.Get(); }

  engine::Ref<engine::Transform> m_lineTransform;
  engine::Ref<engine::Mesh> m_mesh;

 private:
  static Scratch& scratch();
};

}  // namespace Lumora::GameFramework
