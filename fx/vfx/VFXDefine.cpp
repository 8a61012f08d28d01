/*
 * Gives the classification enums their log names, answers per-type questions from a small constant
 * table, and implements the hash of a quality item and the edits of the priority queue.
 */
#include "fx/vfx/VFXDefine.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace Lumora::VFX {

std::string_view ToString(VFXImportanceLevel level) {
  switch (level) {
    case VFXImportanceLevel::Level_S:
      return "Level_S";
    case VFXImportanceLevel::Level_A:
      return "Level_A";
    case VFXImportanceLevel::Level_B:
      return "Level_B";
  }
  // Reached when the value matches no enumerator, for example one cast from a raw integer.
  return "?";
}

std::string_view ToString(VFXQualityLevel level) {
  switch (level) {
    case VFXQualityLevel::Low:
      return "Low";
    case VFXQualityLevel::Middle:
      return "Middle";
    case VFXQualityLevel::High:
      return "High";
  }
  return "?";
}

namespace {
struct TypeRow {
  VFXPriority priority;
  bool useBudget;
};
// Indexed by the numeric value of VFXType, so the rows must stay in enumerator order.
constexpr TypeRow kConfig[] = {
    {VFXPriority::High, false},   // UI
    {VFXPriority::Medium, true},  // Castle
    {VFXPriority::High, true},    // March
    {VFXPriority::Low, false},    // Environ
};
// Returns null for a value outside 0..3. GetPriority then answers Low and UseBudget answers false.
const TypeRow* Row(VFXType type) {
  const auto index = static_cast<int>(type);
  return index >= 0 && index < 4 ? &kConfig[index] : nullptr;
}
}  // namespace

VFXPriority VFXTypeConfig::GetPriority(VFXType type) {
  const TypeRow* row = Row(type);
  return row ? row->priority : VFXPriority::Low;
}

bool VFXTypeConfig::UseBudget(VFXType type) {
  const TypeRow* row = Row(type);
  return row && row->useBudget;
}

// Built from the same two members that operator== compares, so equal items hash alike. Without a
// target the level alone is the hash: High gives 3.
size_t VFXQualityItem::Hash() const {
  const auto level = static_cast<size_t>(static_cast<int>(qualityLevel));
  if (!target.Get()) return level;
  return (std::hash<const void*>()(target.Get()) * 397) ^ level;
}

void VFXPriorityTaskQueue::Add(VFXPriority priority, int id) {
  const auto p = static_cast<int>(priority);
  // Keeps the index inside the three lists. An id added twice is stored twice.
  if (p < 0 || p > 2) return;
  _taskLists[static_cast<size_t>(p)].push_back(id);
}

void VFXPriorityTaskQueue::Remove(VFXPriority priority, int id) {
  const auto p = static_cast<int>(priority);
  if (p < 0 || p > 2) return;
  auto& list = _taskLists[static_cast<size_t>(p)];
  auto it = std::find(list.begin(), list.end(), id);
  // Erasing shifts later ids down, so the remaining ones keep their order.
  if (it != list.end()) list.erase(it);
}

int VFXPriorityTaskQueue::Count() const {
  size_t n = 0;
  for (const auto& list : _taskLists) n += list.size();
  return static_cast<int>(n);
}

}  // namespace Lumora::VFX
