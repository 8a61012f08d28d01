// The scripts' "protoc" module: .proto text compiled into descriptor sets by
// libprotobuf's compiler, then handed to pb.load. Imports resolve against the
// texts already given, then the instance's search paths, then the well-known
// types libprotobuf carries.
#include <google/protobuf/compiler/importer.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lua/modules/LuaCModules.h"
#include "lua/modules/LuaPbState.h"

namespace {

namespace gp = google::protobuf;

[[noreturn]] void Fail(lua_State* L, const char* fn, int arg, const char* what) {
  luaL_error(L, "bad argument #%d to 'protoc.%s' (%s)", arg, fn, what);
  __builtin_unreachable();
}

// Texts by name, then files below the search paths, then the compiled-in well-known files.
class SourceTree : public gp::compiler::SourceTree {
 public:
  std::map<std::string, std::string> texts;
  std::vector<std::string> paths;

  gp::io::ZeroCopyInputStream* Open(const std::string& filename) override {
    auto it = texts.find(filename);
    if (it == texts.end()) {
      std::string text;
      if (!ReadFromPaths(filename, &text) && !WellKnown(filename, &text)) {
        error_ = "file not found: " + filename;
        return nullptr;
      }
      it = texts.emplace(filename, std::move(text)).first;
    }
    return new gp::io::ArrayInputStream(it->second.data(), static_cast<int>(it->second.size()));
  }
  std::string GetLastErrorMessage() override { return error_; }

 private:
  bool ReadFromPaths(const std::string& filename, std::string* text) {
    for (const auto& dir : paths) {
      std::ifstream in(dir.empty() ? filename : dir + "/" + filename, std::ios::binary);
      if (in) {
        text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
      }
    }
    return false;
  }
  static bool WellKnown(const std::string& filename, std::string* text) {
    const gp::FileDescriptor* file = gp::DescriptorPool::generated_pool()->FindFileByName(filename);
    if (file == nullptr) return false;
    *text = file->DebugString();
    return true;
  }
  std::string error_;
};

class Errors : public gp::compiler::MultiFileErrorCollector {
 public:
  std::string first;
  void AddError(const std::string& filename, int line, int column, const std::string& message) override {
    if (first.empty()) first = filename + ":" + std::to_string(line + 1) + ":" + std::to_string(column + 1) + ": " + message;
  }
};

void AddWithImports(const gp::FileDescriptor* file, bool imports, std::set<std::string>* seen,
                    gp::FileDescriptorSet* set) {
  if (!seen->insert(file->name()).second) return;
  if (imports) {
    for (int i = 0; i < file->dependency_count(); ++i) AddWithImports(file->dependency(i), true, seen, set);
  }
  file->CopyTo(set->add_file());
}

// The search paths of the instance at 1: its "paths" array.
std::vector<std::string> Paths(lua_State* L) {
  std::vector<std::string> paths;
  lua_getfield(L, 1, "paths");
  if (lua_istable(L, -1)) {
    const int n = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= n; ++i) {
      lua_rawgeti(L, -1, i);
      if (lua_type(L, -1) == LUA_TSTRING) paths.emplace_back(lua_tostring(L, -1));
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  return paths;
}

void CheckSelf(lua_State* L, const char* fn) {
  if (!lua_istable(L, 1)) Fail(L, fn, 1, "protoc instance expected (call it with ':')");
}

// Compiles the text at 2 (named by 3) or the file named at 2; pushes the descriptor set's bytes.
void Compile(lua_State* L, const char* fn, bool fromFile, bool withImports) {
  CheckSelf(L, fn);
  if (lua_type(L, 2) != LUA_TSTRING) {
    Fail(L, fn, 2, lua_pushfstring(L, "string expected, got %s", luaL_typename(L, 2)));
  }
  if (!lua_isnoneornil(L, 3) && lua_type(L, 3) != LUA_TSTRING) {
    Fail(L, fn, 3, lua_pushfstring(L, "string expected, got %s", luaL_typename(L, 3)));
  }
  std::string error;
  std::string bytes;
  {
    SourceTree tree;
    tree.paths = Paths(L);
    std::string name;
    if (fromFile) {
      name = lua_tostring(L, 2);
      if (tree.paths.empty()) tree.paths.emplace_back("");
    } else {
      name = lua_isnoneornil(L, 3) ? "<input>" : lua_tostring(L, 3);
      size_t n;
      const char* text = lua_tolstring(L, 2, &n);
      tree.texts[name] = std::string(text, n);
    }
    lua_getfield(L, 1, "include_imports");
    const bool imports = withImports || lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    Errors errors;
    gp::compiler::Importer importer(&tree, &errors);
    const gp::FileDescriptor* file = importer.Import(name);
    if (file == nullptr) {
      error = errors.first.empty() ? tree.GetLastErrorMessage() : errors.first;
      if (error.empty()) error = "cannot compile " + name;
    } else {
      gp::FileDescriptorSet set;
      std::set<std::string> seen;
      AddWithImports(file, imports, &seen, &set);
      set.SerializeToString(&bytes);
    }
  }
  // Raised once libprotobuf's objects are gone: a Lua error does not unwind them here.
  if (!error.empty()) {
    lua_pushstring(L, error.c_str());
    Fail(L, fn, 2, lua_tostring(L, -1));
  }
  lua_pushlstring(L, bytes.data(), bytes.size());
}

int LoadCompiled(lua_State* L, const char* fn) {
  lua_pb::CheckNotBusy(L, "load");
  size_t n;
  const char* bytes = lua_tolstring(L, -1, &n);
  size_t pos = 0;
  if (!lua_pb::LoadDescriptorSet(L, reinterpret_cast<const uint8_t*>(bytes), n, &pos)) {
    Fail(L, fn, 2, lua_pushfstring(L, "descriptor set not loaded (offset %d)", static_cast<int>(pos)));
  }
  lua_pushboolean(L, 1);
  return 1;
}

int CompileText(lua_State* L) { Compile(L, "compile", false, false); return 1; }
int CompileFile(lua_State* L) { Compile(L, "compilefile", true, false); return 1; }
int LoadText(lua_State* L) { Compile(L, "load", false, true); return LoadCompiled(L, "load"); }
int LoadFile(lua_State* L) { Compile(L, "loadfile", true, true); return LoadCompiled(L, "loadfile"); }

int AddPath(lua_State* L) {
  CheckSelf(L, "addpath");
  if (lua_type(L, 2) != LUA_TSTRING) {
    Fail(L, "addpath", 2, lua_pushfstring(L, "string expected, got %s", luaL_typename(L, 2)));
  }
  lua_getfield(L, 1, "paths");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, 1, "paths");
  }
  lua_pushvalue(L, 2);
  lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
  return 0;
}

// protoc.new(): an instance with its own search paths; the module is one too.
int New(lua_State* L) {
  lua_newtable(L);
  lua_newtable(L);
  lua_setfield(L, -2, "paths");
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_setmetatable(L, -2);
  return 1;
}

}  // namespace

extern "C" int luaopen_protoc(lua_State* L) {
  lua_pb::GetState(L);
  static const luaL_Reg kMethods[] = {
      {"compile", &CompileText}, {"compilefile", &CompileFile}, {"load", &LoadText},
      {"loadfile", &LoadFile},   {"addpath", &AddPath},         {nullptr, nullptr},
  };
  lua_newtable(L);  // the methods
  for (const luaL_Reg* r = kMethods; r->name != nullptr; ++r) {
    lua_pushcfunction(L, r->func);
    lua_setfield(L, -2, r->name);
  }
  lua_createtable(L, 0, 1);  // the instances' metatable
  lua_pushvalue(L, -2);
  lua_setfield(L, -2, "__index");
  lua_newtable(L);  // the module: an instance, with new
  lua_newtable(L);
  lua_setfield(L, -2, "paths");
  lua_pushvalue(L, -2);
  lua_pushcclosure(L, &New, 1);
  lua_setfield(L, -2, "new");
  lua_pushvalue(L, -2);
  lua_setmetatable(L, -2);
  return 1;
}
