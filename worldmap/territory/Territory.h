// The territory mask of all alliances: an RGB24 texture with one pixel per
// map cell around a centre cell (red: the colour byte of the owning
// building's state; green and blue: the owning alliance's 16-bit ordinal,
// from 1 in each fill). A fill runs as a frame-stepped routine, 100
// buildings a frame, into a buffer of its own with its own ordinal table;
// when it completes both replace the shown ones and the texture is uploaded
// once. The queries answer from the last complete fill, so they never see a
// fill half done.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ColorExtension.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Texture2D.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class TerritoryManager;

class Territory : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "Territory"; }
  void Transfer(engine::Serializer& s) override;

  int32_t FillCountPreBatch = 100;

  // Reads the quad's local position and scale (the mask side), makes the
  // texture, hands it to the quad's renderer, uploads it zeroed.
  void Init(TerritoryManager* manager);
  bool IsRunning() const { return m_running; }
  // Marks dirty and stops a running fill (the next Refresh starts it again).
  void SetDirty();
  // While locked Refresh does nothing; locking stops a running fill,
  // unlocking starts none.
  void SetLocked(bool locked);
  void SetPosition(int32_t x, int32_t z);
  // When dirty and not locked: a new fill around the centre cell.
  void Refresh();

  // The queries read the last complete fill.
  Color24 GetColor(int32_t kid, int32_t x, int32_t z) const;
  // 0 with state Invalid for a free cell or an unknown ordinal.
  int64_t GetAlliance(int32_t kid, int32_t x, int32_t z, int32_t& state) const;
  bool InOtherAlliance(int32_t kid, int64_t aid, int32_t x, int32_t z);
  // The alliance's ordinal colour in the shown table, made when missing; zero (no ordinal)
  // once the table holds 65,535 alliances.
  Color24 GetColorMask(int64_t aid);
  bool IsInside(int32_t x, int32_t z) const { return x >= 0 && z >= 0 && x < m_width && z < m_width; }
  // Strict: a rectangle touching the last row or column counts as outside.
  bool IsInside(int32_t x, int32_t z, int32_t w, int32_t h) const {
    return x >= 0 && z >= 0 && x + w < m_width && z + h < m_width;
  }

  engine::Texture2D* Mask() const { return m_mask.Get(); }
  int32_t Width() const { return m_width; }
  // The corner cell of the fill in progress (or the last one) and of the shown image.
  const engine::Vector3& LocalPosition() const { return m_localPosition; }
  const engine::Vector3& ShownPosition() const { return m_shownPosition; }
  bool IsDirty() const { return m_dirty; }
  bool IsLocked() const { return m_locked; }

 protected:
  void OnDestroy() override;

 private:
  struct Ordinals {
    std::unordered_map<int64_t, Color24> masks;
    std::unordered_map<int32_t, int64_t> ids;
    // None once 65,535 alliances hold an ordinal: a 65,536th would wrap onto the free
    // cells' 0 and then onto the first alliance's.
    std::optional<Color24> Get(int64_t aid);
    void Clear() {
      masks.clear();
      ids.clear();
    }
  };

  engine::Routine FillRoutine();
  void StopFill();
  void FillBuilding(int32_t bx, int32_t bz, uint8_t type, int64_t aid, uint8_t state, int32_t ox, int32_t oz,
                    int32_t kx, int32_t kz);
  const Color24* ShownPixel(int32_t kid, int32_t x, int32_t z) const;

  TerritoryManager* m_manager = nullptr;
  engine::Ref<engine::Texture2D> m_mask;
  int32_t m_width = 0;
  int32_t m_halfWidth = 0;
  int32_t m_position[2] = {0, 0};
  engine::Vector3 m_localPosition;
  engine::Vector3 m_shownPosition;
  bool m_dirty = false;
  bool m_locked = false;
  bool m_running = false;
  engine::RoutineHandle m_fillRoutine;
  int32_t m_filledCount = 0;
  std::vector<Color24> m_fill;  // the fill in progress
  Ordinals m_filling;           // its ordinals
  Ordinals m_shown;             // the ordinals of the texture's pixels
  std::vector<uint32_t> m_keys;
};

}  // namespace Lumora::GameFramework
