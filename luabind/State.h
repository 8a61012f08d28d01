// The state wrapper: one LuaJIT state with the standard libraries, a
// `require` searcher and `dofile` that read through the current chunk
// reader, protected calls that turn Lua errors into LuaException, global
// lookups, registration of native functions and tables, and the hooks the
// per-frame driver runs (dead-reference sweeps).
//
// A state that has been disposed counts as no state: IsOpen() is false and
// every handle made from it reads as absent. Its calls and pushes go to the
// thread CallThread names (Reference.h): the calling coroutine when native
// code runs inside one, else the main thread.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"
#include "luabind/ChunkReader.h"
#include "luabind/Error.h"
#include "luabind/LuaApi.h"
#include "luabind/Native.h"
#include "luabind/Reference.h"
#include "luabind/Stack.h"

namespace cobalt::lua {

// Released-object sweeps of an exported-object table: ReleaseCollected each
// frame (and before a full collection), StepCollect each late frame.
class ReferenceCollector {
 public:
  virtual ~ReferenceCollector() = default;
  virtual void ReleaseCollected() = 0;
  virtual void StepCollect() = 0;
};

namespace detail {

inline std::string ModuleNameToPath(std::string name) {
  std::replace(name.begin(), name.end(), '.', '/');
  return name;
}

// Reads and compiles a chunk through the current reader; the compiled
// function is left on the stack. Throws LuaException when it cannot.
inline void LoadChunk(lua_State* L, const std::string& name, bool forRequire, const char* requireName) {
  ChunkReader* reader = ChunkReader::Current();
  std::optional<ChunkReader::Bytes> bytes = reader ? reader->ReadFile(name) : std::nullopt;
  if (!bytes) {
    if (forRequire) {
      lua_pushfstring(L, "\n\tno chunk '%s' in the script bundles", name.c_str());
      return;
    }
    throw LuaException(fmt::format("cannot open {}: No such file or directory", name));
  }
  const std::string chunkName = "@" + name;
  if (luaL_loadbuffer(L, reinterpret_cast<const char*>(bytes->data()), bytes->size(), chunkName.c_str()) != 0) {
    std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_pop(L, 1);
    if (forRequire) throw LuaException(fmt::format("error loading module '{}':\n\t{}", requireName, error));
    throw LuaException(error);
  }
}

// package.loaders[2]: modules from the chunk reader.
inline int ChunkSearcher(lua_State* L) {
  return Protect(L, [L] {
    const char* raw = lua_tostring(L, 1);
    if (!raw) {
      lua_pushliteral(L, "\n\tmodule name is not a string");
      return 1;
    }
    LoadChunk(L, ModuleNameToPath(raw), true, raw);
    return 1;
  });
}

// dofile(name): a run-file call through the chunk reader.
inline int DoFileFunction(lua_State* L) {
  Protect(L, [L] {
    const char* raw = lua_tostring(L, 1);
    if (!raw) throw ArgumentError("bad argument #1 to 'dofile' (string expected)");
    lua_settop(L, 1);
    LoadChunk(L, raw, false, raw);
    return 1;
  });
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - 1;
}

inline constexpr const char* kBoxHelpers = R"lua(
local ffi = require("ffi")
local i64, u64 = ffi.typeof("int64_t"), ffi.typeof("uint64_t")
local istype = ffi.istype
return function(hi, lo) return i64(hi) * 4294967296LL + lo end,
       function(hi, lo) return u64(hi) * 4294967296ULL + lo end,
       function(v) if istype(i64, v) then return 1 elseif istype(u64, v) then return 2 end return 0 end
)lua";

}  // namespace detail

class State {
 public:
  // The binding layer's own base script, read through the chunk reader at Start.
  static constexpr const char* kBaseScript = "scriptcore.lua";
  // Chunk name of source strings run without one.
  static constexpr const char* kDefaultChunkName = "=(string)";

  State() {
    lua_State* L = luaL_newstate();
    if (!L) throw LuaException("cannot create a Lua state");
    m_anchor = std::make_shared<StateAnchor>();
    m_anchor->L = L;
    m_anchor->owner = this;
    m_anchor->self = m_anchor;
    try {
      Open(L);
    } catch (...) {
      m_anchor->L = nullptr;
      lua_close(L);
      throw;
    }
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() { Dispose(); }

  bool IsOpen() const { return m_anchor && m_anchor->L; }
  explicit operator bool() const { return IsOpen(); }
  lua_State* L() const { return m_anchor ? m_anchor->L : nullptr; }
  const AnchorPtr& Anchor() const { return m_anchor; }
  static State* FromLua(lua_State* L) {
    StateAnchor* a = AnchorOf(L);
    return a ? a->owner : nullptr;
  }

  // Closes the VM. Handles made from it read as absent from now on; a second
  // call does nothing.
  void Dispose() {
    if (!IsOpen()) return;
    lua_State* L = m_anchor->L;
    m_anchor->L = nullptr;
    m_anchor->callThread = nullptr;
    m_collectors.clear();
    lua_close(L);
  }

  // Runs the base script (a missing or failing one is logged: the beat
  // tables are then missing and the driver says so).
  void Start() {
    try {
      DoFile(kBaseScript);
    } catch (const LuaException& e) {
      engine::Debug::LogError(fmt::format("Lua base script failed: {}", e.Describe()));
    }
    lua_settop(L(), 0);
  }

  // A run-file call: the chunk through the reader, run with no arguments.
  // A missing chunk raises "cannot open {0}: No such file or directory".
  void DoFile(std::string_view name) { CallC(&EntryPoint<&detail::DoFileFunction>, std::string(name)); }

  // Runs Lua source; a compile or run error comes back as LuaException.
  void DoString(std::string_view code, std::string_view chunkName = kDefaultChunkName) {
    RequireOpen();
    lua_State* L = CallThread(*m_anchor);
    const int base = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_anchor->tracebackRef);
    const std::string name(chunkName);
    int status = luaL_loadbuffer(L, code.data(), code.size(), name.c_str());
    if (status == 0) status = lua_pcall(L, 0, 0, base + 1);
    if (status != 0) {
      LuaException e = detail::MakeException(L, status);
      lua_settop(L, base);
      throw e;
    }
    lua_settop(L, base);
  }

  // Looks a dotted global path up ("a.b.f"); a miss is logged unless quiet.
  std::shared_ptr<Function> GetFunction(std::string_view path, bool logMiss = true) const {
    return Lookup<Function>(path, LUA_TFUNCTION, logMiss ? "Lua function {} not exists" : nullptr);
  }
  std::shared_ptr<Table> GetTable(std::string_view path, bool logMiss = true) const {
    return Lookup<Table>(path, LUA_TTABLE, logMiss ? "Lua table {} not exists" : nullptr);
  }

  template <typename T>
  void SetGlobal(std::string_view path, const T& value) {
    RequireOpen();
    lua_State* L = CallThread(*m_anchor);
    const int top = lua_gettop(L);
    const std::string_view leaf = PushParentTable(L, path);
    lua_pushlstring(L, leaf.data(), leaf.size());
    try {
      Marshal<std::decay_t<T>>::Push(L, value);
    } catch (...) {
      lua_settop(L, top);
      throw;
    }
    lua_rawset(L, -3);
    lua_settop(L, top);
  }
  template <typename T>
  T GetGlobal(std::string_view path) const {
    RequireOpen();
    lua_State* L = CallThread(*m_anchor);
    const int top = lua_gettop(L);
    PushPath(L, path);
    struct Restore {
      lua_State* L;
      int top;
      ~Restore() { lua_settop(L, top); }
    } restore{L, top};
    return GetOrDefault<T>(L, -1);
  }

  // Registers a native function under a dotted global path; tables on the
  // way are created. F is a function pointer known at compile time.
  template <auto F>
  void RegisterFunction(std::string_view path) {
    RequireOpen();
    lua_State* L = CallThread(*m_anchor);
    const int top = lua_gettop(L);
    const std::string_view leaf = PushParentTable(L, path);
    lua_pushlstring(L, leaf.data(), leaf.size());
    PushFunction<F>(L);
    lua_rawset(L, -3);
    lua_settop(L, top);
  }
  // The same for any callable (lambdas with captures, std::function).
  template <typename C>
  void RegisterFunction(std::string_view path, C&& callable) {
    RequireOpen();
    lua_State* L = CallThread(*m_anchor);
    const int top = lua_gettop(L);
    const std::string_view leaf = PushParentTable(L, path);
    lua_pushlstring(L, leaf.data(), leaf.size());
    PushFunction(L, std::forward<C>(callable));
    lua_rawset(L, -3);
    lua_settop(L, top);
  }
  // The table at a dotted global path, created (with its parents) if missing.
  std::shared_ptr<Table> RegisterTable(std::string_view path) {
    RequireOpen();
    lua_State* L = CallThread(*m_anchor);
    const int top = lua_gettop(L);
    PushTablePath(L, path);
    auto table = std::make_shared<Table>(m_anchor, L, -1);
    lua_settop(L, top);
    return table;
  }

  // Search folders of the development mode (on the current reader).
  void AddSearchPath(std::string folder) {
    if (ChunkReader* reader = ChunkReader::Current()) reader->AddSearchPath(std::move(folder));
  }

  // Kilobytes in use by the Lua heap.
  int MemoryKb() const { return IsOpen() ? lua_gc(m_anchor->L, LUA_GCCOUNT, 0) : 0; }
  // One full collection; the collect call's result.
  int Collect() { return IsOpen() ? lua_gc(m_anchor->L, LUA_GCCOLLECT, 0) : 0; }

  void AddCollector(std::shared_ptr<ReferenceCollector> collector) { m_collectors.push_back(std::move(collector)); }
  void ReleaseCollected() {
    for (auto& c : m_collectors) c->ReleaseCollected();
  }
  void StepCollect() {
    for (auto& c : m_collectors) c->StepCollect();
  }

 private:
  void Open(lua_State* L) {
    luaL_openlibs(L);
    lua_pushlightuserdata(L, m_anchor.get());
    lua_setfield(L, LUA_REGISTRYINDEX, kAnchorKey);
    lua_pushcfunction(L, &detail::TracebackHandler);
    m_anchor->tracebackRef = luaL_ref(L, LUA_REGISTRYINDEX);
    // The call thread, kept by the registry, with the handler in its first slot.
    lua_State* callThread = lua_newthread(L);
    luaL_ref(L, LUA_REGISTRYINDEX);
    lua_rawgeti(callThread, LUA_REGISTRYINDEX, m_anchor->tracebackRef);
    m_anchor->callThread = callThread;
    InstallSearcher(L);
    lua_pushcfunction(L, &EntryPoint<&detail::DoFileFunction>);
    lua_setglobal(L, "dofile");
    InstallBoxHelpers(L);
    lua_settop(L, 0);
  }

  void RequireOpen() const {
    if (!IsOpen()) throw LuaException("the Lua state is closed");
  }

  static void InstallSearcher(lua_State* L) {
    // Keep the preload searcher; the chunk reader replaces the file searchers.
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    lua_createtable(L, 2, 0);
    lua_rawgeti(L, -2, 1);
    lua_rawseti(L, -2, 1);
    lua_pushcfunction(L, &EntryPoint<&detail::ChunkSearcher>);
    lua_rawseti(L, -2, 2);
    lua_setfield(L, -3, "loaders");
    lua_pop(L, 2);
  }

  static void InstallBoxHelpers(lua_State* L) {
    if (luaL_loadbuffer(L, detail::kBoxHelpers, std::char_traits<char>::length(detail::kBoxHelpers),
                        "=boxed integers") != 0 ||
        lua_pcall(L, 0, 3, 0) != 0) {
      std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
      throw LuaException("cannot prepare boxed integers: " + error);
    }
    lua_setfield(L, LUA_REGISTRYINDEX, detail::kBoxKindKey);
    lua_setfield(L, LUA_REGISTRYINDEX, detail::kBoxUInt64Key);
    lua_setfield(L, LUA_REGISTRYINDEX, detail::kBoxInt64Key);
  }

  // Calls a C function with arguments under the traceback handler.
  template <typename... Args>
  void CallC(lua_CFunction f, const Args&... args) {
    RequireOpen();
    lua_State* L = CallThread(*m_anchor);
    const int base = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_anchor->tracebackRef);
    lua_pushcfunction(L, f);
    (Marshal<std::decay_t<Args>>::Push(L, args), ...);
    const int status = lua_pcall(L, static_cast<int>(sizeof...(Args)), 0, base + 1);
    if (status != 0) {
      LuaException e = detail::MakeException(L, status);
      lua_settop(L, base);
      throw e;
    }
    lua_settop(L, base);
  }

  // Pushes the value at a dotted path (nil when any step is missing).
  static void PushPath(lua_State* L, std::string_view path) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t start = 0;
    while (true) {
      const size_t dot = path.find('.', start);
      const std::string_view part = path.substr(start, dot == std::string_view::npos ? path.npos : dot - start);
      if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
      }
      lua_pushlstring(L, part.data(), part.size());
      lua_rawget(L, -2);
      lua_remove(L, -2);
      if (dot == std::string_view::npos) return;
      start = dot + 1;
    }
  }

  // Pushes the table at a dotted path, creating missing tables.
  static void PushTablePath(lua_State* L, std::string_view path) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t start = 0;
    while (start <= path.size()) {
      const size_t dot = path.find('.', start);
      const std::string_view part = path.substr(start, dot == std::string_view::npos ? path.npos : dot - start);
      lua_pushlstring(L, part.data(), part.size());
      lua_rawget(L, -2);
      if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushlstring(L, part.data(), part.size());
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
      }
      lua_remove(L, -2);
      if (dot == std::string_view::npos) break;
      start = dot + 1;
    }
  }

  // Pushes the parent table of a dotted path (created when missing) and
  // returns the last part.
  static std::string_view PushParentTable(lua_State* L, std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
      lua_pushvalue(L, LUA_GLOBALSINDEX);
      return path;
    }
    PushTablePath(L, path.substr(0, dot));
    return path.substr(dot + 1);
  }

  template <typename H>
  std::shared_ptr<H> Lookup(std::string_view path, int type, const char* missFormat) const {
    if (!IsOpen()) return nullptr;
    lua_State* L = CallThread(*m_anchor);
    const int top = lua_gettop(L);
    PushPath(L, path);
    std::shared_ptr<H> handle;
    if (lua_type(L, -1) == type) handle = std::make_shared<H>(m_anchor, L, -1);
    lua_settop(L, top);
    if (!handle && missFormat) engine::Debug::LogError(fmt::format(fmt::runtime(missFormat), path));
    return handle;
  }

  AnchorPtr m_anchor;
  std::vector<std::shared_ptr<ReferenceCollector>> m_collectors;
};

}  // namespace cobalt::lua
