#include "core/ProcessState.h"

#include <string>
#include <utility>
#include <vector>

namespace Lumora::GameFramework::ProcessState {
namespace {

struct Entry {
  std::string name;
  std::function<void()> reset;
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

void AddReset(std::string_view name, std::function<void()> reset) {
  for (const Entry& e : Entries()) {
    if (e.name == name) return;
  }
  Entries().push_back({std::string(name), std::move(reset)});
}

void Reset() {
  const std::vector<Entry>& entries = Entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) it->reset();
}

}  // namespace Lumora::GameFramework::ProcessState
