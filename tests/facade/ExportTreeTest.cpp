// LuaBinder::Bind against the checked-in manifest: the registered tree in
// order and by module, every binder listed and every member reachable, the
// preloads, the failure report, and the exported core and engine types at work.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/LuaEval.h"
#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "facade/Exports.h"
#include "facade/LuaBinder.h"
#include "facade/Manifest.h"
#include "lua/LuaEventDefine.h"
#include "luabind/ClassBuilder.h"
#include "luabind/State.h"

namespace {

using cobalt::lua::ClassInfo;
using cobalt::lua::DumpRecord;
using cobalt::lua::LuaException;
using cobalt::lua::MemberKind;
using cobalt::lua::Origin;
using cobalt::lua::Registry;
using Lumora::GameFramework::LuaBinder;
using Lumora::GameFramework::LuaExport::EntryKind;
using Lumora::GameFramework::LuaExport::Manifest;

// Binds the exported types into a new Lua state and checks the result from two sides. The
// structural tests compare the registry's records with the manifest, the expected counts and the
// binder list, while the others run scripts against the bound types and read their globals back
// through Eval. Each test calls Bind itself, since one of them has to spoil the state beforehand.
// Bind also fills records, which the structural tests walk in registration order.
class ExportTreeTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    state = std::make_unique<cobalt::lua::State>();
  }
  void TearDown() override {
    // The Lua state is closed first, while the core set up before it is still there.
    state.reset();
    CoreTest::TearDown();
  }
  void Bind() {
    LuaBinder::Bind(*state);
    // A copy taken right after binding, so types that a later require binds are not added to it.
    records = Registry::Of(state->L()).Records();
  }
  template <typename T>
  T Eval(const std::string& expr) {
    return testing_support::LuaEval<T>(*state, expr);
  }
  std::string ErrorOf(const std::string& code) { return testing_support::LuaErrorOf(*state, code); }

  std::unique_ptr<cobalt::lua::State> state;
  std::vector<DumpRecord> records;
};

// The part of a DumpRecord that the order test compares. Expected and registered entries are both
// reduced to this form, and the defaulted comparison covers all three fields.
struct Line {
  DumpRecord::Kind kind;
  std::string name;
  Origin origin;
  bool operator==(const Line&) const = default;
};

std::string Describe(const Line& l) {
  // Indexed by the numeric value of DumpRecord::Kind, so the strings must stay in the order of
  // that enumeration.
  static const char* kinds[] = {"module", "end", "type", "delegate", "preload"};
  return std::string(kinds[static_cast<int>(l.kind)]) + " " + l.name;
}

// The manifest as the registration records it should leave, in order.
std::vector<Line> ExpectedLines() {
  std::vector<Line> lines;
  std::vector<std::string> path;
  // Joins the open modules and a name with dots. The global module has an empty name and is
  // skipped, so the path "", "engine", "UI" with the name "Text" gives "engine.UI.Text" with no
  // leading dot.
  auto full = [&path](std::string_view name) {
    std::string out;
    for (const auto& p : path) {
      if (!p.empty()) out += p + ".";
    }
    return out + std::string(name);
  };
  // Collected apart because the records list preloads after all modules, wherever they stand in
  // the manifest.
  std::vector<Line> preloads;
  for (const auto& e : Manifest()) {
    switch (e.kind) {
      case EntryKind::Module:
        // The full name is built before the module joins the path, otherwise its own name would
        // appear twice.
        lines.push_back({DumpRecord::Kind::Module, full(e.name), Origin::Own});
        path.emplace_back(e.name);
        break;
      case EntryKind::End: {
        // Copied before the pop, which destroys the element. Popping first also gives the closing
        // record the same full name as the opening one. An End entry therefore needs an open
        // module before it.
        const std::string closing = path.back();
        path.pop_back();
        lines.push_back({DumpRecord::Kind::EndModule, full(closing), Origin::Own});
        break;
      }
      case EntryKind::Class:
      case EntryKind::Enum:
        // Classes and enumerations leave the same kind of record, so the order test does not tell
        // them apart.
        lines.push_back({DumpRecord::Kind::Class, full(e.name), e.origin});
        break;
      case EntryKind::Delegate:
        lines.push_back({DumpRecord::Kind::Delegate, full(e.name), e.origin});
        break;
      case EntryKind::Preload:
      case EntryKind::PreloadEnum:
        // A preload entry already carries its whole dotted path, so full is not applied. Its
        // origin is expected to be Engine whatever the manifest entry says.
        preloads.push_back({DumpRecord::Kind::Preload, std::string(e.name), Origin::Engine});
        break;
    }
  }
  // Types the binder registers in the global module after the manifest walk.
  lines.push_back({DumpRecord::Kind::Module, "", Origin::Own});
  lines.push_back({DumpRecord::Kind::Class, "LuaValueInfo", Origin::Own});
  lines.push_back({DumpRecord::Kind::EndModule, "", Origin::Own});
  lines.insert(lines.end(), preloads.begin(), preloads.end());
  return lines;
}

TEST_F(ExportTreeTest, TheRegisteredTreeIsTheManifestInOrder) {
  Bind();
  std::vector<Line> got;
  for (const DumpRecord& r : records) {
    // Modules are expected with the origin Own, so whatever their records hold there is replaced
    // before comparing.
    got.push_back(
        {r.kind, r.fullName,
         r.kind == DumpRecord::Kind::Module || r.kind == DumpRecord::Kind::EndModule ? Origin::Own : r.origin});
  }
  const std::vector<Line> want = ExpectedLines();
  // Stops here on a size mismatch, which also keeps the index below within both lists. The loop
  // then stops at the first difference, because one inserted entry would shift all those after it.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    ASSERT_EQ(got[i], want[i]) << "entry " << i << ": got " << Describe(got[i]) << ", want " << Describe(want[i]);
  }
}

TEST_F(ExportTreeTest, ModulesHoldTheListedNumbersOfTypesAndDelegates) {
  Bind();
  // One row of the table. Types are split into the project's own and those of any other origin,
  // while delegates are counted together whatever their origin.
  struct Count {
    int own = 0, other = 0, delegates = 0;
    bool operator==(const Count&) const = default;
  };
  // By module path prefix; a row sums its module and the modules below it.
  auto countUnder = [this](const std::string& prefix, bool exact) {
    Count c;
    for (const DumpRecord& r : records) {
      if (r.kind != DumpRecord::Kind::Class && r.kind != DumpRecord::Kind::Delegate) continue;
      // Everything before the last dot is the module: "engine.UI.Text" belongs to "engine.UI", and
      // a name without a dot to the global module "".
      const size_t dot = r.fullName.rfind('.');
      const std::string module = dot == std::string::npos ? "" : r.fullName.substr(0, dot);
      // The dot added to the prefix keeps a module that merely starts with the same letters out of
      // the sum: "engine.UI" takes in "engine.UI.Dropdown" but not "engine.UITools".
      const bool in = exact ? module == prefix : (module == prefix || module.rfind(prefix + ".", 0) == 0);
      if (!in) continue;
      if (r.kind == DumpRecord::Kind::Delegate) {
        ++c.delegates;
      } else if (r.origin == Origin::Own) {
        ++c.own;
      } else {
        ++c.other;
      }
    }
    return c;
  };
  // The flag picks between one module alone (true) and the module with everything below it
  // (false). Lumora.GameFramework appears both ways: 2 delegates of its own and 13 in all, so 11
  // sit in its submodules, which hold no types. Enumerations count as types. A manifest entry
  // added to a listed module needs its row changed as well as the totals below.
  const std::vector<std::tuple<std::string, bool, Count>> rows = {
      {"", true, {139, 9, 5}},  // with LuaValueInfo, registered after the manifest
      {"LuaBinding", true, {0, 2, 0}},
      {"engine", true, {0, 65, 0}},
      {"engine.UI", true, {16, 24, 0}},
      {"engine.UI.Dropdown", true, {0, 1, 0}},
      {"engine.UI.InputFieldEx", true, {3, 0, 2}},
      {"engine.UI.InputField", true, {0, 2, 1}},
      {"engine.UI.SliderInt", true, {1, 0, 0}},
      {"engine.UI.DropdownEx", true, {2, 0, 0}},
      {"engine.Playables", true, {0, 1, 0}},
      {"engine.EventSystems", true, {0, 8, 0}},
      {"engine.Events", true, {0, 20, 22}},
      {"engine.Networking", true, {0, 1, 0}},
      {"engine.TouchScreenKeyboard", true, {0, 1, 0}},
      {"engine.Application", true, {0, 0, 2}},
      // The listed types plus VisibleControllerMgr, which the scripts register controllers with.
      {"Lumora.GameFramework", true, {61, 0, 2}},
      {"Lumora.GameFramework", false, {61, 0, 13}},
      {"DontUse", true, {1, 0, 0}},
      {"CustomTimeline", true, {1, 0, 0}},
      {"qbgame", false, {10, 0, 6}},
      {"System", true, {0, 0, 60}},
      {"System.Collections.Generic", true, {8, 0, 0}},
      {"SDKEvent", true, {16, 0, 0}},
      {"SoundEngine", true, {0, 2, 0}},
      {"UIHierarchy", true, {2, 0, 0}},
      {"UITween", true, {11, 0, 0}},
      {"TweenEx", false, {1, 0, 1}},
      {"ChatProxy", true, {2, 0, 0}},
      {"com.tdnn.rtm", true, {5, 0, 0}},
      {"Skeletal", false, {0, 3, 5}},
      {"BezierCurves", true, {0, 1, 0}},
      {"TouchGestures", true, {0, 1, 15}},
      {"EventTriggerListener", true, {0, 0, 1}},
      {"CallbackDefine", true, {0, 0, 6}},
      {"ExTween", true, {0, 0, 2}},
      {"UIPinchListener", true, {0, 0, 1}},
      {"RenderObject", true, {0, 0, 1}},
  };
  for (const auto& [module, exact, want] : rows) {
    const Count got = countUnder(module, exact);
    EXPECT_EQ(got, want) << "module '" << module << "': " << got.own << " own, " << got.other << " engine/package, "
                         << got.delegates << " delegates";
  }
  // The totals also cover modules that have no row: the rows account for 420 types, the total is
  // 424. Module openings are counted as records, so reopening the global module for LuaValueInfo
  // is one of the 61.
  int types = 0, delegates = 0, modules = 0, preloads = 0;
  for (const DumpRecord& r : records) {
    types += r.kind == DumpRecord::Kind::Class;
    delegates += r.kind == DumpRecord::Kind::Delegate;
    modules += r.kind == DumpRecord::Kind::Module;
    preloads += r.kind == DumpRecord::Kind::Preload;
  }
  EXPECT_EQ(types, 424);
  EXPECT_EQ(delegates, 147);
  EXPECT_EQ(modules, 61);
  EXPECT_EQ(preloads, 13);
}

TEST_F(ExportTreeTest, PackageTypesOfTheRootSitAtTheirPlaces) {
  Bind();
  // Names without a dot, kept in registration order, so neighbours here were registered one after
  // the other among the root types.
  std::vector<std::string> root;
  for (const DumpRecord& r : records) {
    if (r.kind == DumpRecord::Kind::Class && r.fullName.find('.') == std::string::npos) root.push_back(r.fullName);
  }
  auto after = [&root](const std::string& name) {
    auto it = std::find(root.begin(), root.end(), name);
    // Gives "?" for a name that is absent or last, so a failed lookup shows up as a mismatch and
    // never reads past the end.
    return it == root.end() || it + 1 == root.end() ? std::string("?") : *(it + 1);
  };
  EXPECT_EQ(std::vector<std::string>(root.begin(), root.begin() + 4),
            (std::vector<std::string>{"DebugUserDataInspector", "DebugUserDataValue", "LuaLogger", "GameConfig"}));
  EXPECT_EQ(after("RenderMark"), "TweenPackage");
  EXPECT_EQ(after("TweenPackage"), "TweenHandle");
  EXPECT_EQ(after("TweenHandle"), "TweenType");
  EXPECT_EQ(after("TouchListener"), "Gesture");
  EXPECT_EQ(after("LookAtIKController"), "LuaProfilerSample");
  EXPECT_EQ(after("UIEventBase"), "Finger");
  EXPECT_EQ(after("IPostProcess"), "LuaValueInfo");  // registered after the manifest
  EXPECT_EQ(root.back(), "LuaValueInfo");
}

// Every binder names a listed type, and every member it bound is in place.
TEST_F(ExportTreeTest, EveryBinderIsListedAndEveryBoundMemberIsReachable) {
  Bind();
  lua_State* L = state->L();
  Registry& r = Registry::Of(L);
  const auto& binders = Lumora::GameFramework::LuaExport::Binders();
  // A bound preload is listed once a script requires it.
  for (const std::string& path : r.PreloadPaths()) {
    // Preloaded types are not in the registry until required, and the lookup below would report
    // their binders as naming no listed type. Only paths that have a binder are required; the rest
    // stay unbound.
    if (binders.FindType(path)) state->DoString("require('" + path + "')");
  }
  for (const auto& [name, binder] : binders.Types()) {
    // A binder is matched to its type by full name alone, so a misspelt binder name ends the test
    // here. HasNative then shows that the binder was really applied to the class.
    const ClassInfo* cls = r.ByFullName(name);
    ASSERT_NE(cls, nullptr) << "binder " << name << " names no listed type";
    EXPECT_TRUE(cls->HasNative()) << name;
  }
  std::set<std::string> delegates;
  // Delegates are looked up among the records, since the registry's class lookup serves types.
  for (const DumpRecord& rec : records) {
    if (rec.kind == DumpRecord::Kind::Delegate) delegates.insert(rec.fullName);
  }
  for (const auto& [name, type] : binders.Delegates()) {
    EXPECT_TRUE(delegates.count(name)) << "delegate binder " << name << " is not listed";
  }

  // Counted so that the loop cannot pass by finding nothing to check.
  int bound = 0, members = 0;
  for (const ClassInfo& cls : r.Classes()) {
    // Types that are listed but have no native binding have no members to verify here.
    if (!cls.HasNative()) continue;
    ++bound;
    for (const auto& m : cls.members) {
      ++members;
      // The cases below push different numbers of values, so the stack is put back to this height
      // after each member.
      const int top = lua_gettop(L);
      bool ok = false;
      switch (m.kind) {
        case MemberKind::Method:
        case MemberKind::StaticMethod:
        case MemberKind::Constructor:
        case MemberKind::Extension:
          // Callable members are looked up in the class table itself, under the name a script
          // would use.
          lua_rawgeti(L, LUA_REGISTRYINDEX, cls.classRef);
          lua_getfield(L, -1, m.name.c_str());
          ok = lua_isfunction(L, -1);
          break;
        case MemberKind::Property:
        case MemberKind::Field:
        case MemberKind::Event:
        case MemberKind::StaticProperty:
        case MemberKind::StaticField: {
          // Instance and static accessors live in separate tables. Events are read through the
          // instance getters, like properties and fields.
          const bool isStatic = m.kind == MemberKind::StaticProperty || m.kind == MemberKind::StaticField;
          lua_rawgeti(L, LUA_REGISTRYINDEX, isStatic ? cls.staticGetRef : cls.gettersRef);
          lua_getfield(L, -1, m.name.c_str());
          // Accessors have to be C functions, while the callable members above may be any
          // function.
          ok = lua_iscfunction(L, -1);
          // The setter is required only for members marked writable. Its result replaces that of
          // the getter, which has passed by then.
          if (ok && m.canWrite) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, isStatic ? cls.staticSetRef : cls.settersRef);
            lua_getfield(L, -1, m.name.c_str());
            ok = lua_iscfunction(L, -1);
          }
          break;
        }
        case MemberKind::Indexer:
          // An indexer has no name to look up in a table, so its get function is checked on the
          // class directly.
          ok = cls.indexGet != nullptr;
          break;
        case MemberKind::EnumValue:
          lua_rawgeti(L, LUA_REGISTRYINDEX, cls.classRef);
          lua_getfield(L, -1, m.name.c_str());
          // An enumeration value has to be a boxed enum. A plain number under the right name would
          // fail.
          ok = cobalt::lua::ToBoxOf<cobalt::lua::EnumBox>(L, -1, cobalt::lua::BoxKind::Enum) != nullptr;
          break;
      }
      lua_settop(L, top);
      EXPECT_TRUE(ok) << cls.fullName << "." << m.name << " (" << cobalt::lua::MemberKindName(m.kind) << ")";
    }
  }
  // Lower bounds, not exact numbers, so new bindings do not break the test while a walk that
  // checks almost nothing still does.
  EXPECT_GT(bound, 50);
  EXPECT_GT(members, 500);
}

// ---- the behaviours the scripts rely on

TEST_F(ExportTreeTest, EventIdsAreNamedAndIntToEnumFindsThem) {
  Bind();
  // The number has to come back as a named value that prints its name and, in the next check,
  // equals the constant in the class table.
  EXPECT_EQ(Eval<std::string>("tostring(LuaEventDefine.IntToEnum(905))"), "CLICK_TEXT_HYPERLINK");
  EXPECT_TRUE(Eval<bool>("LuaEventDefine.IntToEnum(905) == LuaEventDefine.CLICK_TEXT_HYPERLINK"));
  const ClassInfo* cls = Registry::Of(state->L()).ByFullName("LuaEventDefine");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->enumValues.size(), 36u);
  // Each registered value goes through Lua and back to its number, which catches a name bound to
  // the wrong id.
  for (const auto& [name, value] : cls->enumValues) {
    EXPECT_EQ(Eval<int>("LuaEventDefine." + name + ":ToInt()"), value) << name;
  }
}

TEST_F(ExportTreeTest, SystemActionIntCallsItsFunctionWithOrWithoutSelf) {
  Bind();
  // f writes down both of its arguments and prints the table t as "t", because tostring would give
  // an address that changes from run to run. The last line subtracts a newly made delegate, so the
  // removal has to match on function and self, not on object identity.
  state->DoString(R"(
    got = {}
    function f(a, b) got[#got + 1] = (a == t and "t" or tostring(a)) .. "," .. tostring(b) end
    t = {}
    plain = System.Action_int(f)
    bound = System.Action_int(f, t)
    both = plain + bound
    left = both - System.Action_int(f, t)
  )");
  // Turns a Lua global into a native function. The Lua value is popped before the result is
  // called, so the native function must keep the Lua one reachable by itself.
  auto read = [this](const char* name) {
    lua_getglobal(state->L(), name);
    auto fn = cobalt::lua::Convert<std::function<void(int)>>::Get(state->L(), -1);
    lua_pop(state->L(), 1);
    return fn;
  };
  read("plain")(3);
  read("bound")(3);
  read("left")(4);
  // Traced call by call: plain(3) runs f(3) and notes "3,nil"; bound(3) runs f(t, 3) and notes
  // "t,3"; left(4) has only the plain part remaining and notes "4,nil".
  EXPECT_EQ(Eval<std::string>("table.concat(got, ' ')"), "3,nil t,3 4,nil");
  // The two reads convert separately and still compare equal, because equality looks at the
  // function and its self. The same function without a self counts as different.
  EXPECT_TRUE(cobalt::lua::SameDelegate(read("bound"), read("bound")));
  EXPECT_FALSE(cobalt::lua::SameDelegate(read("plain"), read("bound")));
  EXPECT_NE(ErrorOf("System.Action_int('f')").find("bad argument #1 to 'System.Action_int'"), std::string::npos);
}

TEST_F(ExportTreeTest, PreloadedTypesAreBoundOnlyOnRequire) {
  Bind();
  Registry& r = Registry::Of(state->L());
  const std::vector<std::string> paths = r.PreloadPaths();
  ASSERT_EQ(paths.size(), 13u);
  for (const auto& p : paths) {
    // Before a require the registry does not know the type and only its loader exists in
    // package.preload, which is where Lua's require looks first.
    EXPECT_EQ(r.ByFullName(p), nullptr) << p;
    EXPECT_TRUE(Eval<bool>("type(package.preload['" + p + "']) == 'function'")) << p;
  }
  // Reading the name through its module gives nil and does not trigger the loader. Scripts have to
  // require the type.
  EXPECT_TRUE(Eval<bool>("engine.MeshRenderer == nil and package.loaded['engine.MeshRenderer'] == nil"));
  state->DoString("mr = require('engine.MeshRenderer')");
  // The table returned by require is the very one placed in the engine module, so both ways of
  // reaching the type agree.
  EXPECT_TRUE(Eval<bool>("mr == engine.MeshRenderer"));
  ASSERT_NE(r.ByFullName("engine.MeshRenderer"), nullptr);
  // The late class is linked to the Renderer already registered, by pointer, so inherited members
  // resolve as they do for types bound at once.
  EXPECT_EQ(r.ByFullName("engine.MeshRenderer")->base, r.ByFullName("engine.Renderer"));
  EXPECT_EQ(r.ByFullName("engine.Rigidbody"), nullptr);  // the others stay unbound
  state->DoString("sw = require('engine.SkinWeights')");
  EXPECT_EQ(r.ByFullName("engine.SkinWeights")->kind, cobalt::lua::ClassKind::Enum);
}

TEST_F(ExportTreeTest, AFailingRegistrationIsLoggedWithTheTypeAndRaised) {
  // A string under a name that Bind needs makes that registration fail. It has to be placed before
  // Bind runs, so this test calls LuaBinder::Bind directly.
  state->DoString("GameConfig = 'taken'");
  // The error is written to the log and also passed on to the caller. The log entry names the type
  // being registered and what occupies the name.
  EXPECT_THROW(LuaBinder::Bind(*state), LuaException);
  EXPECT_TRUE(m_log.Contains("[LuaBinder] registering GameConfig failed: the name GameConfig is taken by a string"))
      << (m_log.Entries().empty() ? std::string() : m_log.Entries().back().message);
}

TEST_F(ExportTreeTest, BindLogsTheTimeItTook) {
  Bind();
  // Only the fixed start of the message is checked, because the time after it varies.
  EXPECT_TRUE(m_log.Contains("Register lua type cost time: "));
}

// Bind leaves every class to its first touch; an instance reached first
// builds its class and the bases it inherits from, with the extension helpers
// of the base, and the class tables then share the base's functions.
TEST_F(ExportTreeTest, ClassesAreBuiltOnTheirFirstTouchThroughAnInstanceOrTheirName) {
  Bind();
  Registry& r = Registry::Of(state->L());
  // These pointers are read again after the builds below, so the registry must update its
  // ClassInfo objects in place and not move them.
  const ClassInfo* rect = r.ByFullName("engine.RectTransform");
  const ClassInfo* transform = r.ByFullName("engine.Transform");
  const ClassInfo* component = r.ByFullName("engine.Component");
  const ClassInfo* camera = r.ByFullName("engine.Camera");
  for (const ClassInfo* cls : {rect, transform, component, camera}) {
    ASSERT_NE(cls, nullptr);
    EXPECT_FALSE(cls->built) << cls->fullName;
  }
  auto* rectObject = engine::GameObject::Create("rect", nullptr, std::make_unique<engine::RectTransform>(), true);
  cobalt::lua::PushValue(state->L(), rectObject->transform());
  lua_setglobal(state->L(), "rect");
  EXPECT_FALSE(rect->built) << "pushing an instance builds nothing";
  // The first member access triggers the build. No size was given to the new rectangle, so 100 is
  // its default, and InitTransform is an extension that reaches it from Component.
  EXPECT_TRUE(Eval<bool>("rect.sizeDelta.x == 100 and type(rect.InitTransform) == 'function'"));
  EXPECT_TRUE(rect->built && transform->built && component->built);
  // Only the class that was touched and its bases are built. Camera also derives from Component
  // but is no base of RectTransform, so it waits.
  EXPECT_FALSE(camera->built);
  // Equality of functions in Lua is identity, so this proves the derived table holds the base's
  // function and not a second wrapper.
  EXPECT_TRUE(Eval<bool>("engine.RectTransform.InitTransform == engine.Component.InitTransform"));
  // Here the class is reached by its name with no instance involved, which has to build it just
  // the same.
  EXPECT_TRUE(Eval<bool>("type(engine.Camera.InitTransform) == 'function'"));
  EXPECT_TRUE(camera->built);
  engine::Object::DestroyImmediate(rectObject);
}

TEST_F(ExportTreeTest, ADestroyedSceneObjectReadsAsDestroyed) {
  Bind();
  state->DoString(R"(
    go = engine.GameObject.New("doomed")
    tr = go.transform
    child = engine.GameObject.New("child")
    child.transform:SetParent(tr)
  )");
  EXPECT_FALSE(Eval<bool>("IsNull(go)"));
  EXPECT_EQ(Eval<int>("tr.childCount"), 1);
  engine::Object::Destroy(engine::GameObject::Find("doomed"));
  // Destroy is carried out by the step that follows, unlike the DestroyImmediate used in other
  // tests.
  Step();
  // The transform and the child were never destroyed by name; they go with the object they belong
  // to, and script variables that still hold them turn null.
  EXPECT_TRUE(Eval<bool>("IsNull(go) and IsNull(tr) and IsNull(child)"));
  // Using such a variable raises an error that names the type, instead of reading a dead object.
  EXPECT_NE(ErrorOf("local n = tr.childCount").find("engine.Transform has been destroyed"), std::string::npos);
}

TEST_F(ExportTreeTest, CoreAndEngineTypesWorkThroughTheirExports) {
  Bind();
  // GetComponent is tried with a class table and with a name, and both must give the transform.
  // The results stay in globals and are checked at the end of the test, after the button has been
  // destroyed.
  state->DoString(R"(
    GameConfig.Language = "arab"
    rtl = GameConfig.IsRTL
    gc = GameConfig.appData.CollectgarbageTime
    release = GameConfig.appData.Release
    platform = GameConfig.Platform

    go = engine.GameObject.New("probe")
    go.transform.position = { x = 1, y = 2, z = 3 }
    p = go.transform.position
    p.x = 100
    again = go.transform.position.x
    found = go:GetComponent(engine.Transform) == go.transform and go:GetComponent("Transform") == go.transform
    holder = go:AddComponent(CsValueListTransfer)
    holderBack = go:GetComponent(CsValueListTransfer) == holder
    escape = engine.KeyCode.Escape:ToInt()
    ok, local_ = engine.RectTransformUtility.ScreenPointToLocalPointInRectangle(nil, { x = 0, y = 0 })
  )");
  auto* rectObject = engine::GameObject::Create("rect", nullptr, std::make_unique<engine::RectTransform>(), true);
  rectObject->transform()->SetPosition({50.0f, 40.0f, 0.0f});
  cobalt::lua::PushValue(state->L(), rectObject->transform());
  lua_setglobal(state->L(), "rect");
  // With no camera, screen units are taken as world units: the point (60, 45) less the rectangle's
  // position (50, 40) gives the local point (10, 5).
  state->DoString(
      "hit, point = engine.RectTransformUtility.ScreenPointToLocalPointInRectangle(rect, { x = 60, y = 45 })");
  EXPECT_TRUE(Eval<bool>("hit"));
  EXPECT_FLOAT_EQ(Eval<float>("point.x"), 10.0f);
  EXPECT_FLOAT_EQ(Eval<float>("point.y"), 5.0f);
  EXPECT_TRUE(Eval<bool>("rect.sizeDelta.x == 100 and rect.position.x == 50"));  // rectangle and transform members

  // A button's click event is borrowed from the button; its listeners are Lua functions.
  auto* button = rectObject->AddComponent<engine::Button>();
  cobalt::lua::PushValue(state->L(), button);
  lua_setglobal(state->L(), "button");
  // AddListener returns an id, and the script has to keep it to remove the listener later. The
  // event is also stored in its own variable, to be tried after the button is gone.
  state->DoString(R"(
    clicks = 0
    id = button.onClick:AddListener(function() clicks = clicks + 1 end)
    interactable = button.interactable
    event = button.onClick
  )");
  button->onClick().Invoke();
  state->DoString("button.onClick:RemoveListener(id)");
  // The listener has been removed by now, so this second call must not count and clicks stays at
  // 1.
  button->onClick().Invoke();
  EXPECT_EQ(Eval<int>("clicks"), 1);
  EXPECT_TRUE(Eval<bool>("interactable"));
  engine::Object::DestroyImmediate(rectObject);
  // The event is not an object of the scene, yet it has to read as null too once its button is
  // destroyed.
  EXPECT_TRUE(Eval<bool>("IsNull(button) and IsNull(event)"));
  // What was borrowed from the button goes with it.
  EXPECT_NE(ErrorOf("event:GetListenerCount()").find("has been destroyed"), std::string::npos);
  EXPECT_EQ(Lumora::GameFramework::GameConfig::Language, "arab");
  EXPECT_TRUE(Eval<bool>("rtl"));
  EXPECT_EQ(Eval<int>("gc"), 30);
  EXPECT_TRUE(Eval<bool>("release == ReleaseType.TEST"));
  EXPECT_TRUE(Eval<bool>("platform == PlatformType.Android"));
  EXPECT_FLOAT_EQ(Eval<float>("p.x"), 100.0f);
  EXPECT_FLOAT_EQ(Eval<float>("again"), 1.0f);  // vectors come by value
  EXPECT_TRUE(Eval<bool>("found"));
  EXPECT_TRUE(Eval<bool>("holderBack"));
  // An exported enumeration value keeps its native number through ToInt.
  EXPECT_EQ(Eval<int>("escape"), 27);
  EXPECT_FALSE(Eval<bool>("ok"));  // a null rectangle: false, and the out-value after it
  EXPECT_TRUE(Eval<bool>("type(local_) == 'table'"));
}

TEST_F(ExportTreeTest, CanvasRenderersWorkThroughTheirExports) {
  Bind();
  auto* go = engine::GameObject::Create("drawn", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* image = go->AddComponent<engine::Image>();
  // Lets the image build its first mesh, so the counter read below starts from a settled state.
  Step();
  cobalt::lua::PushValue(state->L(), image);
  lua_setglobal(state->L(), "image");
  state->DoString("renderer = image.canvasRenderer; image:SetVerticesDirty()");
  // Read after the image was marked dirty but before the next step. Marking alone does not
  // rebuild, and the step then has to do so exactly once.
  const int built = image->canvasRenderer()->meshUpdateCount();
  Step();
  EXPECT_EQ(image->canvasRenderer()->meshUpdateCount(), built + 1);
  // The order matters: vertex count, cull flag and material are read while the renderer still
  // holds what the image gave it. The script then replaces the mesh with a triangle and finally
  // clears everything. No step runs in between, so the image does not get to rebuild over these
  // changes.
  state->DoString(R"(
    drawn = renderer.vertexCount
    culled = renderer.cull
    renderer.cull = true
    hasMaterial = renderer:GetMaterial() ~= nil
    mesh = engine.Mesh.New()
    mesh.vertices = { { x = 0, y = 0, z = 0 }, { x = 0, y = 1, z = 0 }, { x = 1, y = 1, z = 0 } }
    mesh:SetTriangles({ 0, 1, 2 })
    renderer:SetMesh(mesh)
    afterMesh = renderer.vertexCount
    renderer:Clear()
    cleared = renderer.vertexCount == 0 and renderer:GetMaterial() == nil
  )");
  // Four corners for the image's own quad, then 3 for the triangle. Clear takes away both the
  // vertices and the material.
  EXPECT_EQ(Eval<int>("drawn"), 4);
  EXPECT_FALSE(Eval<bool>("culled"));
  EXPECT_TRUE(image->canvasRenderer()->cull());
  EXPECT_TRUE(Eval<bool>("hasMaterial"));
  EXPECT_EQ(Eval<int>("afterMesh"), 3);
  EXPECT_TRUE(Eval<bool>("cleared"));
  engine::Object::DestroyImmediate(go);
}

TEST_F(ExportTreeTest, CamerasWorkThroughTheirExports) {
  Bind();
  // The camera results below depend on this size: the middle of the screen is (400, 300) and half
  // its height is 300 pixels.
  engine::Screen::SetResolution(800, 600);
  auto* board = engine::GameObject::Create("board", nullptr, std::make_unique<engine::RectTransform>(), true);
  cobalt::lua::PushValue(state->L(), board->transform());
  lua_setglobal(state->L(), "rect");
  // The perspective results are stored before the camera is switched to orthographic, and it is
  // switched back before the rectangle tests, which need perspective again. The camera helper is
  // called with a camera, with none and with nil, because scripts use all three forms.
  state->DoString(R"(
    go = engine.GameObject.New("eye")
    go.tag = "MainCamera"
    cam = go:AddComponent(engine.Camera)
    cam.fieldOfView = 90
    go.transform.position = { x = 0, y = 0, z = -10 }
    isMain = engine.Camera.main == cam
    count = engine.Camera.allCamerasCount
    screen = cam:WorldToScreenPoint({ x = 0, y = 2.5, z = 0 })
    back = cam:ScreenToWorldPoint({ x = screen.x, y = screen.y, z = 10 })
    ray = cam:ScreenPointToRay({ x = 400, y = 300, z = 0 })
    cam.orthographic = true
    cam.orthographicSize = 3
    ortho = cam.orthographic and cam.orthographicSize == 3 and cam.pixelWidth == 800

    rect.sizeDelta = { x = 4, y = 4 }
    cam.orthographic = false
    hit, point = engine.RectTransformUtility.ScreenPointToLocalPointInRectangle(rect, { x = 400, y = 375 }, cam)
    plainHit, plainPoint = engine.RectTransformUtility.ScreenPointToLocalPointInRectangle(rect, { x = 1, y = 1 })
    nilHit, nilPoint = engine.RectTransformUtility.ScreenPointToLocalPointInRectangle(rect, { x = 1, y = 1 }, nil)
    inside = engine.RectTransformUtility.RectangleContainsScreenPoint(rect, { x = 400, y = 350 }, cam)
  )");
  EXPECT_TRUE(Eval<bool>("isMain"));
  EXPECT_EQ(Eval<int>("count"), 1);
  // At a distance of 10 with a 90 degree field of view, half the view height is 10 units over 300
  // pixels, so one unit takes 30 pixels. A height of 2.5 lands at 300 + 75 = 375. The z of a
  // screen point is the distance from the camera, hence 10, and feeding it back returns 2.5.
  EXPECT_NEAR(Eval<float>("screen.y"), 375.0f, 1e-3f);
  EXPECT_NEAR(Eval<float>("screen.z"), 10.0f, 1e-4f);
  EXPECT_NEAR(Eval<float>("back.y"), 2.5f, 1e-4f);
  EXPECT_NEAR(Eval<float>("ray.direction.z"), 1.0f, 1e-5f);
  EXPECT_TRUE(Eval<bool>("ortho"));
  EXPECT_TRUE(Eval<bool>("hit"));
  // The same 30 pixels per unit in reverse: 375 is 75 pixels above the middle, which is 2.5 units
  // on the board.
  EXPECT_NEAR(Eval<float>("point.y"), 2.5f, 1e-3f);
  // Leaving out the camera and passing nil have to act alike. The board stands at the origin, so
  // the screen point (1, 1) is also the local point.
  EXPECT_TRUE(Eval<bool>("plainHit and plainPoint.x == 1 and nilHit and nilPoint.y == 1"));
  // Pixel 350 is 50 above the middle, about 1.67 units, which lies inside the board of 4 by 4.
  EXPECT_TRUE(Eval<bool>("inside"));
  // The camera object was made by the script, so it has to be found by name here.
  engine::Object::DestroyImmediate(engine::GameObject::Find("eye"));
  engine::Object::DestroyImmediate(board);
}

}  // namespace
