// Classes built on their first touch: what a script sees does not depend on
// whether a class was first reached through its name or through an instance,
// nor on a derived class being touched before its base; a build that fails
// or comes back to its own class raises cleanly, also inside pcall and
// coroutines, and leaves the stacks as they were. Enumerations likewise: a
// value pushed from native code before any script touched the enumeration is
// the box scripts then read by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "common/EngineFixture.h"
#include "common/LuaEval.h"
#include "engine/GameObject.h"
#include "luabind/ClassBuilder.h"
#include "luabind/State.h"

namespace lazy_testing {

using cobalt::lua::BinderTable;
using cobalt::lua::ClassInfo;
using cobalt::lua::LuaException;
using cobalt::lua::Registry;

class Shape : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "Shape"; }
  virtual std::string Kind() const { return "shape"; }
  int sides = 0;
};

class Square : public Shape {
 public:
  std::string TypeName() const override { return "Square"; }
  std::string Kind() const override { return "square"; }
};

struct Tools {
  static inline int level = 0;
  static int Level() { return level; }
  static void SetLevel(int v) { level = v; }
  static int SidesOf(Shape* s) { return s ? s->sides : -1; }
  static int Fragile() {
    if (level < 0) throw std::runtime_error("level below zero");
    return level;
  }
};
// A static class on a static base.
struct MoreTools {
  static std::string Extra() { return "extra"; }
};

struct Loop {
  int x = 1;
};
struct Broken {
  int x = 0;
};

std::string Describe(const Shape& s) { return "a " + s.Kind(); }

BinderTable MakeBinders() {
  BinderTable b;
  b.Class<Shape>("t.Shape", [](auto& c) {
    c.template Field<&Shape::sides>("sides").template Method<&Shape::Kind>("Kind");
  });
  b.Class<Square>("t.Square", [](auto& c) { c.template Getter<[](const Square&) { return 4; }>("corners"); });
  b.StaticClass<Tools>("t.Tools", [](auto& c) {
    c.template StaticProperty<&Tools::Level, &Tools::SetLevel>("Level")
        .template Method<&Tools::SidesOf>("SidesOf")
        .template StaticGetter<&Tools::Fragile>("Fragile");
  });
  b.StaticClass<MoreTools>("t.MoreTools", [](auto& c) { c.template StaticGetter<&MoreTools::Extra>("Extra"); });
  b.Class<Loop>("t.Loop", [](auto& c) {
    c.template Constructor<[] { return std::make_shared<Loop>(); }>().template Field<&Loop::x>("x");
  });
  b.Class<Broken>("t.Broken", [](auto& c) {
    c.template Constructor<[] { return std::make_shared<Broken>(); }>().template Field<&Broken::x>("x");
  });
  b.Extension<&Describe>("Describe");
  return b;
}

class LazyBuildTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Tools::level = 0;
    builds.clear();
    state = std::make_unique<cobalt::lua::State>();
    binders = MakeBinders();
    lua_State* L = state->L();
    Registry& r = Registry::Of(L);
    r.OpenModulePath(L, "t");
    const std::pair<const char*, const char*> entries[] = {
        {"Square", "t.Shape"}, {"Shape", ""},  {"Tools", ""},          {"MoreTools", "t.Tools"},
        {"Loop", ""},          {"Broken", ""}, {"Cracked", "t.Broken"}};
    // Square before its base, as the tree may list them.
    for (const auto& [name, base] : entries) {
      const std::string full = std::string("t.") + name;
      const auto* binder = binders.FindType(full);
      auto& cls = r.BeginClass(L, name, base, cobalt::lua::Origin::Own,
                               binder ? binder->kind : cobalt::lua::ClassKind::Placeholder);
      if (binder) {
        binder->native(r, L, cls);
        cls.addMembers = [this, binder](Registry& reg, lua_State* S, ClassInfo& c) {
          ++builds[c.fullName];
          if (hooks.count(c.fullName)) hooks[c.fullName](S);
          binder->members(reg, S, c);
          binders.AttachExtensionsTo(reg, S, c);
        };
      }
      r.EndClass(L, cls);
    }
    r.EndModule(L);
    r.EndModule(L);
    r.Finalize(L);
  }
  void TearDown() override {
    state.reset();
    EngineTest::TearDown();
  }

  template <typename T>
  T Eval(const std::string& expr) {
    return testing_support::LuaEval<T>(*state, expr);
  }
  std::string ErrorOf(const std::string& code) { return testing_support::LuaErrorOf(*state, code); }
  Square* NewSquare(const char* global) {
    auto* sq = engine::GameObject::Create(global)->AddComponent<Square>();
    cobalt::lua::PushValue(state->L(), static_cast<engine::Component*>(sq));
    lua_setglobal(state->L(), global);
    return sq;
  }
  std::set<std::string> Built() {
    std::set<std::string> out;
    for (const auto& [name, n] : builds) {
      EXPECT_EQ(n, 1) << name << " had its members added more than once";
      out.insert(name);
    }
    return out;
  }

  std::unique_ptr<cobalt::lua::State> state;
  BinderTable binders;
  std::map<std::string, int> builds;
  std::map<std::string, std::function<void(lua_State*)>> hooks;
};

// Whichever way a script first reaches a class, it sees every member: read
// or written, through the class table or through an instance.
TEST_F(LazyBuildTest, AClassFirstTouchedThroughAnInstanceOrItsNameSeesItsMembers) {
  struct Case {
    const char* first;  // the first statement that touches a class
    const char* check;  // true afterwards
    std::set<std::string> built;
  };
  const Case cases[] = {
      {"k = sq:Kind()", "k == 'square' and sq.corners == 4 and sq.sides == 0", {"t.Shape", "t.Square"}},
      {"sq.sides = 5", "sq.sides == 5 and t.Tools.SidesOf(sq) == 5", {"t.Shape", "t.Square", "t.Tools"}},
      {"d = sq:Describe()", "d == 'a square'", {"t.Shape", "t.Square"}},
      {"k = t.Square.Kind", "k == t.Shape.Kind and sq:Kind() == 'square'", {"t.Shape", "t.Square"}},
      {"t.Tools.Level = 7", "t.Tools.Level == 7", {"t.Tools"}},
      {"n = t.Tools.Level", "n == 0", {"t.Tools"}},
      {"l = t.Loop.New()", "l.x == 1", {"t.Loop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    TearDown();
    SetUp();
    NewSquare("sq");
    EXPECT_TRUE(Built().empty()) << "pushing an instance builds nothing";
    state->DoString(c.first);
    EXPECT_TRUE(Eval<bool>(c.check));
    EXPECT_EQ(Built(), c.built);
  }
}

// What is refused stays refused on the first touch, with the writer's position.
TEST_F(LazyBuildTest, TheFirstTouchRefusesWhatABuiltClassRefuses) {
  const std::pair<const char*, const char*> refusals[] = {
      {"t.Square.Kind = nil", "t.Square.Kind is a method and cannot be replaced"},
      {"sq.corners = 5", "t.Square.corners is read-only"},
      {"sq.nothing = 5", "t.Square has no writable member 'nothing'"},
  };
  for (const auto& [code, error] : refusals) {
    SCOPED_TRACE(code);
    TearDown();
    SetUp();
    NewSquare("sq");
    const std::string got = ErrorOf(code);
    EXPECT_NE(got.find(error), std::string::npos) << got;
    EXPECT_EQ(got.rfind("(string):1:", 0), 0u) << got;
  }
}

// Static getters, own and inherited, read the same on the first touch and
// once built, also in loops hot enough to be compiled: fresh values, nil for
// names that are none, and a failing getter's error at the reader's line,
// with no frame of ours between the reader and the getter.
TEST_F(LazyBuildTest, StaticGettersReadTheSameOnTheFirstTouchAndOnceBuilt) {
  struct Read {
    int level;
    const char* code;
    const char* result;  // the value read, or the start of the error
  };
  const Read reads[] = {
      {5, "return t.MoreTools.Level", "5"},
      {5, "return t.MoreTools.Extra", "extra"},
      {5, "return t.Tools.Fragile", "5"},
      {5, "return tostring(t.MoreTools.Nothing) .. tostring(t.Tools[1]) .. tostring(t.Tools[true])", "nilnilnil"},
      {-1, "\nreturn t.MoreTools.Fragile", "(string):2: level below zero"},
  };
  for (const bool built : {false, true}) {
    for (const Read& r : reads) {
      SCOPED_TRACE(std::string(built ? "built: " : "first touch: ") + r.code);
      TearDown();
      SetUp();
      if (built) state->DoString("local _ = t.Tools.SidesOf, t.MoreTools.SidesOf");
      EXPECT_EQ(Built().empty(), !built);
      Tools::level = r.level;
      state->DoString(std::string("ok, got = pcall(function() ") + r.code + " end)");
      EXPECT_EQ(Eval<std::string>("tostring(got)").rfind(r.result, 0), 0u) << Eval<std::string>("tostring(got)");
    }
  }

  Tools::level = 0;
  EXPECT_EQ(Eval<int>("(function() local s = 0 for i = 1, 300 do t.MoreTools.Level = i s = s + "
                      "t.MoreTools.Level + t.Tools.Fragile end return s end)()"),
            300 * 301);
  EXPECT_NE(ErrorOf("t.MoreTools.Extra = 'x'").find("t.MoreTools.Extra is read-only"), std::string::npos);
  const std::string error = ErrorOf(
      "for i = 1, 300 do\n"
      "  if i == 250 then t.Tools.Level = -1 end\n"
      "  local x = t.MoreTools.Fragile\n"
      "end");
  EXPECT_EQ(error.rfind("(string):3: level below zero", 0), 0u) << error;
  state->DoString(R"(
    local function read() return t.Tools.Fragile end
    ok, trace = xpcall(read, debug.traceback)
  )");
  const std::string trace = Eval<std::string>("trace");
  const size_t getter = trace.find("[C]: in function '__index'\n");
  ASSERT_NE(getter, std::string::npos) << trace;
  EXPECT_EQ(trace.find("\t(string):2:", getter), trace.find('\n', getter) + 1) << trace;
}

TEST_F(LazyBuildTest, ADerivedClassTouchedBeforeItsBaseBuildsTheBaseOnceAndSharesItsMethods) {
  Square* sq = NewSquare("sq");
  // Type checks and casts need no build.
  EXPECT_EQ(Eval<int>("t.Tools.SidesOf(sq)"), 0);
  EXPECT_EQ(Built(), std::set<std::string>{"t.Tools"});
  state->DoString("sq.sides = 3");
  EXPECT_EQ(sq->sides, 3);
  EXPECT_EQ(Built(), (std::set<std::string>{"t.Shape", "t.Square", "t.Tools"}));
  EXPECT_TRUE(Eval<bool>("t.Square.Kind == t.Shape.Kind"));
  EXPECT_TRUE(Eval<bool>("t.Shape.Describe ~= nil and t.Square.Describe ~= nil"));
  EXPECT_EQ(Eval<std::string>("t.Shape.Kind(sq)"), "square");
  EXPECT_TRUE(Eval<bool>("t.Shape.corners == nil")) << "the base does not take the derived class's members";
  // The records of every class are complete once listed.
  Registry& r = Registry::Of(state->L());
  r.Classes();
  EXPECT_NE(r.ByFullName("t.Loop")->FindMember("x"), nullptr);
  EXPECT_EQ(builds["t.Loop"], 1);
  EXPECT_TRUE(Eval<bool>("t.Loop.New().x == 1"));
  EXPECT_EQ(builds["t.Loop"], 1);
}

// A failed build raises the same error on every touch, through the class and
// through instances and derived classes; the state goes on working.
TEST_F(LazyBuildTest, AFailingBuildRaisesOnEveryTouchAndLeavesTheStacksBalanced) {
  hooks["t.Broken"] = [](lua_State*) { throw std::runtime_error("no members today"); };
  lua_State* L = state->L();
  const int top = lua_gettop(L);
  state->DoString(R"(
    ok1, e1 = pcall(function() return t.Broken.New() end)
    ok2, e2 = pcall(function() return t.Broken.New end)
    ok3, e3 = pcall(function() return t.Cracked.x end)
    ok4, e4 = pcall(function() t.Broken.y = 1 end)
  )");
  EXPECT_EQ(lua_gettop(L), top);
  for (const char* n : {"1", "2", "3", "4"}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(Eval<bool>(std::string("ok") + n));
    const std::string e = Eval<std::string>(std::string("e") + n);
    EXPECT_NE(e.find("building t.Broken failed: no members today"), std::string::npos) << e;
  }
  EXPECT_EQ(builds["t.Broken"], 1) << "a failed build is not retried";
  EXPECT_NE(ErrorOf("local x = t.Broken.x").find("no members today"), std::string::npos);
  EXPECT_TRUE(Eval<bool>("t.Loop.New().x == 1")) << "other classes still build";
  EXPECT_EQ(lua_gettop(L), top);
}

// A build that reaches its own class again gets an error there; the outer
// build goes on and completes.
TEST_F(LazyBuildTest, ABuildThatTouchesItsOwnClassIsToldSoAndStillCompletes) {
  std::string inner;
  hooks["t.Loop"] = [&inner](lua_State* S) {
    const int top = lua_gettop(S);
    if (luaL_dostring(S, "return t.Loop.New") != 0) inner = lua_tostring(S, -1);
    lua_settop(S, top);
  };
  EXPECT_TRUE(Eval<bool>("t.Loop.New().x == 1"));
  EXPECT_NE(inner.find("t.Loop is used while it is being built"), std::string::npos) << inner;
  EXPECT_EQ(builds["t.Loop"], 1);

  // The same from a native build call: the class fails as a whole.
  hooks["t.Broken"] = [](lua_State* S) {
    Registry& r = Registry::Of(S);
    r.Build(S, *r.ByFullName("t.Broken"));
  };
  const std::string e = ErrorOf("local b = t.Broken.New()");
  EXPECT_NE(e.find("t.Broken is used while it is being built"), std::string::npos) << e;
}

// First touches inside coroutines, inside pcall, with yields around them:
// the coroutine's stack carries the build and the main stack is untouched.
TEST_F(LazyBuildTest, ClassesBuildInsideCoroutinesAndPcall) {
  hooks["t.Broken"] = [](lua_State*) { throw std::runtime_error("no members today"); };
  NewSquare("sq");
  lua_State* L = state->L();
  const int top = lua_gettop(L);
  state->DoString(R"(
    co = coroutine.create(function()
      coroutine.yield(sq:Kind())
      local ok, e = pcall(function() return t.Broken.New() end)
      coroutine.yield(ok, e)
      local inner = coroutine.wrap(function() coroutine.yield(t.Loop.New().x) end)
      coroutine.yield(inner())
      return t.Tools.Level
    end)
    r1 = { coroutine.resume(co) }
    r2 = { coroutine.resume(co) }
    r3 = { coroutine.resume(co) }
    r4 = { coroutine.resume(co) }
  )");
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_TRUE(Eval<bool>("r1[1] and r1[2] == 'square'"));
  EXPECT_TRUE(Eval<bool>("r2[1] and r2[2] == false"));
  EXPECT_NE(Eval<std::string>("r2[3]").find("no members today"), std::string::npos);
  EXPECT_TRUE(Eval<bool>("r3[1] and r3[2] == 1"));
  EXPECT_TRUE(Eval<bool>("r4[1] and r4[2] == 0 and coroutine.status(co) == 'dead'"));
  EXPECT_EQ(Built(), (std::set<std::string>{"t.Broken", "t.Loop", "t.Shape", "t.Square", "t.Tools"}));
}

// ---- enumerations

enum class Mood { Calm = 1, Angry = 7 };

struct Face {
  static Mood Pick(int n) { return static_cast<Mood>(n); }
  static int ValueOf(Mood m) { return static_cast<int>(m); }
};

BinderTable MakeEnumBinders() {
  BinderTable b;
  // Cross names the value Angry names already: Angry stays its canonical box.
  b.Enum<Mood>("t.Mood",
               [](auto& e) { e.Value("Calm", Mood::Calm).Value("Angry", Mood::Angry).Value("Cross", Mood::Angry); });
  b.StaticClass<Face>("t.Face", [](auto& c) {
    c.template Method<&Face::Pick>("Pick").template Method<&Face::ValueOf>("ValueOf");
  });
  return b;
}

// Registered the way the binder registers them: an enumeration records its
// values at once, a class ties its type and leaves its members.
class LazyEnumTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    state = std::make_unique<cobalt::lua::State>();
    binders = MakeEnumBinders();
    lua_State* L = state->L();
    Registry& r = Registry::Of(L);
    r.OpenModulePath(L, "t");
    for (const char* name : {"Mood", "Face"}) {
      const auto* binder = binders.FindType(std::string("t.") + name);
      auto& cls = r.BeginClass(L, name, "", cobalt::lua::Origin::Own, binder->kind);
      if (binder->kind == cobalt::lua::ClassKind::Enum) {
        binder->bind(r, L, cls);
      } else {
        binder->native(r, L, cls);
        cls.addMembers = binder->members;
      }
      r.EndClass(L, cls);
    }
    r.EndModule(L);
    r.EndModule(L);
    r.Finalize(L);
    mood = r.ByFullName("t.Mood");
  }
  void TearDown() override {
    state.reset();
    EngineTest::TearDown();
  }
  template <typename T>
  T Eval(const std::string& expr) {
    state->DoString("__result = " + expr);
    return state->GetGlobal<T>("__result");
  }
  void SetMood(const char* global, Mood m) {
    cobalt::lua::PushValue(state->L(), m);
    lua_setglobal(state->L(), global);
  }
  // The names the enumeration's table reads, whatever its table holds itself.
  std::set<std::string> ExportedNames() {
    state->DoString(R"(
      __names = {}
      for k in pairs(getmetatable(t.Mood).__index) do __names[#__names + 1] = k end
      table.sort(__names)
      __names = table.concat(__names, ",")
    )");
    std::set<std::string> out;
    const std::string all = state->GetGlobal<std::string>("__names");
    for (size_t start = 0; start <= all.size();) {
      const size_t comma = std::min(all.find(',', start), all.size());
      if (comma > start) out.insert(all.substr(start, comma - start));
      start = comma + 1;
    }
    return out;
  }

  std::unique_ptr<cobalt::lua::State> state;
  BinderTable binders;
  ClassInfo* mood = nullptr;
};

// Whatever touches the enumeration first, scripts then see the same values,
// boxes, names and refusals as if it had been complete from the start.
TEST_F(LazyEnumTest, WhateverTouchesAnEnumerationFirstItReadsTheSame) {
  const char* firsts[] = {
      "local x = t.Mood.Calm",
      "t.Mood.Mine = 3",
      "local x = t.Mood.IntToEnum(7)",
      "local x = t.Face.Pick(7)",
      "local ok = pcall(function() t.Mood.Calm = 2 end)",
      "local co = coroutine.wrap(function() coroutine.yield(t.Face.Pick(1)) end) local x = co()",
  };
  for (const char* first : firsts) {
    SCOPED_TRACE(first);
    TearDown();
    SetUp();
    EXPECT_FALSE(mood->built);
    EXPECT_EQ(mood->enumValues.size(), 3u) << "the values are known before any touch";
    state->DoString(first);
    EXPECT_TRUE(mood->built);
    EXPECT_TRUE(Eval<bool>("t.Mood.Calm:ToInt() == 1 and tostring(t.Mood.Angry) == 'Angry'"));
    EXPECT_TRUE(Eval<bool>("tostring(t.Mood.Cross) == 'Angry' and t.Mood.Cross == t.Mood.Angry"));
    EXPECT_TRUE(Eval<bool>("rawequal(t.Mood.IntToEnum(7), t.Mood.Angry) and rawequal(t.Face.Pick(1), t.Mood.Calm)"));
    EXPECT_EQ(Eval<std::string>("tostring(t.Face.Pick(3))"), "3");
    EXPECT_EQ(Eval<int>("t.Face.ValueOf(t.Mood.Cross)"), 7);
    EXPECT_EQ(ExportedNames(), (std::set<std::string>{"Angry", "Calm", "Cross", "IntToEnum"}));
    EXPECT_THROW(state->DoString("t.Mood.Angry = 1"), LuaException);
    EXPECT_THROW(state->DoString("t.Mood.Calm.extra = 1"), LuaException);
  }
}

// A value native code pushes before any touch is the box the name reads, and
// stays so; the enumeration's table itself holds only the script's names.
TEST_F(LazyEnumTest, AValuePushedBeforeTheFirstTouchIsTheBoxScriptsReadByName) {
  SetMood("early", Mood::Angry);
  SetMood("calm", Mood::Calm);
  EXPECT_TRUE(mood->built) << "pushing a value builds its enumeration";
  EXPECT_TRUE(Eval<bool>("rawequal(early, t.Mood.Angry) and rawequal(calm, t.Mood.Calm)"));
  EXPECT_FALSE(Eval<bool>("rawequal(early, t.Mood.Cross)")) << "a second name has a box of its own";
  EXPECT_TRUE(Eval<bool>("early == t.Mood.Cross"));
  state->DoString(R"(
    t.Mood.Mine = 3
    __own = {}
    for k, v in pairs(t.Mood) do __own[#__own + 1] = k .. "=" .. tostring(v) end
    __own = table.concat(__own, ",")
  )");
  EXPECT_EQ(state->GetGlobal<std::string>("__own"), "Mine=3");
  SetMood("late", Mood::Angry);
  EXPECT_TRUE(Eval<bool>("rawequal(late, early)"));
}

// The first push inside a coroutine, from a native call under pcall between
// yields: the build runs on the coroutine's stack and leaves both stacks as
// they were.
TEST_F(LazyEnumTest, TheFirstPushInsideACoroutineBuildsOnItsStack) {
  lua_State* L = state->L();
  const int top = lua_gettop(L);
  state->DoString(R"(
    co = coroutine.create(function()
      coroutine.yield(rawget(t, "Mood") ~= nil)
      local ok, m = pcall(t.Face.Pick, 7)
      coroutine.yield(ok, m)
      return rawequal(m, t.Mood.Angry)
    end)
    r1 = { coroutine.resume(co) }
    r2 = { coroutine.resume(co) }
    r3 = { coroutine.resume(co) }
  )");
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_TRUE(Eval<bool>("r1[1] and r1[2]"));
  EXPECT_TRUE(Eval<bool>("r2[1] and r2[2] and tostring(r2[3]) == 'Angry'"));
  EXPECT_TRUE(Eval<bool>("r3[1] and r3[2] and coroutine.status(co) == 'dead'"));
  EXPECT_TRUE(Eval<bool>("rawequal(r2[3], t.Mood.Angry)"));
}

}  // namespace lazy_testing
