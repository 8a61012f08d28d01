// The collector of the Lua state machines' debug lines: per watched scene
// object, its lines in order. The client only collects; a debugging view
// reads the lines and may switch EnableDebug on, so that the scripts build
// lines only while someone reads them. Lines grow without bound while an
// object is watched and go when it is removed; a destroyed object stays
// watched (and cannot be named any more) until the collector is reset.
// Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace HFSM {

class HfsmDebugger {
 public:
  static HfsmDebugger& Instance();
  // A fresh collector (a process reset).
  static void ResetInstance();

  bool EnableDebug = false;

  // Ignores a missing object and one already watched.
  void AddDebugTarget(engine::GameObject* obj);
  // Drops a watched object and its lines.
  void RemoveDebugTarget(engine::GameObject* obj);
  // Appends to a watched object's lines; an empty line, a missing object
  // and an object not watched are ignored.
  void AddLog(std::string_view log, engine::GameObject* obj);

  // The watched objects, in the order added.
  const std::vector<engine::Ref<engine::GameObject>>& listeners() const { return m_listeners; }
  // The lines of a watched object; null when it is not watched.
  const std::vector<std::string>* LogsOf(const engine::GameObject* obj) const;

 private:
  static uint64_t Key(const engine::GameObject* obj);

  std::vector<engine::Ref<engine::GameObject>> m_listeners;
  std::map<uint64_t, std::vector<std::string>> m_logMap;
};

}  // namespace HFSM
