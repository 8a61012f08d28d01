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

// Never destroyed: a module looked up for the first time while the process
// exits still adds its reset.
std::vector<Entry>& Entries() {
  static auto* entries = new std::vector<Entry>();
  return *entries;
}

}  // namespace

void AddReset(std::string_view name, std::function<void()> reset) {
  for (const Entry& e : Entries()) {
    if (e.name == name) return;
  }
  Entries().push_back({std::string(name), std::move(reset)});
}

void Reset() {
  // A reset may add another on the way (a module looked up for the first
  // time): the list can grow under us, so each one is copied out by index,
  // and one added now runs from the next Reset on.
  for (size_t i = Entries().size(); i-- > 0;) {
    const std::function<void()> reset = Entries()[i].reset;
    reset();
  }
}

}  // namespace Lumora::GameFramework::ProcessState
