// The effect classification shared by the effect module and its particle
// budget: quality, importance, type and priority; the per-type table; the
// quality item of a setting; and the three-priority queue of task ids.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Lumora::VFX {

enum class VFXQualityLevel : int8_t { Low = 1, Middle = 2, High = 3 };
// S is outside the budget; B gives way before A.
enum class VFXImportanceLevel : int8_t { Level_S = 0, Level_A = 1, Level_B = 2 };
enum class VFXType : int8_t { UI = 0, Castle = 1, March = 2, Environ = 3 };
// Lower values are instantiated first and degraded last.
enum class VFXPriority : int32_t { High = 0, Medium = 1, Low = 2 };
enum class VFXLoadState : int32_t { Loading = 0, Waiting = 1, Loaded = 2 };

std::string_view ToString(VFXImportanceLevel level);
std::string_view ToString(VFXQualityLevel level);

class VFXTypeConfig {
 public:
  static VFXPriority GetPriority(VFXType type);
  static bool UseBudget(VFXType type);
};

struct VFXQualityItem {
  engine::Ref<engine::Component> target;
  // The lowest level at which the target is on.
  VFXQualityLevel qualityLevel = VFXQualityLevel::Low;

  bool operator==(const VFXQualityItem& other) const {
    return target == other.target && qualityLevel == other.qualityLevel;
  }
  size_t Hash() const;
};

// Task ids in three lists by priority. Enumerators are values: a walk
// allocates nothing. Nothing may change the queue while it is walked.
class VFXPriorityTaskQueue {
 public:
  VFXPriorityTaskQueue() {
    for (auto& list : _taskLists) list.reserve(8);
  }

  // Appends; a priority outside High..Low is ignored.
  void Add(VFXPriority priority, int id);
  // Removes the first occurrence; a priority outside High..Low is ignored.
  void Remove(VFXPriority priority, int id);
  int Count() const;
  std::vector<int>& operator[](VFXPriority priority) { return _taskLists[static_cast<size_t>(priority)]; }
  const std::vector<int>& operator[](VFXPriority priority) const { return _taskLists[static_cast<size_t>(priority)]; }

  // Visits High, Medium, Low (forward) or Low, Medium, High (reverse), each
  // list from first to last.
  template <bool Reversed>
  class Enumerator {
   public:
    explicit Enumerator(const VFXPriorityTaskQueue* queue) : m_queue(queue) {}
    bool MoveNext() {
      ++m_index;
      while (m_list < 3) {
        const auto& list = m_queue->_taskLists[static_cast<size_t>(Reversed ? 2 - m_list : m_list)];
        if (static_cast<size_t>(m_index) < list.size()) {
          m_current = list[static_cast<size_t>(m_index)];
          return true;
        }
        ++m_list;
        m_index = 0;
      }
      return false;
    }
    int Current() const { return m_current; }
    void Reset() {}
    void Dispose() {}

    // Range-for over the same walk.
    int operator*() const { return m_current; }
    Enumerator& operator++() {
      if (!MoveNext()) m_queue = nullptr;
      return *this;
    }
    bool operator!=(const Enumerator& other) const { return m_queue != other.m_queue; }

   private:
    friend class VFXPriorityTaskQueue;
    const VFXPriorityTaskQueue* m_queue;
    int m_list = 0;
    int m_index = -1;
    int m_current = 0;
  };
  using ForwardEnumerator = Enumerator<false>;
  using ReverseEnumerator = Enumerator<true>;

  struct ReverseEnumerable {
    const VFXPriorityTaskQueue* queue;
    ReverseEnumerator GetEnumerator() const { return ReverseEnumerator(queue); }
    ReverseEnumerator begin() const { return Begin<true>(queue); }
    ReverseEnumerator end() const { return ReverseEnumerator(nullptr); }
  };

  ForwardEnumerator GetEnumerator() const { return ForwardEnumerator(this); }
  ReverseEnumerable Reverse() const { return ReverseEnumerable{this}; }
  ForwardEnumerator begin() const { return Begin<false>(this); }
  ForwardEnumerator end() const { return ForwardEnumerator(nullptr); }

 private:
  template <bool Reversed>
  static Enumerator<Reversed> Begin(const VFXPriorityTaskQueue* queue) {
    Enumerator<Reversed> e(queue);
    if (!e.MoveNext()) e.m_queue = nullptr;
    return e;
  }

  std::array<std::vector<int>, 3> _taskLists;
};

}  // namespace Lumora::VFX
