// RoundedPath: chains march lines of a RoundedPathConfig end to end (a line
// authored the other way is walked backwards), rounds every interior corner
// with a circular arc, builds a ribbon mesh along the result (texture
// coordinates running along the path, the vertex alpha carrying a flow speed
// for the shader) and answers where on a line, at a fraction of its length, a
// marcher stands and which way it faces. Positions are in the component's
// local space. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Vector.h"
#include "worldmap/motion/RoundedPathConfig.h"

namespace engine {
class Mesh;
}

namespace Lumora::GameFramework {

class RoundedPath : public engine::Behaviour {
 public:
  struct PointData {
    float width = 0.0f;
    engine::Vector3 pos;
    engine::Vector3 dir;  // to the centre of its corner arc; zero without a corner
    engine::Vector3 v1;   // arc centre to the arc's start
    engine::Vector3 v2;   // arc centre to the arc's end
  };
  struct LineData {
    std::vector<int32_t> ids;      // indices into the path's points, travel order
    std::vector<float> distances;  // from the previous entry (0 for the first)
    float length = 0.0f;
  };

  std::string TypeName() const override { return "RoundedPath"; }
  // "m_config" is a data asset reference, read as its line config.
  void Transfer(engine::Serializer& s) override;

  // Nothing without a config. A line id the config lacks, one listed twice or
  // a line without points is refused (one error line): the path is left empty.
  void SetPath(const std::vector<int32_t>& ids, bool isForward, const engine::Color& color, float speed,
               bool notMesh);
  // Only recolour the mesh: red, green and blue, or the alpha (the speed).
  void SetColor(const engine::Color& color);
  void SetSpeed(float speed);
  // The point at fraction lerp of line id and the travel direction there;
  // (0, 0, 0) facing (0, 0, 1) for a line not on the path.
  engine::Vector3 GetPosAndDir(int32_t id, float lerp, engine::Vector3& dir) const;
  bool HasLine(int32_t id) const { return m_lineDic.count(id) != 0; }

  // Preview polylines of one authored line with its corners rounded.
  static std::vector<engine::Vector3> GetLinePoints(const std::vector<RoundedPathConfig::RoundedPoint>& points,
                                                    float unitAngle);
  static std::vector<engine::Vector3> GetLinePoints(const RoundedPathConfig::RoundedLine& line, float unitAngle);

  static engine::Vector3 GetCenterDirAndTwoVector(const engine::Vector3& edge1, const engine::Vector3& edge2,
                                                  float width, engine::Vector3& v1, engine::Vector3& v2);
  // The steps of a corner's arc; none under kMinUnitAngle (a template's 1e-7
  // made 1.8e9 steps a corner), as for a unit angle of 0.
  static constexpr float kMinUnitAngle = 0.1f;
  static int GetNubByTwoVector(const engine::Vector3& dir, const engine::Vector3& v1, const engine::Vector3& v2,
                               float unitAngle);
  static engine::Vector3 GetNormal(const engine::Vector3& vec, const engine::Vector3& up);

  engine::Ref<RoundedPathConfig> m_config;
  float m_unitAngle = 10.0f;  // degrees of arc per mesh step
  float m_lineWidth = 0.1f;   // half the ribbon's width

  const std::vector<int32_t>& Ids() const { return m_ids; }
  const std::vector<PointData>& Points() const { return m_points; }
  const LineData* Line(int32_t id) const;
  engine::Mesh* GetMesh() const { return m_mesh.Get(); }
  const engine::Color& GetColor() const { return m_color; }

 protected:
  // An empty mesh, given to the object's mesh filter.
  void Awake() override;
  void OnDestroy() override;

 private:
  void Clear();
  void RefreshData(const std::vector<int32_t>& ids, bool isForward);
  void AppendPoint(const RoundedPathConfig::RoundedPoint& point, LineData& line);
  void RefreshMesh(bool notMesh);
  void Recolour();

  std::vector<int32_t> m_ids;
  std::unordered_map<int32_t, LineData> m_lineDic;
  std::vector<PointData> m_points;
  engine::Ref<engine::Mesh> m_mesh;
  engine::Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace Lumora::GameFramework
