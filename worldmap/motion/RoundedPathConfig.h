// RoundedPathConfig: the march lines of a rounded path, authored once as
// polylines with a rounding width per point. Stored as a JSON data asset:
// {"m_lines": [{"m_id", "m_points": [{"m_pos": [x, y, z], "m_width",
// "m_isEndPoint"}]}]}. The id lookup is built on first use and again
// whenever the list's length changed. In the global namespace. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Asset.h"
#include "core/DataRecord.h"
#include "engine/Serializer.h"
#include "engine/Vector.h"

class RoundedPathConfig final : public engine::Asset {
 public:
  static constexpr float DEFAULT_POINT_WIDTH = 0.5f;

  struct RoundedPoint {
    engine::Vector3 m_pos;
    float m_width = DEFAULT_POINT_WIDTH;  // distance from the corner at which its arc begins
    bool m_isEndPoint = false;            // authoring flag
    void Transfer(engine::Serializer& s);
  };
  struct RoundedLine {
    int32_t m_id = 0;
    std::vector<RoundedPoint> m_points;
    void Transfer(engine::Serializer& s);
  };

  static RoundedPathConfig* Create(std::string name = {});
  static RoundedPathConfig* FromJson(std::string name, const engine::Json& data);
  // One config per loaded data asset, shared by all who ask (null for null).
  static RoundedPathConfig* FromDataAsset(engine::DataAsset* asset);

  std::vector<RoundedLine> m_lines;

  // Null when the asset has no line of that id (of two with one id, the first).
  const RoundedLine* GetLineById(int32_t id);

 private:
  friend class engine::Asset;
  explicit RoundedPathConfig(std::string name) : Asset(std::move(name)) {}
  std::unordered_map<int32_t, size_t> m_dic;
  size_t m_builtFor = 0;
  bool m_built = false;
};
