// The facade's development and device entries: changed script files, saved
// tables, the keyboard height, the debug sector, inverse-kinematics weights,
// the debug console, curves, memory snapshots, transform paths, the effect
// budget and the placeholders scripts still call.
#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <typeinfo>
#include <vector>

#include "assets/config/AnimationCurveData.h"
#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "core/FileHelper.h"
#include "core/GameConfig.h"
#include "core/MeshDrawer.h"
#include "engine/AnimationCurve.h"
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/DebugConsole.h"
#include "engine/DevicePlatform.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/StringFormat.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/RectTransform.h"
#include "facade/LuaHelper.h"
#include "fx/sprite/AnimationPlayList.h"
#include "fx/vfx/VFXModule.h"

namespace Lumora::GameFramework {

namespace fs = std::filesystem;

// --- changed script files ---------------------------------------------------------

std::string LuaHelper::AppDataPath(const std::string& path) {
  // Joins with one slash whether or not the path brings its own: with the root "/data", both "Lua"
  // and "/Lua" give "/data/Lua".
  std::string root = engine::Application::DataPath();
  if (path.empty()) return root;
  return path.front() == '/' ? root + path : root + "/" + path;
}

std::string LuaHelper::GetModifyLuaFile(double serverTime, const Path& path) {
  const std::string root = AppDataPath(path);
  // The length must belong to the same string that is passed as the root, since ModuleName cuts by
  // count and does not compare the text.
  return FindAllFiles(Path(root), serverTime, static_cast<int>(root.size()));
}

namespace {

// Whole Unix seconds of the file's last write; none when it cannot be read.
std::optional<int64_t> LastWriteSeconds(const fs::path& file) {
  // The error code overload turns a file that vanished or cannot be read into an empty result
  // instead of an exception.
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(file, ec);
  if (ec) return std::nullopt;
  // The file clock may count from another epoch than Unix time, so it is converted before the
  // seconds are compared with a server time.
  const auto sys = std::chrono::file_clock::to_sys(written);
  return std::chrono::floor<std::chrono::seconds>(sys.time_since_epoch()).count();
}

// The module name of a file: the root and its separator cut, ".lua" cut,
// both separators turned into dots so it matches what require registered.
std::optional<std::string> ModuleName(const std::string& file, size_t luaPathLength) {
  // One character for the separator and four for ".lua". Shorter paths are refused, which also
  // keeps the unsigned subtraction below from wrapping.
  if (file.size() < luaPathLength + 1 + 4) return std::nullopt;
  // With the root "/data/Lua" (9 characters), "/data/Lua/ui/Main.lua" has 21, so 7 are taken from
  // position 10: "ui/Main", which becomes "ui.Main".
  std::string name = file.substr(luaPathLength + 1, file.size() - luaPathLength - 1 - 4);
  std::replace(name.begin(), name.end(), '\\', '.');
  std::replace(name.begin(), name.end(), '/', '.');
  return name;
}

}  // namespace

// Lists the script files first, then lets several threads compare write times, and returns the
// module names of the newer ones joined by commas. The result is empty when nothing is newer; a
// missing or unlistable folder throws.
std::string LuaHelper::FindAllFiles(const Path& pathNames, double serverTime, int luaPathLength) {
  const fs::path root(pathNames.str());
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    throw std::runtime_error(fmt::format("FindAllFiles: no folder '{}'", pathNames.str()));
  }
  // The list is complete before any worker starts and is not changed afterwards, so workers read
  // it without a lock.
  std::vector<std::string> files;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, which would end the whole listing: an entry whose type cannot be read is
    // merely skipped.
    std::error_code typeError;
    if (it->path().extension() == ".lua" && it->is_regular_file(typeError)) files.push_back(it->path().string());
  }
  if (ec) throw std::runtime_error(fmt::format("FindAllFiles: cannot list '{}': {}", pathNames.str(), ec.message()));
  // Also needed by the clamp below, whose upper bound must not fall under 1.
  if (files.empty()) return {};

  // A negative length is taken as 0, since the cast alone would turn it into a huge one.
  const size_t cut = luaPathLength < 0 ? 0 : static_cast<size_t>(luaPathLength);
  // hardware_concurrency may report 0, which the clamp raises to 1; there are never more workers
  // than files.
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, files.size());
  std::mutex queueMutex;
  std::vector<std::string> queue;
  auto work = [&](size_t begin, size_t end) {
    // A worker reports nothing but names: a file error skips the file, and
    // nothing it throws may leave the thread.
    try {
      // Names are gathered locally so that each worker takes the lock once, not once per file.
      std::vector<std::string> names;
      names.reserve(64);
      for (size_t i = begin; i < end; ++i) {
        const std::optional<int64_t> seconds = LastWriteSeconds(files[i]);
        // The comparison is strict and uses whole seconds: a file written at 100.9 counts as 100
        // and is not newer than a server time of 100.
        if (!seconds || !(serverTime < static_cast<double>(*seconds))) continue;
        if (std::optional<std::string> name = ModuleName(files[i], cut)) names.push_back(std::move(*name));
      }
      std::lock_guard<std::mutex> lock(queueMutex);
      for (std::string& name : names) queue.push_back(std::move(name));
    } catch (...) {
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(workers - 1);
  const size_t per = files.size() / workers;
  // The first workers take one leftover file each: 10 files for 4 workers give the ranges 0-3,
  // 3-6, 6-8 and 8-10, with the end excluded.
  const size_t extra = files.size() % workers;
  size_t begin = 0;
  std::vector<std::pair<size_t, size_t>> ranges;
  for (size_t w = 0; w < workers; ++w) {
    const size_t end = begin + per + (w < extra ? 1 : 0);
    ranges.emplace_back(begin, end);
    begin = end;
  }
  for (size_t w = 1; w < workers; ++w) threads.emplace_back(work, ranges[w].first, ranges[w].second);
  // The calling thread does the first range itself, which is why only workers - 1 threads are
  // started.
  work(ranges[0].first, ranges[0].second);
  // The workers hold references to locals of this call, so they must end before it returns. After
  // the joins the queue is read without the lock.
  for (std::thread& t : threads) t.join();

  std::string joined;
  // The order follows which worker finished first, so callers cannot rely on it.
  for (const std::string& name : queue) {
    if (!joined.empty()) joined += ',';
    joined += name;
  }
  return joined;
}

// --- saved tables -------------------------------------------------------------------

namespace {

// Reserved words cannot stand as bare keys: end=1 does not parse, while ["end"]=1 does.
bool IsLuaKeyword(std::string_view word) {
  static constexpr std::string_view kKeywords[] = {"and",   "break", "do",  "else", "elseif", "end",
                                                   "false", "for",   "function", "goto", "if", "in",
                                                   "local", "nil",   "not", "or",   "repeat", "return",
                                                   "then",  "true",  "until", "while"};
  return std::find(std::begin(kKeywords), std::end(kKeywords), word) != std::end(kKeywords);
}

bool IsIdentifier(std::string_view text) {
  if (text.empty() || IsLuaKeyword(text)) return false;
  // Plain ASCII ranges keep the test independent of the locale; a key with other letters is
  // written in brackets and quotes.
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!alpha(text.front())) return false;
  return std::all_of(text.begin(), text.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

// A Lua string literal that reads back as the same bytes.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the control-character
    // test. As unsigned values they are copied unchanged, which keeps UTF-8 text whole.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Three digits always, so a digit after it cannot extend the escape.
        if (byte < 0x20 || byte == 0x7f) {
          out += fmt::format("\\{:03d}", byte);
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

// NaN and the infinities have no literal in Lua, so they are written as divisions that produce
// them when the file is loaded.
std::string NumberText(double d) {
  if (std::isnan(d)) return "0/0";
  if (std::isinf(d)) return d > 0 ? "1/0" : "-1/0";
  return engine::StringFormat("{0}", d);
}

// The key as Lua source before "="; none for a key that cannot be written.
std::optional<std::string> KeyText(lua_State* L, int index) {
  // The type is tested before any conversion because lua_tolstring changes a number to a string in
  // place, and doing that to a key would confuse the running lua_next.
  switch (lua_type(L, index)) {
    case LUA_TSTRING: {
      size_t n = 0;
      const char* s = lua_tolstring(L, index, &n);
      const std::string_view text(s, n);
      if (IsIdentifier(text)) return std::string(text);
      return "[" + Quoted(text) + "]";
    }
    case LUA_TNUMBER: return "[" + NumberText(lua_tonumber(L, index)) + "]";
    case LUA_TBOOLEAN: return lua_toboolean(L, index) ? "[true]" : "[false]";
    default: return std::nullopt;
  }
}

}  // namespace

// Writes the elements 1 to count of a table as Lua source, one line per element. For a table t
// holding one element with id 1, that line is a tab and [1] = {id=1,}, between "local t = {" and
// "return t". Other keys of the outer table are not written.
std::string LuaHelper::LuaTableSource(lua_State* L, int index, const std::string& name) {
  // A negative index counts from the top and would point elsewhere after the first push, so it is
  // made absolute.
  if (index < 0) index = lua_gettop(L) + index + 1;
  // An element, a key and a value lie on the stack together during the inner loop.
  luaL_checkstack(L, 4, "SaveLuaTable");
  std::string text = engine::StringFormat("local {0} = {{", name) + "\n";
  const int count = static_cast<int>(lua_objlen(L, index));
  for (int k = 1; k <= count; ++k) {
    lua_rawgeti(L, index, k);
    if (!lua_istable(L, -1)) {
      // The element is popped before the throw, so the caller's stack is as it was.
      lua_pop(L, 1);
      throw std::runtime_error(fmt::format("SaveLuaTable: element {} is not a table", k));
    }
    const int element = lua_gettop(L);
    text += engine::StringFormat("\t[{0}] = {{", k);
    // A nil key makes lua_next start at the first pair; the order of the pairs is not defined.
    lua_pushnil(L);
    while (lua_next(L, element) != 0) {
      std::optional<std::string> key;
      std::string value;
      switch (lua_type(L, -1)) {
        case LUA_TNUMBER: value = NumberText(lua_tonumber(L, -1)); break;
        case LUA_TSTRING: {
          size_t n = 0;
          const char* s = lua_tolstring(L, -1, &n);
          value = Quoted(std::string_view(s, n));
          break;
        }
        case LUA_TBOOLEAN: value = lua_toboolean(L, -1) ? "true" : "false"; break;
        // Nested tables, functions and other types leave the value empty, so the pair is left out.
        default: break;
      }
      // An empty Lua string is not lost here: Quoted returns its two quote marks, so the value is
      // not empty.
      if (!value.empty()) key = KeyText(L, -2);
      if (key) text += *key + "=" + value + ",";
      // Only the value is popped; the key has to stay for the next lua_next.
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    text += "},\n";
  }
  text += engine::StringFormat("}}\nreturn {0}", name) + "\n";
  return text;
}

void LuaHelper::SaveLuaTable(const Path& path, const std::string& source) {
  const std::string file = AppDataPath(path.str());
  std::error_code ec;
  // The error code keeps this call from throwing, and the write is tried whatever it holds.
  fs::create_directories(fs::path(file).parent_path(), ec);
  FileHelper::WriteFile(file, source);
}

// --- keyboard -------------------------------------------------------------------------

int LuaHelper::GetKeyboardHeight(bool includeInput) {
  engine::DevicePlatform& device = engine::DevicePlatform::Current();
  const std::optional<int> bottom = device.VisibleFrameBottom();
  // Without a visible frame to measure, the keyboard counts as closed.
  if (!bottom) return 0;
  // What lies below the visible frame is taken as the keyboard: a height of 2400 with the bottom
  // at 1500 gives 900.
  int height = GameConfig::originHeight - *bottom;
  if (includeInput) {
    if (const std::optional<int> dialog = device.SoftInputDecorHeight()) height += *dialog;
  }
  return height;
}

int LuaHelper::GetRelativeKeyboardHeight(engine::RectTransform* rectTransform, bool includeInput) {
  if (!rectTransform) throw engine::NullReferenceError("GetRelativeKeyboardHeight: rectTransform is null or destroyed");
  // Screen pixels per unit of the rect: 2400 over a rect 1200 high is 2, so a keyboard of 900
  // becomes 450. The cast then drops the fraction.
  const float ratio = static_cast<float>(GameConfig::originHeight) / rectTransform->rect().height;
  return static_cast<int>(static_cast<float>(GetKeyboardHeight(includeInput)) / ratio);
}

// --- debug sector, inverse kinematics, console, curves ----------------------------------

engine::GameObject* LuaHelper::Generate2DSectorObj(float posX, float posY, float posZ, float dirX, float dirZ,
                                                   float angle, float radius) {
  engine::Shader* shader = engine::Shader::Find("Diffuse");
  // Find may return nothing, so a shader with the same name is created, because the material needs
  // one.
  if (!shader) shader = engine::Shader::Create("Diffuse", {"_MainTex", "_Color"});
  engine::GameObject* go = engine::GameObject::Create("2DSector");
  auto* filter = go->AddComponent<engine::MeshFilter>();
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  engine::Material* material = engine::Material::Create(shader);
  material->SetColor(engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
  renderer->SetSharedMaterials({engine::Ref<engine::Material>(material)});
  filter->SetSharedMesh(MeshDrawer::Generate2DSectorMesh(angle, radius, true));
  go->transform()->SetPosition({posX, posY, posZ});
  // The Y part is fixed at 0, so the sector's facing stays level whatever direction is given.
  go->transform()->SetForward({dirX, 0.0f, dirZ});
  return go;
}

namespace {
template <typename T>
void SetSolverWeight(engine::Component* ik, float weight) {
  // A null component or one of another type ends up as null here, so a wrong ikType does nothing.
  T* solverComponent = dynamic_cast<T*>(ik);
  if (!solverComponent) return;
  if (weight > 0.0f) {
    solverComponent->SetEnabled(true);
    solverComponent->solver.IKPositionWeight = weight;
  } else {
    // At zero or below, the component is switched off and the solver keeps its last weight; a
    // later positive weight enables it again and overwrites that.
    solverComponent->SetEnabled(false);
  }
}
}  // namespace

void LuaHelper::SetIKWeight(engine::Component* ik, int ikType, float weight) {
  switch (ikType) {
    case 1: SetSolverWeight<LookAtIK>(ik, weight); break;
    case 2: SetSolverWeight<CCDIK>(ik, weight); break;
    case 3: SetSolverWeight<FABRIK>(ik, weight); break;
    default: break;
  }
}

void LuaHelper::OpenDebugConsole() {
  // Only a console that is already running is shown; this call does not start one.
  if (engine::DebugConsole::IsStarted()) engine::DebugConsole::Show(true);
}

std::optional<engine::AnimationCurve> LuaHelper::GetAnimationCurve(const std::string& name) {
  AnimationCurveData* data = AnimationCurveData::Instance();
  // An unloaded asset throws, while an unknown name returns an empty optional, so the caller can
  // tell the two apart.
  if (!data) throw engine::NullReferenceError("GetAnimationCurve: the curve asset has not loaded");
  engine::AnimationCurve curve;
  if (!data->FindCurve(name, curve)) return std::nullopt;
  return curve;
}

// --- memory snapshots -------------------------------------------------------------------

namespace {

std::string KindName(const engine::Object& object) {
  if (const auto* component = dynamic_cast<const engine::Component*>(&object)) return component->TypeName();
  int status = 0;
  const char* mangled = typeid(object).name();
  // __cxa_demangle returns a malloc buffer, so it is released with free and not delete. The
  // returned string is a copy made before that happens.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  // When demangling fails, the raw type name is used, so the object is still counted.
  return status == 0 && demangled ? demangled.get() : mangled;
}

// Our snapshot: live objects and components by type, texture and mesh bytes.
engine::Json SnapshotSummary() {
  std::map<std::string, int64_t> objects;
  std::map<std::string, int64_t> components;
  int64_t textureBytes = 0;
  int64_t meshBytes = 0;
  for (const engine::Object* object : engine::ObjectTable::LiveObjects()) {
    if (!object) continue;
    const bool isComponent = dynamic_cast<const engine::Component*>(object) != nullptr;
    // Components and other objects go to separate maps, and operator[] starts a new type at 0
    // before the increment.
    ++(isComponent ? components : objects)[KindName(*object)];
    if (const auto* texture = dynamic_cast<const engine::Texture2D*>(object)) {
      textureBytes += static_cast<int64_t>(texture->GetRawTextureData().size());
    } else if (const auto* mesh = dynamic_cast<const engine::Mesh*>(object)) {
      // Counts the elements of the four arrays only: a quad with 4 vertices, normals and uvs and 6
      // indices adds 8 Vector3, 4 Vector2 and 6 int.
      meshBytes += static_cast<int64_t>(mesh->vertices().size() * sizeof(engine::Vector3) +
                                        mesh->normals().size() * sizeof(engine::Vector3) +
                                        mesh->uv().size() * sizeof(engine::Vector2) +
                                        mesh->triangles().size() * sizeof(int));
    }
  }
  return engine::Json{{"objects", objects},
                      {"components", components},
                      {"textureBytes", textureBytes},
                      {"meshBytes", meshBytes}};
}

}  // namespace

void LuaHelper::TakeMemorySnapshot(SnapshotAction onCompleted) {
  // Outside development builds the callback is not called at all, so a caller must not wait for
  // it.
  if (!engine::Application::IsDevelopmentBuild()) return;
  const std::string path =
      engine::Application::PersistentDataPath() +
      engine::StringFormat("/MemoryCaptures/{0}_{1:yyyy-MM-dd_HH-mm-ss}.snap", ConfigData::GameName(),
                           engine::DateTime::Now());
  bool success = false;
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  // ec is tested and not the return value, because create_directories also returns false when the
  // folder already exists.
  if (!ec) {
    const std::string text = SnapshotSummary().dump(1);
    success = FileHelper::SaveBytesToFile(std::vector<uint8_t>(text.begin(), text.end()), path);
  }
  // Called on failure too, with the intended path and false, before this method returns.
  if (onCompleted) onCompleted(path, success);
}

// --- transform paths, effects, placeholders ---------------------------------------------

std::string LuaHelper::GetPathStr(engine::Component* component, engine::Transform* parent) {
  if (!component) throw engine::NullReferenceError("GetPathStr: component is null or destroyed");
  std::string path;
  // Climbs from the component's own transform and stops below parent: for Root/Panel/Icon with
  // Root as parent the result is "Panel/Icon". A null parent, or one that is not an ancestor,
  // gives the path from the top, and the parent itself gives an empty string.
  for (engine::Transform* t = component->transform(); t && t != parent; t = t->Parent()) {
    // Names are put in front because the walk runs from child to parent; the test avoids a
    // trailing slash.
    if (!path.empty()) path.insert(0, "/");
    path.insert(0, t->gameObject()->Name());
  }
  return path;
}

void LuaHelper::ChangeVFXBudgetConfig(int low, int middle, int high) {
  Lumora::VFX::VFXModule::ChangeBudgetConfig(low, middle, high);
}

// From here down the bodies are empty and the arguments ignored, so calling them has no effect;
// Invoke still returns a string, an empty one.
void LuaHelper::ChangeVFXAlwaysShow(bool) {}
void LuaHelper::Call(const std::string&, const std::string&) {}
std::string LuaHelper::Invoke(const std::string&, const std::string&) { return {}; }
void LuaHelper::InitRemoteDebug() {}
void LuaHelper::AddRemoteDebugDontDestroyGameObject(engine::GameObject*) {}
void LuaHelper::RemoveRemoteDebugDontDestroyGameObject(engine::GameObject*) {}
void LuaHelper::ReportException(const std::string&, const std::string&, const std::string&) {}
void LuaHelper::SetSystemGestureDeferMode(int) {}

}  // namespace Lumora::GameFramework
