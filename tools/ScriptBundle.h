// cobalt-pack's script bundles: every file below a folder becomes one Text
// entry named as the client's chunk loader looks it up (the path relative
// to the folder, lower-cased, "/" made "_", the last extension removed:
// "Game/UI/LoginView.lua" -> "game_ui_loginview", "a.b.lua" -> "a.b").
// Chunks are kept as source or compiled to bytecode by the project's own
// LuaJIT, and with a cipher key enciphered as "KLUA" chunks under the
// loader's resource id (the entry name with its last extension removed
// once more: "a.b" -> "a").
//
//   cobalt-pack script-bundle <folder> <out> [--bytecode] [--key <key-file>]
//                             [--offset N | --offset-name NAME]
//
// Header-only so that the tool's command line and the tests share it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/AssetBundle.h"
#include "lua/LuaLoader.h"
#include "luabind/LuaApi.h"
#include "tools/CobaltPack.h"

namespace cobaltpack {

struct ScriptBundleOptions {
  bool bytecode = false;
  // Enciphers every chunk when set.
  const CipherKey* key = nullptr;
};

// The entry name of a script file, by the chunk loader's rule.
inline std::string ScriptEntryName(const std::filesystem::path& relative) {
  using Lumora::GameFramework::LuaLoader;
  return LuaLoader::StripExtension(LuaLoader::LookupName(relative.generic_string()));
}

// The resource id the loader deciphers an entry under.
inline std::string ScriptResourceId(std::string_view entryName) {
  using Lumora::GameFramework::LuaLoader;
  return LuaLoader::LookupName(LuaLoader::StripExtension(entryName));
}

// LuaJIT bytecode of a chunk (with its debug information).
inline std::vector<uint8_t> CompileLua(const std::vector<uint8_t>& source, const std::string& chunkName) {
  lua_State* L = luaL_newstate();
  if (!L) throw PackError("cannot create a Lua state");
  std::vector<uint8_t> out;
  const std::string name = "@" + chunkName;
  if (luaL_loadbuffer(L, reinterpret_cast<const char*>(source.data()), source.size(), name.c_str()) != 0) {
    std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_close(L);
    throw PackError(fmt::format("{}: {}", chunkName, error));
  }
  lua_dump(
      L,
      [](lua_State*, const void* p, size_t size, void* ud) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(ud);
        bytes->insert(bytes->end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + size);
        return 0;
      },
      &out);
  lua_close(L);
  return out;
}

inline std::vector<uint8_t> BuildScriptBundle(const std::filesystem::path& folder, size_t prefixLength,
                                              const ScriptBundleOptions& options = {}) {
  namespace fs = std::filesystem;
  if (!fs::is_directory(folder)) throw PackError(fmt::format("{} is not a folder", folder.string()));
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  engine::AssetBundleBuilder builder;
  std::map<std::string, fs::path> seen;
  for (const fs::path& file : files) {
    const fs::path relative = fs::relative(file, folder);
    const std::string name = ScriptEntryName(relative);
    if (auto [it, added] = seen.emplace(name, relative); !added) {
      throw PackError(fmt::format("{} and {} both give the chunk name {}", it->second.generic_string(),
                                  relative.generic_string(), name));
    }
    std::vector<uint8_t> bytes = ReadFile(file);
    if (options.bytecode) bytes = CompileLua(bytes, relative.generic_string());
    if (options.key) bytes = EncipherLua(*options.key, ScriptResourceId(name), bytes);
    std::string error;
    if (!builder.Add(name, engine::AssetType::Text, std::move(bytes), &error)) {
      throw PackError(fmt::format("{}: {}", file.string(), error));
    }
  }
  return builder.Build(prefixLength);
}

// The "script-bundle" command (args as Main gets them); returns the exit status.
inline int ScriptBundleMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    std::vector<std::string> paths;
    ScriptBundleOptions options;
    CipherKey key{};
    std::string offset, offsetName;
    for (size_t i = 2; i < args.size(); ++i) {
      const std::string& a = args[i];
      auto value = [&]() -> const std::string& {
        if (i + 1 >= args.size()) throw PackError(a + " needs a value");
        return args[++i];
      };
      if (a == "--bytecode") {
        options.bytecode = true;
      } else if (a == "--key") {
        key = ReadCipherKeyFile(value());
        options.key = &key;
      } else if (a == "--offset") {
        offset = value();
      } else if (a == "--offset-name") {
        offsetName = value();
      } else if (a.starts_with("--")) {
        throw PackError("unknown option " + a);
      } else {
        paths.push_back(a);
      }
    }
    if (paths.size() != 2) throw PackError("script-bundle takes 2 paths");
    const std::filesystem::path target = paths[1];
    size_t prefix = 0;
    if (!offset.empty()) {
      size_t used = 0;
      unsigned long v = 0;
      try {
        v = std::stoul(offset, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != offset.size() || v > 255) throw PackError("--offset takes 0 to 255");
      prefix = v;
    } else {
      std::string stem = offsetName;
      if (stem.empty()) {
        stem = target.filename().string();
        if (const size_t dot = stem.find('.'); dot != std::string::npos) stem.resize(dot);
      }
      prefix = OffsetForName(stem);
    }
    WriteFile(target, BuildScriptBundle(paths[0], prefix, options));
    out << fmt::format("{}: script bundle, prefix {} bytes\n", target.string(), prefix);
    return 0;
  } catch (const std::exception& e) {
    err << "cobalt-pack: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace cobaltpack
