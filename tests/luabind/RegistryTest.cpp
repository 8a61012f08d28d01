// The exported type registry's mechanics on small fixture types: class
// tables and inheritance, overloads, defaults, out-parameters, errors,
// enumerations, delegates, engine-object handles, extension helpers, events,
// indexers, arrays, opaque values and preloads; what class tables and value
// reads refuse.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "common/EngineFixture.h"
#include "common/LuaEval.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Vector.h"
#include "luabind/ClassBuilder.h"
#include "luabind/State.h"

namespace registry_testing {

using cobalt::lua::BinderTable;
using cobalt::lua::Defaults;
using cobalt::lua::LuaException;
using cobalt::lua::Registry;

// ---- fixture types

struct Counter {
  int value = 0;
  std::string label = "counter";
  int Add(int n) { return value += n; }
  int Get(int index) const {
    // Index 0 is the lowest digit: with value 42, Get(1) is (42 / 10) % 10 = 4. The limit of 9
    // keeps Pow10 within a 32-bit int, as 10^9 fits and 10^10 does not, and a negative index would
    // send Pow10 into a recursion that never meets its end at 0.
    if (index < 0 || index > 9) throw std::out_of_range("digit index out of range");
    return (value / Pow10(index)) % 10;
  }
  static int Pow10(int n) { return n == 0 ? 1 : 10 * Pow10(n - 1); }
};

// MakeBinders gives this type no class on purpose: it stands for a native value that Lua can hold
// and hand back but not look into.
struct Opaque {
  int secret = 0;
};

class Shape : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "Shape"; }
  // Virtual, so that the binding of &Shape::Kind answers for the dynamic type: called on a Square
  // handle it returns "square" although t.Square binds no Kind itself.
  virtual std::string Kind() const { return "shape"; }
  int sides = 0;
  cobalt::lua::Multicast<void(int)> changed;
  // Passes an object rather than a number, so a handler can destroy the very shape that the later
  // handlers in the list are about to receive.
  cobalt::lua::Multicast<void(Shape*)> touched;
  void SetSides(int n) {
    // The new count is stored before the event is raised, so a handler that reads sides sees the
    // value it was called with.
    sides = n;
    changed.Invoke(n);
  }
  void Touch() { touched.Invoke(this); }
};

class Square : public Shape {
 public:
  std::string TypeName() const override { return "Square"; }
  std::string Kind() const override { return "square"; }
};

// The gap between the values matters: 3 is a legal Mood without a name, which the tests use to
// check that unnamed numbers still pass.
enum class Mood { Calm = 1, Angry = 7 };

// This and the next two functions are bound under the one name Describe. Each returns a word for
// its own signature, so the result tells which overload ran.
std::string Describe(int) { return "int"; }
std::string DescribeText(const std::string&) { return "string"; }
std::string DescribePair(int, int) { return "pair"; }
std::string Greet(const std::string& name, const std::string& greeting, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += greeting + " " + name + ";";
  return out;
}
bool TryParse(const std::string& text, int& value) {
  try {
    size_t used = 0;
    // stoi throws before anything is assigned, so on text such as "x1" value keeps what the caller
    // passed in.
    value = std::stoi(text, &used);
    // The whole text has to be a number: "17x" sets value to 17 but still returns false, because
    // only two of its three characters were used.
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}
// The parameter is read as well as written, so the binding must pass Lua's argument in and also
// return the changed value.
void Twice(int& v) { v *= 2; }
void Fail(const std::string& why) { throw std::runtime_error(why); }
int MoodValue(Mood m) { return static_cast<int>(m); }
int Plain(int n) { return n + 1; }
Opaque MakeOpaque(int s) { return Opaque{s}; }
int ReadOpaque(const Opaque& o) { return o.secret; }
// The -1 for null differs from the 0 of a live shape with no sides set, so a test can tell a
// destroyed handle from a fresh one.
int SidesOf(Shape* s) { return s ? s->sides : -1; }
float SumVector(const engine::Vector3& v) { return v.x + v.y + v.z; }
float SumQuaternion(const engine::Quaternion& q) { return q.x + q.y + q.z + q.w; }
int SumCells(engine::Vector3Int v) { return v.x + v.y + v.z; }

// The two Tag helpers differ in receiver and in second parameter. On a Square both receivers fit,
// so the second argument decides: a number leads here, a string leads to TagShape.
std::string TagComponent(engine::Component*, int) { return "component"; }
std::string TagShape(Shape*, const std::string&) { return "shape"; }

// Native side of the t.Tools table. Its members are static, so what one test stores would still be
// there for the next; the fixture's SetUp and TearDown reset the callbacks, and SetUp also resets
// level.
struct Hub {
  static inline std::function<void(int)> stored;
  static inline cobalt::lua::Multicast<void(int)> listeners;
  static inline std::function<void(Shape*)> storedShape;
  static void Keep(std::function<void(int)> f) { stored = std::move(f); }
  static void Call(int v) {
    if (stored) stored(v);
  }
  static void KeepShape(std::function<void(Shape*)> f) { storedShape = std::move(f); }
  static void CallShape(Shape* s) {
    if (storedShape) storedShape(s);
  }
  // Takes a component but destroys its whole game object, and at once, so the caller's handles to
  // either are dead when this returns.
  static void DestroyNow(engine::Component* c) { engine::Object::DestroyImmediate(c->gameObject()); }
  static std::function<int(int)> Doubler() {
    return [](int x) { return 2 * x; };
  }
  static void Listen(std::function<void(int)> f) { listeners.Add(std::move(f)); }
  // f is converted anew for this call, and std::function has no equality between two callables, so
  // removal depends on the Lua function and self behind it matching those given to Listen.
  static bool Unlisten(std::function<void(int)> f) { return listeners.Remove(f); }
  static void Broadcast(int v) { listeners.Invoke(v); }
  static inline int level = 0;
  static int Level() { return level; }
  static void SetLevel(int v) { level = v; }
  static std::string Version() { return "1.0"; }
};

// Builds descriptions only and touches no Lua state. The full names given here are the keys by
// which Register and SetUp later find each binder, so they must match the module and name of the
// registered entries.
BinderTable MakeBinders() {
  BinderTable b;
  b.Class<Counter>("t.Counter", [](auto& c) {
    // The template keyword is required because the type of c depends on the lambda's auto
    // parameter; without it the < would be read as a comparison. The same holds for the other
    // builder calls.
    c.template Constructor<>()
        .template Constructor<[](int start) {
          auto counter = std::make_shared<Counter>();
          counter->value = start;
          return counter;
        }>()
        .template Field<&Counter::value>("value")
        .template Property<[](const Counter& k) { return k.label; },
                           [](Counter& k, const std::string& l) { k.label = l; }>("label")
        .template Method<&Counter::Add>("Add")
        .template Method<&Counter::Pow10>("Pow10")
        .template Indexer<&Counter::Get>();
  });
  b.StaticClass<Hub>("t.Tools", [](auto& c) {
    // Repeating a name adds an overload instead of replacing the earlier function. The two
    // Defaults values belong to the last two parameters of Greet, so only the name stays
    // mandatory.
    c.template Method<&Describe>("Describe")
        .template Method<&DescribeText>("Describe")
        .template Method<&DescribePair>("Describe")
        .template Method<&Greet>("Greet", Defaults(std::string("hello"), 1))
        .template Method<&TryParse>("TryParse")
        .template Method<&Twice>("Twice")
        .template Method<&Fail>("Fail")
        .template Method<&MoodValue>("MoodValue")
        .template Method<&Plain>("Plain")
        .template Method<&MakeOpaque>("MakeOpaque")
        .template Method<&ReadOpaque>("ReadOpaque")
        .template Method<&SidesOf>("SidesOf")
        .template Method<&Hub::Keep>("Keep")
        .template Method<&Hub::Call>("Call")
        .template Method<&Hub::KeepShape>("KeepShape")
        .template Method<&Hub::DestroyNow>("DestroyNow")
        .template Method<&Hub::Doubler>("Doubler")
        .template Method<&Hub::Listen>("Listen")
        .template Method<&Hub::Unlisten>("Unlisten")
        .template Method<&Hub::Broadcast>("Broadcast")
        .template Method<&SumVector>("SumVector")
        .template Method<&SumQuaternion>("SumQuaternion")
        .template Method<&SumCells>("SumCells")
        .template StaticProperty<&Hub::Level, &Hub::SetLevel>("Level")
        .template StaticGetter<&Hub::Version>("Version");
  });
  b.Class<Shape>("t.Shape", [](auto& c) {
    c.template Field<&Shape::sides>("sides")
        .template Method<&Shape::Kind>("Kind")
        .template Method<&Shape::SetSides>("SetSides")
        .template Event<&Shape::changed>("changed")
        .template Event<&Shape::touched>("touched");
  });
  // Only the member that Square adds is bound. Kind, sides and the events are reached through the
  // base t.Shape, which is named in the fixture's Register list and not here.
  b.Class<Square>("t.Square", [](auto& c) { c.template Getter<[](const Square&) { return 4; }>("corners"); });
  b.Class<engine::Component>("t.Component",
                             [](auto& c) { c.template Getter<&engine::Component::gameObject>("gameObject"); });
  b.Class<engine::GameObject>("t.GameObject", [](auto& c) {
    // Constructed objects come from the engine as plain pointers, unlike Counter's shared_ptr, so
    // a Lua handle can outlive the object it refers to.
    c.template Constructor<[](const std::string& name) { return engine::GameObject::Create(name); }>()
        .template Getter<[](const engine::GameObject& go) { return go.Name(); }>("name")
        .template SelfMethod<[](engine::GameObject& go) { return go.AddComponent<Square>(); }>("AddSquare");
  });
  b.Enum<Mood>("t.Mood", [](auto& e) { e.Value("Calm", Mood::Calm).Value("Angry", Mood::Angry); });
  b.Delegate<void(int)>("t.Action_int");
  b.Delegate<void(Shape*)>("t.Action_Shape");
  // A helper names no class: the type of its first parameter decides where it attaches, so this
  // one reaches t.Component and the classes below it.
  b.Extension<&TagComponent>("Tag");
  b.Extension<&TagShape>("Tag");
  return b;
}

// ---- fixture

class RegistryTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The Hub is cleared before the new state exists, so no callback or level left by an earlier
    // test can show up in this one.
    Hub::stored = nullptr;
    Hub::storedShape = nullptr;
    Hub::listeners.Clear();
    Hub::level = 0;
    state = std::make_unique<cobalt::lua::State>();
    binders = MakeBinders();
    // Bases stand before the classes derived from them, and Counter before Part, whose module path
    // is Counter's own table. Part and Placeholder have no binder and so register as bare
    // placeholders.
    Register({{"t", "Component", "", false},
              {"t", "Shape", "t.Component", false},
              {"t", "Square", "t.Shape", false},
              {"t", "GameObject", "", false},
              {"t", "Counter", "", false},
              {"t.Counter", "Part", "", false},  // a nested type: the class table is its module
              {"t", "Tools", "", false},
              {"t", "Mood", "", true},
              {"t", "Placeholder", "t.Shape", false}});
    Registry& r = Registry::Of(state->L());
    // The two EndModule calls below close the levels opened for "t". Register takes that number
    // from the return value instead, because its paths differ in depth.
    r.OpenModulePath(state->L(), "t");
    r.AddDelegate(state->L(), "Action_int", binders.FindDelegate("t.Action_int"), cobalt::lua::Origin::Own);
    r.AddDelegate(state->L(), "Action_Shape", binders.FindDelegate("t.Action_Shape"), cobalt::lua::Origin::Own);
    r.EndModule(state->L());
    r.EndModule(state->L());
  }
  void TearDown() override {
    // The Hub's callables can hold Lua functions and, being static, would outlive the state. They
    // are dropped first, while the state they belong to is still open.
    Hub::stored = nullptr;
    Hub::storedShape = nullptr;
    Hub::listeners.Clear();
    state.reset();
    EngineTest::TearDown();
  }

  struct Entry {
    const char* module;
    const char* name;
    // Full name of the base class, or empty for none; unlike name, it includes the module.
    const char* base;
    bool isEnum;
  };
  // Plays one entry after another into the registry: open the module path, begin the class, bind
  // its members, end the class, close the path. Extensions and Finalize wait until the whole list
  // is in, since a helper may attach to several of the classes.
  void Register(std::initializer_list<Entry> entries) {
    lua_State* L = state->L();
    Registry& r = Registry::Of(L);
    for (const Entry& e : entries) {
      const int opened = r.OpenModulePath(L, e.module);
      // For the nested entry this gives "t.Counter" + "." + "Part" = "t.Counter.Part", for which
      // MakeBinders has nothing, so binder is null.
      const std::string full = std::string(e.module) + "." + e.name;
      const auto* binder = binders.FindType(full);
      auto kind = e.isEnum ? cobalt::lua::ClassKind::Enum : cobalt::lua::ClassKind::Placeholder;
      // The binder's own kind wins where there is one; isEnum only decides for entries without a
      // binder.
      if (binder) kind = binder->kind;
      auto& cls = r.BeginClass(L, e.name, e.base, cobalt::lua::Origin::Own, kind);
      // Members have to be added between BeginClass and EndClass, while this class is the open
      // one.
      if (binder) binder->bind(r, L, cls);
      r.EndClass(L, cls);
      for (int i = 0; i < opened; ++i) r.EndModule(L);
    }
    binders.AttachExtensions(r, L);
    r.Finalize(L);
  }

  // A native object as a Lua global, pushed through a base pointer.
  void SetObject(const char* name, engine::Component* object) {
    cobalt::lua::PushValue(state->L(), object);
    lua_setglobal(state->L(), name);
  }
  template <typename T>
  T Eval(const std::string& expr) {
    return testing_support::LuaEval<T>(*state, expr);
  }
  std::string ErrorOf(const std::string& code) { return testing_support::LuaErrorOf(*state, code); }

  std::unique_ptr<cobalt::lua::State> state;
  // Declared after state, so plain member destruction would drop the binders first. TearDown
  // resets the state itself, which keeps them alive until Lua has closed.
  BinderTable binders;
};

// ---- class tables

TEST_F(RegistryTest, ClassTablesCarryConstructorsFieldsPropertiesMethodsAndStatics) {
  // The numbers run 40 from the constructor, 41 after the field is read and written, and 42 from
  // Add, which also leaves 42 in c for the indexer check below.
  state->DoString(R"(
    c = t.Counter.New(40)
    c.value = c.value + 1
    c.label = "mine"
    total = c:Add(1)
    plain = t.Counter.New()
  )");
  EXPECT_EQ(Eval<int>("total"), 42);
  EXPECT_EQ(Eval<std::string>("c.label"), "mine");
  EXPECT_EQ(Eval<int>("plain.value"), 0);
  EXPECT_EQ(Eval<int>("t.Counter.Pow10(3)"), 1000);
  EXPECT_EQ(Eval<int>("c[1]"), 4);  // the indexer
  // Index 12 is beyond the limit of 9, so this also shows an exception thrown by an indexer
  // arriving as a Lua error.
  EXPECT_NE(ErrorOf("local x = c[12]").find("digit index out of range"), std::string::npos);
  // Unknown members read as nil; writing one fails and names it.
  EXPECT_TRUE(Eval<bool>("c.nothing == nil"));
  EXPECT_NE(ErrorOf("c.nothing = 1").find("t.Counter has no writable member 'nothing'"), std::string::npos);
  // Shared values of reference classes keep their identity across calls.
  EXPECT_TRUE(Eval<bool>("c == c"));
  EXPECT_NE(Eval<std::string>("tostring(c)").find("t.Counter"), std::string::npos);
}

TEST_F(RegistryTest, DerivedClassesSeeTheirBasesMembersAndOverride) {
  auto* go = engine::GameObject::Create("holder");
  auto* sq = go->AddComponent<Square>();
  sq->sides = 4;
  SetObject("sq", sq);
  // Pushed through a base pointer, the handle still has the dynamic type's class.
  EXPECT_EQ(Eval<int>("sq.corners"), 4);
  EXPECT_EQ(Eval<int>("sq.sides"), 4);
  EXPECT_EQ(Eval<std::string>("sq:Kind()"), "square");
  // gameObject is bound on t.Component, two classes above Square, so the lookup has to follow the
  // whole chain of bases.
  EXPECT_EQ(Eval<std::string>("sq.gameObject.name"), "holder");
  // A class listed with a base but no native side links to its base's table.
  EXPECT_TRUE(Eval<bool>("t.Placeholder.Kind == t.Shape.Kind"));
  EXPECT_TRUE(Eval<bool>("t.Square.SetSides ~= nil"));
}

// Class tables refuse what would change the exported API for every later
// user; reads of class tables stay plain table reads.
TEST_F(RegistryTest, ClassTableWritesGoThroughStaticSettersAndNeverReplaceWhatIsExported) {
  state->DoString("t.Tools.Level = 3");
  // Read natively first, to prove that the assignment ran SetLevel and did not just store a 3 in
  // the class table, which the Lua read alone could not tell apart.
  EXPECT_EQ(Hub::level, 3);
  EXPECT_EQ(Eval<int>("t.Tools.Level"), 3);

  struct Refusal {
    const char* code;
    const char* error;
    const char* unchanged;  // still true afterwards
  };
  const Refusal refusals[] = {
      {"t.Tools.Version = '2.0'", "t.Tools.Version is read-only", "t.Tools.Version == '1.0'"},
      {"t.Tools.Plain = 5", "t.Tools.Plain is a method and cannot be replaced", "t.Tools.Plain(1) == 2"},
      {"t.Tools.Plain = nil", "t.Tools.Plain is a method and cannot be replaced", "t.Tools.Plain(1) == 2"},
      {"t.Counter.New = function() end", "t.Counter.New is a method and cannot be replaced",
       "t.Counter.New(4).value == 4"},
      // Inherited methods and extension helpers are the class's too.
      {"t.Square.Kind = nil", "t.Square.Kind is a method and cannot be replaced", "t.Square.Kind ~= nil"},
      {"t.Square.Tag = print", "t.Square.Tag is a method and cannot be replaced", "t.Square.Tag ~= print"},
      {"t.Mood.Calm = t.Mood.Angry", "t.Mood.Calm is an enumeration value and cannot be replaced",
       "t.Mood.Calm:ToInt() == 1"},
      {"t.Mood.IntToEnum = nil", "t.Mood.IntToEnum is a method and cannot be replaced",
       "t.Mood.IntToEnum(7) == t.Mood.Angry"},
      {"t.Counter.Part = {}", "t.Counter.Part is exported and cannot be replaced", "t.Counter.Part ~= nil"},
  };
  // Each case is checked three ways: the message names the member, it carries the script's
  // position, and the exported member still works after the refused write.
  for (const Refusal& r : refusals) {
    const std::string error = ErrorOf(r.code);
    EXPECT_NE(error.find(r.error), std::string::npos) << r.code << ": " << error;
    // rfind with start 0 can only match at the very beginning, so this tests for a prefix.
    EXPECT_EQ(error.rfind("(string):1:", 0), 0u) << "the error carries the writer's position: " << error;
    EXPECT_TRUE(Eval<bool>(r.unchanged)) << r.code;
  }
  // A getter without a setter says the same on instances.
  auto* sq = engine::GameObject::Create("ro")->AddComponent<Square>();
  SetObject("sq", sq);
  EXPECT_NE(ErrorOf("sq.corners = 5").find("t.Square.corners is read-only"), std::string::npos);
  EXPECT_NE(ErrorOf("sq.nothing = 5").find("t.Square has no writable member 'nothing'"), std::string::npos);

  // Scripts still extend class tables with names of their own.
  state->DoString(R"(
    t.Tools.cache = { 1 }
    t.Tools.cache = { 2 }
    function t.Counter.Started(n) return t.Counter.New(n) end
    t.Mood.Sleepy = 9
  )");
  EXPECT_EQ(Eval<int>("t.Tools.cache[1]"), 2);
  EXPECT_EQ(Eval<int>("t.Counter.Started(5).value"), 5);
  EXPECT_EQ(Eval<int>("t.Mood.Sleepy"), 9);
  EXPECT_EQ(Eval<int>("t.Counter.New(5):Add(1)"), 6);  // instances still find the class's methods
  // A name that a script added may be cleared again, while the same assignment to the exported
  // Plain was refused above.
  state->DoString("t.Tools.cache = nil");
  EXPECT_TRUE(Eval<bool>("t.Tools.cache == nil"));
}

// ---- calls

TEST_F(RegistryTest, OverloadsAreChosenByArgumentCountAndTypes) {
  // The last case has no overload for Mood: the enumeration box counts as an integer and so picks
  // Describe(int).
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"t.Tools.Describe(1)", "int"},
      {"t.Tools.Describe('x')", "string"},
      {"t.Tools.Describe(1, 2)", "pair"},
      {"t.Tools.Describe(t.Mood.Angry)", "int"},
  };
  for (const auto& [code, want] : cases) EXPECT_EQ(Eval<std::string>(code), want) << code;
  EXPECT_NE(ErrorOf("t.Tools.Describe({})").find("no overload of 'Describe' takes (table)"), std::string::npos);
}

TEST_F(RegistryTest, TrailingDefaultsFillWhatLuaLeavesOut) {
  // Both defaults apply here, greeting "hello" and times 1; the next line replaces the first, and
  // the one after it replaces both.
  EXPECT_EQ(Eval<std::string>("t.Tools.Greet('ann')"), "hello ann;");
  EXPECT_EQ(Eval<std::string>("t.Tools.Greet('ann', 'hi')"), "hi ann;");
  EXPECT_EQ(Eval<std::string>("t.Tools.Greet('ann', 'hi', 2)"), "hi ann;hi ann;");
}

TEST_F(RegistryTest, OutAndInOutParametersComeBackAsExtraResults) {
  // The int& of TryParse may be left out or given as nil, and its final value follows the bool as
  // a second result. Twice returns nothing itself, so its parameter becomes the only result.
  state->DoString(R"(
    ok, value = t.Tools.TryParse("17")
    bad, zero = t.Tools.TryParse("x1", nil)
    doubled = t.Tools.Twice(21)
    none = t.Tools.Twice()
  )");
  EXPECT_TRUE(Eval<bool>("ok"));
  EXPECT_EQ(Eval<int>("value"), 17);
  EXPECT_FALSE(Eval<bool>("bad"));
  // Parsing "x1" throws before value is set, so this 0 is what the binding supplied for the nil
  // argument, not something TryParse wrote.
  EXPECT_EQ(Eval<int>("zero"), 0);
  EXPECT_EQ(Eval<int>("doubled"), 42);
  EXPECT_EQ(Eval<int>("none"), 0);
}

TEST_F(RegistryTest, NativeExceptionsAndBadArgumentsBecomeLuaErrors) {
  const std::string thrown = ErrorOf("t.Tools.Fail('the disk is full')");
  EXPECT_NE(thrown.find("the disk is full"), std::string::npos) << thrown;
  EXPECT_EQ(thrown.rfind("(string):1:", 0), 0u) << "the error carries the caller's position: " << thrown;
  // A script can catch it like any Lua error.
  EXPECT_EQ(Eval<std::string>("select(2, pcall(t.Tools.Fail, 'boom')):match('boom')"), "boom");
  EXPECT_NE(ErrorOf("t.Tools.Plain('x')").find("bad argument #1 (number expected, got string)"), std::string::npos);
  // Called with a dot instead of a colon, Add receives 5 in the place of self, which is why the
  // error speaks of self and not of argument 1.
  EXPECT_NE(ErrorOf("local c = t.Counter.New() c.Add(5)").find("bad self (t.Counter expected, got number"),
            std::string::npos);
}

// Values that no native value stands for are refused, and the error says
// what was given where; what fits is taken.
TEST_F(RegistryTest, ValuesThatCannotBeRightAreRefusedNamingWhereTheyWent) {
  struct Case {
    const char* code;
    const char* error;
  };
  // The LL and ULL literals are LuaJIT's 64-bit integers. 4294967296 is 2^32, whose low 32 bits
  // are 0, and -2147483649 is one below the smallest int; cut down to 32 bits they would arrive as
  // wrong numbers without any error.
  const Case refused[] = {
      {"t.Tools.SumVector({x = 1, y = 2})", "bad argument #1 (Vector3 needs a number in field 'z', got nil)"},
      {"t.Tools.SumVector({x = 1, y = '2', z = 3})", "Vector3 needs a number in field 'y', got string"},
      {"t.Tools.SumQuaternion({x = 0, y = 0, z = 0})", "Quaternion needs a number in field 'w', got nil"},
      {"t.Tools.SumCells({x = 0/0, y = 1, z = 2})", "Vector3Int needs an integer in field 'x', got nan"},
      {"t.Tools.SumCells({x = 1, y = 1/0, z = 2})", "Vector3Int needs an integer in field 'y', got inf"},
      {"t.Tools.SumCells({x = 1, y = 2, z = 2^40})", "Vector3Int needs an integer in field 'z'"},
      {"t.Tools.Plain(0/0)", "bad argument #1 (integer expected, got nan)"},
      {"t.Tools.Plain(-1/0)", "bad argument #1 (integer expected, got -inf)"},
      {"t.Tools.Plain(4294967296LL)", "bad argument #1 (4294967296LL out of range)"},
      {"t.Tools.Plain(-2147483649LL)", "bad argument #1 (-2147483649LL out of range)"},
      {"t.Tools.Plain(18446744073709551615ULL)", "bad argument #1 (18446744073709551615ULL out of range)"},
      {"t.Mood.IntToEnum(0/0)", "integer expected, got nan"},
      // Setters name the property, not the argument slot of __newindex.
      {"local c = t.Counter.New() c.value = 0/0", "bad value for t.Counter.value (integer expected, got nan)"},
      {"local c = t.Counter.New() c.value = 4294967296LL", "bad value for t.Counter.value (4294967296LL out of range)"},
      {"local c = t.Counter.New() c.label = {}", "bad value for t.Counter.label (string expected, got table)"},
      {"t.Tools.Level = 'high'", "bad value for t.Tools.Level (number expected, got string)"},
  };
  for (const Case& c : refused) {
    const std::string error = ErrorOf(c.code);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.code << ": " << error;
    // __newindex is called with object, key and value, so an error left in raw form would blame
    // argument #3, a slot the script's author never wrote.
    EXPECT_EQ(error.find("#3"), std::string::npos) << c.code << ": " << error;
  }
  EXPECT_EQ(Hub::level, 0);

  // 2147483646 + 1 is the largest 32-bit int and still exact as a double. SumCells gives 1 + 2 - 3
  // = 0 because -3.5 is cut towards zero; rounding down would give -1. The not-a-number case
  // yields 1 since such a sum differs from itself, which shows that Vector3 takes what Vector3Int
  // refuses.
  const std::pair<const char*, double> taken[] = {
      {"t.Tools.Plain(5LL)", 6},
      {"t.Tools.Plain(-5LL)", -4},
      {"t.Tools.Plain(5ULL)", 6},
      {"t.Tools.Plain(2147483646LL)", 2147483647},
      {"t.Tools.Plain(2.9)", 3},  // a fraction is still truncated
      {"t.Counter.New(1):Add(41LL)", 42},
      {"t.Tools.SumVector({x = 1, y = 2, z = 3, extra = 'kept out'})", 6},
      {"t.Tools.SumVector({x = 0/0, y = 0, z = 0}) ~= t.Tools.SumVector({x = 0/0, y = 0, z = 0}) and 1 or 0", 1},
      {"t.Tools.SumCells({x = 1, y = 2, z = -3.5})", 0},
      {"t.Tools.SumQuaternion({x = 1, y = 2, z = 3, w = 4})", 10},
      {"t.Tools.MoodValue(3)", 3},  // enumerations take values they do not name
  };
  for (const auto& [code, want] : taken) EXPECT_EQ(Eval<double>(code), want) << code;
  EXPECT_EQ(Eval<std::string>("t.Tools.Describe(5LL)"), "int");
  state->DoString("c = t.Counter.New() c.value = 7LL");
  EXPECT_EQ(Eval<int>("c.value"), 7);
}

// ---- enumerations

TEST_F(RegistryTest, EnumerationsAreBoxesThatIntegersAlsoStandFor) {
  EXPECT_EQ(Eval<std::string>("tostring(t.Mood.Angry)"), "Angry");
  EXPECT_EQ(Eval<int>("t.Mood.Angry:ToInt()"), 7);
  EXPECT_TRUE(Eval<bool>("t.Mood.IntToEnum(7) == t.Mood.Angry"));
  // rawequal skips any __eq metamethod, so this proves that a named value comes back as the same
  // box and not merely as an equal one.
  EXPECT_TRUE(Eval<bool>("rawequal(t.Mood.IntToEnum(1), t.Mood.Calm)"));
  EXPECT_EQ(Eval<std::string>("tostring(t.Mood.IntToEnum(3))"), "3");  // unnamed values stay usable
  EXPECT_EQ(Eval<int>("t.Tools.MoodValue(t.Mood.Calm)"), 1);
  EXPECT_EQ(Eval<int>("t.Tools.MoodValue(7)"), 7);         // a number where the enumeration is expected
  EXPECT_EQ(Eval<int>("t.Tools.Plain(t.Mood.Angry)"), 8);  // a box where an integer is expected
  EXPECT_NE(ErrorOf("local m = t.Mood.Calm m.extra = 3").find("read-only"), std::string::npos);
}

// ---- delegates

TEST_F(RegistryTest, DelegateConstructorsTakeAFunctionOrAFunctionAndItsSelf) {
  state->DoString(R"(
    calls = {}
    owner = { name = "owner" }
    function f(a, b) calls[#calls + 1] = tostring(a == owner and "owner" or a) .. "," .. tostring(b) end
    plain = t.Action_int(f)
    bound = t.Action_int(f, owner)
  )");
  state->DoString("t.Tools.Keep(plain)");
  Hub::Call(3);
  state->DoString("t.Tools.Keep(bound)");
  Hub::Call(3);
  // Without a self the only argument, 3, lands in a and b stays nil; with owner bound, owner takes
  // a and the 3 moves to b.
  EXPECT_EQ(Eval<std::string>("calls[1]"), "3,nil");
  EXPECT_EQ(Eval<std::string>("calls[2]"), "owner,3");
  state->DoString("function g(self, v) seen_self, seen_v = self, v end");
  state->DoString("t.Tools.Keep(t.Action_int(g, owner))");
  Hub::Call(3);
  EXPECT_TRUE(Eval<bool>("seen_self == owner and seen_v == 3"));

  for (const char* bad : {"t.Action_int()", "t.Action_int(1)", "t.Action_int(f, 5)"}) {
    EXPECT_NE(ErrorOf(bad).find("bad argument"), std::string::npos) << bad;
  }
}

TEST_F(RegistryTest, DelegatesAreEqualByFunctionAndSelfSoMulticastRemovalWorks) {
  // Each t.Action_int(f, a) builds a new delegate, so the subtractions can only work by comparing
  // function and self. both holds a and b, onlyB loses a, and taking out the last entry leaves nil
  // instead of an empty delegate.
  state->DoString(R"(
    log = {}
    function f(self, v) log[#log + 1] = self.name .. v end
    a, b = { name = "a" }, { name = "b" }
    equal = t.Action_int(f, a) == t.Action_int(f, a)
    differ = t.Action_int(f, a) == t.Action_int(f, b)
    both = t.Action_int(f, a) + t.Action_int(f, b)
    onlyB = both - t.Action_int(f, a)
    gone = onlyB - t.Action_int(f, b)
  )");
  EXPECT_TRUE(Eval<bool>("equal"));
  EXPECT_FALSE(Eval<bool>("differ"));
  EXPECT_TRUE(Eval<bool>("gone == nil"));
  state->DoString("t.Tools.Keep(both)");
  Hub::Call(1);
  state->DoString("t.Tools.Keep(onlyB)");
  Hub::Call(2);
  // Call(1) on both gives a1 b1 in the order they were added; Call(2) on onlyB gives b2, so making
  // onlyB did not change both.
  EXPECT_EQ(Eval<std::string>("table.concat(log, ' ')"), "a1 b1 b2");

  // Native lists remove what Lua added, by the same (f, self).
  state->DoString("t.Tools.Listen(t.Action_int(f, a)) t.Tools.Listen(t.Action_int(f, b))");
  EXPECT_TRUE(Eval<bool>("t.Tools.Unlisten(t.Action_int(f, a))"));
  // The first call already removed the only match, so a second removal reports false and leaves
  // b's entry alone.
  EXPECT_FALSE(Eval<bool>("t.Tools.Unlisten(t.Action_int(f, a))"));
  state->DoString("log = {}");
  Hub::Broadcast(5);
  EXPECT_EQ(Eval<std::string>("table.concat(log, ' ')"), "b5");
}

TEST_F(RegistryTest, NativeCallbacksCrossToLuaAndLuaErrorsComeBackAsExceptions) {
  EXPECT_EQ(Eval<int>("t.Tools.Doubler()(21)"), 42);
  state->DoString("t.Tools.Keep(function(v) error('handler broke on ' .. v) end)");
  try {
    Hub::Call(9);
    // Reached only if Call returns normally; FAIL records the failure and leaves the test.
    FAIL() << "the Lua error did not come back";
  } catch (const LuaException& e) {
    EXPECT_NE(std::string(e.what()).find("handler broke on 9"), std::string::npos);
  }
  // A plain function is taken where a delegate is expected.
  state->DoString("got = 0 t.Tools.Keep(function(v) got = v end)");
  Hub::Call(4);
  EXPECT_EQ(Eval<int>("got"), 4);
}

// ---- engine objects

TEST_F(RegistryTest, EngineObjectsAreHandlesThatReadAsDestroyedOnceGone) {
  state->DoString("go = t.GameObject.New('temp') sq = go:AddSquare() again = sq.gameObject");
  EXPECT_TRUE(Eval<bool>("rawequal(go, again)"));  // one handle per live object
  EXPECT_FALSE(Eval<bool>("IsNull(go)"));
  EXPECT_EQ(Eval<std::string>("tostring(go)"), "temp (t.GameObject)");
  // The 0 shows that the handle reaches a live shape; after the object is destroyed the same call
  // gives -1.
  EXPECT_EQ(Eval<int>("t.Tools.SidesOf(sq)"), 0);

  auto* go = engine::GameObject::Find("temp");
  ASSERT_NE(go, nullptr);
  engine::Object::Destroy(go);
  // Destroy is followed by a step before the handles are checked, unlike DestroyNow, whose effect
  // is there as soon as it returns.
  Step();
  EXPECT_TRUE(Eval<bool>("IsNull(go) and IsNull(sq) and IsNull(nil)"));
  EXPECT_FALSE(Eval<bool>("go == nil"));  // the Lua idiom is IsNull(obj), not obj == nil
  EXPECT_EQ(Eval<std::string>("tostring(go)"), "null");
  EXPECT_NE(ErrorOf("local n = go.name").find("has been destroyed"), std::string::npos);
  EXPECT_EQ(Eval<int>("t.Tools.SidesOf(sq)"), -1);  // native parameters get null
}

// A callback that destroys an object at once hands the later ones nil for
// it, whether they are further entries of one delegate or further callbacks
// of a native list: a freed object is never pushed.
TEST_F(RegistryTest, AnObjectDestroyedByOneCallbackReachesTheLaterOnesAsNil) {
  auto* shape = engine::GameObject::Create("doomed")->AddComponent<Shape>();
  SetObject("shape", shape);
  state->DoString(R"(
    seen = {}
    function kill(s) seen[#seen + 1] = s:Kind() t.Tools.DestroyNow(s) end
    function look(s) seen[#seen + 1] = tostring(s == nil) end
    shape.touched:Add(kill)
    shape.touched:Add(look)
  )");
  // kill was added first, so it notes the kind and then destroys the shape; look runs afterwards
  // within the same Invoke and must get nil, which gives "shape true".
  shape->Touch();
  EXPECT_EQ(Eval<std::string>("table.concat(seen, ' ')"), "shape true");
  EXPECT_EQ(engine::GameObject::Find("doomed"), nullptr);

  auto* other = engine::GameObject::Create("doomed too")->AddComponent<Shape>();
  // Here both functions are entries of one combined delegate behind a single std::function,
  // whereas above they were two entries in a native list. kill and look are globals left by the
  // earlier chunk.
  state->DoString("seen = {} t.Tools.KeepShape(t.Action_Shape(kill) + t.Action_Shape(look))");
  Hub::CallShape(other);
  EXPECT_EQ(Eval<std::string>("table.concat(seen, ' ')"), "shape true");
  EXPECT_EQ(engine::GameObject::Find("doomed too"), nullptr);
}

// ---- extension helpers, events, arrays, opaque values

TEST_F(RegistryTest, ExtensionHelpersAttachToEveryAcceptingTypeMostDerivedFirst) {
  auto* sq = engine::GameObject::Create("ext")->AddComponent<Square>();
  SetObject("sq", sq);
  EXPECT_EQ(Eval<std::string>("sq:Tag('x')"), "shape");
  EXPECT_EQ(Eval<std::string>("sq:Tag(1)"), "component");
  EXPECT_TRUE(Eval<bool>("t.Component.Tag ~= nil and t.Square.Tag ~= nil"));
  EXPECT_TRUE(Eval<bool>("t.Counter.Tag == nil"));
}

TEST_F(RegistryTest, EventMembersAddAndRemoveDelegates) {
  auto* shape = engine::GameObject::Create("ev")->AddComponent<Shape>();
  SetObject("shape", shape);
  // SetSides(3) reaches on and logs me3, and SetSides(5) finds no handler after the removal. The
  // plain function added last gets the 6 from the native call below, hence "me3 f6" and a count of
  // 1.
  state->DoString(R"(
    seen = {}
    function on(self, n) seen[#seen + 1] = self.tag .. n end
    me = { tag = "me" }
    shape.changed = shape.changed + t.Action_int(on, me)
    shape:SetSides(3)
    shape.changed = shape.changed - t.Action_int(on, me)
    shape:SetSides(5)
    shape.changed:Add(function(n) seen[#seen + 1] = "f" .. n end)
    count = shape.changed:Count()
  )");
  shape->SetSides(6);
  EXPECT_EQ(Eval<std::string>("table.concat(seen, ' ')"), "me3 f6");
  EXPECT_EQ(Eval<int>("count"), 1);
  // Assigning nil empties the list, which the native Count confirms, including the plain function
  // that no delegate value was kept for.
  state->DoString("shape.changed = nil");
  EXPECT_EQ(shape->changed.Count(), 0);
}

TEST_F(RegistryTest, OpaqueValuesOnlyTravelBackToNativeCode) {
  state->DoString("o = t.Tools.MakeOpaque(99)");
  EXPECT_EQ(Eval<int>("t.Tools.ReadOpaque(o)"), 99);
  // Reading a member gives nil rather than an error, so a script cannot see the 99 that ReadOpaque
  // still finds in the same value.
  EXPECT_TRUE(Eval<bool>("o.secret == nil"));
  EXPECT_NE(ErrorOf("t.Tools.ReadOpaque(t.Counter.New())").find("expected"), std::string::npos);
}

TEST_F(RegistryTest, PreloadsRegisterTheirTypeOnFirstRequire) {
  lua_State* L = state->L();
  Registry& r = Registry::Of(L);
  int opened = 0;
  r.BeginPreload(L);
  // The loader captures the local counter by reference, so it must not run after this test body
  // has ended.
  r.AddPreload(L, "t.Late", [&opened](lua_State* S, Registry& reg) {
    ++opened;
    const int n = reg.OpenModulePath(S, "t");
    // Late has no binder and brings no members of its own, so finding Kind on it further down
    // proves the link to t.Shape made at load time.
    auto& cls = reg.BeginClass(S, "Late", "t.Shape", cobalt::lua::Origin::Engine, cobalt::lua::ClassKind::Placeholder);
    reg.EndClass(S, cls);
    reg.Finalize(S);
    for (int i = 0; i < n; ++i) reg.EndModule(S);
  });
  r.EndPreload(L);
  // Before the first require the type is absent both from the Lua table and from the registry;
  // AddPreload only stores the loader.
  EXPECT_TRUE(Eval<bool>("t.Late == nil"));
  EXPECT_EQ(r.ByFullName("t.Late"), nullptr);
  state->DoString("late = require('t.Late') late2 = require('t.Late')");
  // Lua's require keeps the result of the first load, so the second call returns it without
  // running the loader again.
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(Eval<bool>("late == t.Late and late2 == late"));
  EXPECT_TRUE(Eval<bool>("t.Late.Kind == t.Shape.Kind"));
}

}  // namespace registry_testing
