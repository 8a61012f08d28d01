// TrailRenderer: the points a trail would draw, recorded as its object
// moves (one per frame in which the object's world position changed, while
// emitting). Clear drops them; clearCount() says how often that was asked.
#pragma once

#include <vector>

#include "engine/Renderer.h"
#include "engine/Vector.h"

namespace engine {

class TrailRenderer : public Renderer {
 public:
  TrailRenderer() = default;
  std::string TypeName() const override { return "TrailRenderer"; }
  void Transfer(Serializer& s) override;

  bool emitting() const { return m_emitting; }
  void SetEmitting(bool emitting) { m_emitting = emitting; }
  float time() const { return m_time; }
  void SetTime(float time) { m_time = time; }

  int positionCount() const { return static_cast<int>(m_points.size()); }
  const std::vector<Vector3>& points() const { return m_points; }
  void AddPosition(const Vector3& point) { m_points.push_back(point); }
  void Clear();
  int clearCount() const { return m_clearCount; }

 protected:
  void LateUpdate() override;

 private:
  bool m_emitting = true;
  float m_time = 5.0f;
  int m_clearCount = 0;
  std::vector<Vector3> m_points;
};

}  // namespace engine
