#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "UiTestUtil.h"

namespace {

using engine::Button;
using engine::EventSystem;
using engine::Image;
using engine::PointerEventData;
using engine::RectTransform;
using engine::Vector2;

// Records the pointer events it gets, by object name.
class Recorder : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(PointerEventData&) override { log->push_back(gameObject()->Name() + ":down"); }
  void OnPointerUp(PointerEventData&) override { log->push_back(gameObject()->Name() + ":up"); }
  void OnPointerClick(PointerEventData& e) override {
    log->push_back(gameObject()->Name() + ":click" + std::to_string(e.clickCount));
  }
};

// Destroys its object at once when it gets the named event.
class Destroyer : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  std::string on;
  void OnPointerDown(PointerEventData&) override { Kill("down"); }
  void OnPointerUp(PointerEventData&) override { Kill("up"); }

 private:
  void Kill(const char* what) {
    if (on == what) engine::Object::DestroyImmediate(gameObject());
  }
};

// Runs `onResize` when its rectangle changes size.
class SizeWatcher : public engine::Behaviour, public engine::IRectTransformDimensionsListener {
 public:
  std::function<void()> onResize;
  void OnRectTransformDimensionsChange() override {
    if (onResize) onResize();
  }
};

class Thrower : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData&) override { throw std::runtime_error("boom"); }
};

// An 800 x 600 screen, one overlay canvas at scale 1: canvas units are pixels,
// the screen's centre (400, 300) is the canvas's (0, 0).
class EventSystemTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetResolution(800, 600);
    m_canvas = ui_test::NewCanvas("Canvas");
    m_events = ui_test::NewEventSystem();
    Step();
  }

  // An image of the size at the position (canvas units) under parent.
  Image* NewImage(const std::string& name, const Vector2& size, const Vector2& position,
                  engine::Transform* parent = nullptr) {
    RectTransform* rt = ui_test::NewRect(name, parent ? parent : m_canvas.rect, size, position);
    return rt->gameObject()->AddComponent<Image>();
  }

  // What a cast at the screen point hits, as "name@depth", nearest first.
  std::vector<std::string> HitsAt(const Vector2& position) {
    PointerEventData data(m_events);
    data.position = position;
    std::vector<engine::RaycastResult> results;
    m_events->RaycastAll(data, results);
    std::vector<std::string> out;
    for (const auto& r : results) out.push_back(r.gameObject->Name() + "@" + std::to_string(r.depth));
    return out;
  }

  Button* NewButton(const std::string& name, const Vector2& size, const Vector2& position,
                    engine::Transform* parent = nullptr) {
    Image* image = NewImage(name, size, position, parent);
    auto* button = image->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(image);
    button->onClick().AddListener([this, name] { m_clicks.push_back(name); });
    return button;
  }

  void Click(const Vector2& screen) {
    EventSystem::InjectClick(screen);
    Step();
  }

  ui_test::CanvasParts m_canvas{};
  EventSystem* m_events = nullptr;
  std::vector<std::string> m_clicks;
};

TEST_F(EventSystemTest, TheTopMostTargetTakesTheClick) {
  NewButton("Back", Vector2(400, 400), Vector2::Zero());
  NewButton("Front", Vector2(100, 100), Vector2::Zero());  // later sibling: drawn on top
  Click(Vector2(400, 300));
  EXPECT_EQ(m_clicks, (std::vector<std::string>{"Front"}));
  m_clicks.clear();
  Click(Vector2(400 + 150, 300));  // outside Front, inside Back
  EXPECT_EQ(m_clicks, (std::vector<std::string>{"Back"}));
  m_clicks.clear();
  Click(Vector2(10, 10));  // nothing there
  EXPECT_TRUE(m_clicks.empty());

  std::vector<engine::RaycastResult> hits;
  PointerEventData data;
  data.position = Vector2(400, 300);
  m_events->RaycastAll(data, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->Name(), "Front");
  EXPECT_EQ(hits[1].gameObject->Name(), "Back");
}

TEST_F(EventSystemTest, AGraphicThatIsNoRaycastTargetLetsClicksThrough) {
  NewButton("Button", Vector2(100, 100), Vector2::Zero());
  Image* overlay = NewImage("Overlay", Vector2(800, 600), Vector2::Zero());
  overlay->SetRaycastTarget(false);
  Click(Vector2(400, 300));
  EXPECT_EQ(m_clicks, (std::vector<std::string>{"Button"}));

  // As a raycast target the same overlay blocks it, handler or not.
  m_clicks.clear();
  overlay->SetRaycastTarget(true);
  Click(Vector2(400, 300));
  EXPECT_TRUE(m_clicks.empty());
}

TEST_F(EventSystemTest, AMaskBehindAPopupTakesOnlyWhatItsButtonsDoNot) {
  RectTransform* popup = ui_test::NewRect("Popup", m_canvas.rect, Vector2(800, 600), Vector2::Zero());
  NewButton("Mask", Vector2(800, 600), Vector2::Zero(), popup);
  NewButton("Red", Vector2(100, 50), Vector2(-100, 0), popup);
  NewButton("Yellow", Vector2(100, 50), Vector2(100, 0), popup);
  Click(Vector2(300, 300));
  Click(Vector2(500, 300));
  Click(Vector2(400, 500));
  EXPECT_EQ(m_clicks, (std::vector<std::string>{"Red", "Yellow", "Mask"}));
}

// A graphic is hit through the raycaster of its nearest enabled canvas (one
// on its own object counts, also when added after the graphic), whatever
// canvases are enabled at the moment of the cast.
TEST_F(EventSystemTest, EachGraphicIsHitThroughItsNearestEnabledCanvas) {
  Image* inner = NewImage("Inner", Vector2(200, 200), Vector2(0, 0));
  auto* innerCanvas = inner->gameObject()->AddComponent<engine::Canvas>();
  auto* innerRaycaster = inner->gameObject()->AddComponent<engine::GraphicRaycaster>();
  Image* deep = NewImage("Deep", Vector2(100, 100), Vector2(0, 0), inner->transform());
  Image* outer = NewImage("Outer", Vector2(400, 400), Vector2(0, 0));
  Step();
  PointerEventData data(m_events);
  data.position = Vector2(400, 300);
  std::vector<engine::RaycastResult> results;
  auto moduleOf = [&results](const Image* image) -> const engine::GraphicRaycaster* {
    for (const auto& r : results) {
      if (r.gameObject == image->gameObject()) return r.module.Get();
    }
    return nullptr;
  };
  struct Case {
    const char* what;
    bool innerCanvasOn;
    const engine::GraphicRaycaster* innerModule;
  };
  const Case cases[] = {
      {"nested canvas on", true, innerRaycaster},
      {"nested canvas off", false, m_canvas.raycaster},
      {"nested canvas on again", true, innerRaycaster},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    innerCanvas->SetEnabled(c.innerCanvasOn);
    m_events->RaycastAll(data, results);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(moduleOf(inner), c.innerModule);
    EXPECT_EQ(moduleOf(deep), c.innerModule);
    EXPECT_EQ(moduleOf(outer), m_canvas.raycaster);
    for (const Image* image : {inner, deep, outer}) EXPECT_EQ(moduleOf(image)->canvas(), image->canvas());
  }
}

// What a cast keeps of a graphic's placement between casts follows every
// change in between: moves, turns and scales of the object above, a new
// parent, its own size and pivot, the parent's rectangle, switching the
// graphic or an object above off and on. Each step casts at a point the
// last step hit and one it did not.
TEST_F(EventSystemTest, HitsFollowEveryChangeBetweenCasts) {
  RectTransform* parent = ui_test::NewRect("Parent", m_canvas.rect, Vector2(300, 300), Vector2::Zero());
  RectTransform* other = ui_test::NewRect("Other", m_canvas.rect, Vector2(100, 100), Vector2(-250, -200));
  Image* image = NewImage("Target", Vector2(100, 100), Vector2(100, 0), parent);
  RectTransform* rt = image->rectTransform();
  Step();
  std::vector<engine::RaycastResult> results;
  auto hits = [&](const Vector2& point) {
    PointerEventData data(m_events);
    data.position = point;
    m_events->RaycastAll(data, results);
    for (const auto& r : results) {
      if (r.gameObject == image->gameObject()) return true;
    }
    return false;
  };
  struct Probe {
    Vector2 point;
    bool hit;
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<Probe> probes;
  };
  const std::vector<Case> cases = {
      {"as built", [] {}, {{{500, 300}, true}, {{400, 300}, false}}},
      {"parent moved", [&] { parent->SetAnchoredPosition(Vector2(200, 0)); }, {{{700, 300}, true}, {{500, 300}, false}}},
      {"parent turned", [&] { parent->SetLocalRotation(engine::Quaternion::Euler(0, 0, 90)); },
       {{{600, 400}, true}, {{700, 300}, false}}},
      {"parent scaled", [&] { parent->SetLocalScale(engine::Vector3(2, 2, 1)); },
       {{{600, 590}, true}, {{600, 380}, false}}},
      {"parent turned away", [&] { parent->SetLocalRotation(engine::Quaternion::Euler(0, 180, 0)); },
       {{{400, 300}, false}, {{600, 590}, false}}},
      {"reversed graphics taken", [&] { m_canvas.raycaster->SetIgnoreReversedGraphics(false); },
       {{{400, 300}, true}, {{600, 590}, false}}},
      {"parent turned back",
       [&] {
         m_canvas.raycaster->SetIgnoreReversedGraphics(true);
         parent->SetLocalRotation(engine::Quaternion::Identity());
         parent->SetLocalScale(engine::Vector3(1, 1, 1));
       },
       {{{700, 300}, true}, {{400, 300}, false}}},
      {"new parent", [&] { rt->SetParent(other, false); }, {{{250, 100}, true}, {{700, 300}, false}}},
      {"own size", [&] { rt->SetSizeDelta(Vector2(300, 100)); }, {{{120, 100}, true}, {{90, 100}, false}}},
      {"own pivot", [&] { rt->SetPivot(Vector2(0, 0)); }, {{{500, 150}, true}, {{120, 100}, false}}},
      {"graphic off", [&] { image->SetEnabled(false); }, {{{500, 150}, false}}},
      {"graphic on", [&] { image->SetEnabled(true); }, {{{500, 150}, true}}},
      {"parent inactive", [&] { other->gameObject()->SetActive(false); }, {{{500, 150}, false}}},
      {"parent active", [&] { other->gameObject()->SetActive(true); }, {{{500, 150}, true}}},
      {"parent's rectangle", [&] { other->SetPivot(Vector2(0, 0)); }, {{{580, 240}, true}, {{260, 110}, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    for (const Probe& p : c.probes) EXPECT_EQ(hits(p.point), p.hit) << p.point.x << ", " << p.point.y;
  }
}

TEST_F(EventSystemTest, AHigherSortingOrderWinsOverHierarchyOrder) {
  auto top = ui_test::NewCanvas("Top", 5);
  top.rect->SetAsFirstSibling();
  NewButton("OnTop", Vector2(100, 100), Vector2::Zero(), top.rect);
  NewButton("Below", Vector2(100, 100), Vector2::Zero());
  Step();
  Click(Vector2(400, 300));
  EXPECT_EQ(m_clicks, (std::vector<std::string>{"OnTop"}));

  // Without a raycaster a canvas takes no pointer events.
  m_clicks.clear();
  top.raycaster->SetEnabled(false);
  Click(Vector2(400, 300));
  EXPECT_EQ(m_clicks, (std::vector<std::string>{"Below"}));
}

TEST_F(EventSystemTest, PressReleaseAndClickGoToTheHandlerAtOrAboveTheHit) {
  std::vector<std::string> log;
  RectTransform* parent = ui_test::NewRect("Parent", m_canvas.rect, Vector2(200, 200), Vector2::Zero());
  parent->gameObject()->AddComponent<Recorder>()->log = &log;
  NewImage("Child", Vector2(100, 100), Vector2::Zero(), parent);  // the hit, with no handler of its own
  Click(Vector2(400, 300));
  EXPECT_EQ(log, (std::vector<std::string>{"Parent:down", "Parent:up", "Parent:click1"}));

  // Released elsewhere: the press target still gets the release, nobody the click.
  log.clear();
  EventSystem::InjectPointerDown(Vector2(400, 300));
  Step();
  EventSystem::InjectPointerUp(Vector2(10, 10));
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Parent:down", "Parent:up"}));

  // A second click soon after the first counts as a double click.
  Step(30);
  log.clear();
  Click(Vector2(400, 300));
  Click(Vector2(400, 300));
  EXPECT_EQ(log.back(), "Parent:click2");
}

TEST_F(EventSystemTest, NonInteractableOrInactiveButtonsIgnoreClicks) {
  Button* button = NewButton("Button", Vector2(100, 100), Vector2::Zero());
  button->SetInteractable(false);
  Click(Vector2(400, 300));
  EXPECT_TRUE(m_clicks.empty());
  button->SetInteractable(true);
  button->SetEnabled(false);
  Click(Vector2(400, 300));
  EXPECT_TRUE(m_clicks.empty());
  button->SetEnabled(true);
  button->gameObject()->SetActive(false);
  Click(Vector2(400, 300));
  EXPECT_TRUE(m_clicks.empty());
  button->gameObject()->SetActive(true);
  Click(Vector2(400, 300));
  EXPECT_EQ(m_clicks, (std::vector<std::string>{"Button"}));
}

TEST_F(EventSystemTest, AListenerThatThrowsIsLoggedAndTheNextEventsStillRun) {
  Image* image = NewImage("Bad", Vector2(100, 100), Vector2::Zero());
  image->gameObject()->AddComponent<Thrower>();
  NewButton("Good", Vector2(100, 100), Vector2(300, 0));
  EventSystem::InjectClick(Vector2(400, 300));
  EventSystem::InjectClick(Vector2(700, 300));
  Step();
  EXPECT_TRUE(m_log.Contains("boom"));
  EXPECT_EQ(m_clicks, (std::vector<std::string>{"Good"}));
}

TEST_F(EventSystemTest, EventsNobodyHandlesInTimeAreDropped) {
  NewButton("Button", Vector2(100, 100), Vector2::Zero());
  m_events->SetEnabled(false);
  EXPECT_EQ(EventSystem::current(), nullptr);
  EventSystem::InjectClick(Vector2(400, 300));
  Step(3);
  m_events->SetEnabled(true);
  Step();
  EXPECT_TRUE(m_clicks.empty());
}

TEST_F(EventSystemTest, ClicksLandWhereTheScaledCanvasShowsTheButton) {
  engine::Screen::SetResolution(1080, 1920);
  m_canvas.scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  m_canvas.scaler->SetReferenceResolution(Vector2(540, 960));  // scale 2
  NewButton("Button", Vector2(100, 50), Vector2(100, 200));
  Step();
  // Canvas (100, 200) is screen (540 + 200, 960 + 400); the button spans 200 x 100 pixels.
  Click(Vector2(540 + 200 + 95, 960 + 400 + 45));
  Click(Vector2(540 + 200 + 105, 960 + 400));
  EXPECT_EQ(m_clicks, (std::vector<std::string>{"Button"}));
}

// Group alphas multiply down to a group that ignores its parents; a group at
// alpha 0 still takes clicks until it stops blocking raycasts.
TEST_F(EventSystemTest, GroupAlphaMultipliesAndDoesNotStopHits) {
  Button* button = NewButton("Faded", Vector2(100, 100), Vector2::Zero());
  auto* outer = m_canvas.rect->gameObject()->AddComponent<engine::CanvasGroup>();
  auto* own = button->gameObject()->AddComponent<engine::CanvasGroup>();
  outer->alpha = 0.5f;
  own->alpha = 0.5f;
  EXPECT_FLOAT_EQ(engine::CanvasGroup::InheritedAlpha(button->gameObject()), 0.25f);
  own->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(engine::CanvasGroup::InheritedAlpha(button->gameObject()), 0.5f);
  own->SetEnabled(false);
  EXPECT_FLOAT_EQ(engine::CanvasGroup::InheritedAlpha(button->gameObject()), 0.5f);
  EXPECT_FLOAT_EQ(engine::CanvasGroup::InheritedAlpha(nullptr), 1.0f);

  outer->alpha = 0.0f;
  Click(Vector2(400, 300));
  EXPECT_EQ(m_clicks, std::vector<std::string>{"Faded"});
  outer->blocksRaycasts = false;
  Click(Vector2(400, 300));
  EXPECT_EQ(m_clicks, std::vector<std::string>{"Faded"});
}

// A selectable lights up while the pointer hovers over it and it takes
// input; the selected button clicks on Return, unless it stopped taking input.
TEST_F(EventSystemTest, SelectablesHoverAndTheSelectedButtonSubmits) {
  Button* button = NewButton("Ok", Vector2(100, 100), Vector2::Zero());
  EventSystem::InjectPointerMove(Vector2(400, 300));
  Step();
  EXPECT_TRUE(button->IsHighlighted());
  button->SetInteractable(false);
  EXPECT_FALSE(button->IsHighlighted());
  button->SetInteractable(true);
  EventSystem::InjectPointerMove(Vector2(700, 300));
  Step();
  EXPECT_FALSE(button->IsHighlighted());

  Click(Vector2(400, 300));
  ASSERT_EQ(m_events->currentSelectedGameObject(), button->gameObject());
  EXPECT_TRUE(button->HasSelection());
  engine::Input::InjectKeyPress(engine::KeyCode::Return);
  Step();
  EXPECT_EQ(m_clicks, (std::vector<std::string>{"Ok", "Ok"}));
  button->SetInteractable(false);
  engine::Input::InjectKeyPress(engine::KeyCode::Return);
  Step();
  EXPECT_EQ(m_clicks.size(), 2u);
}

// A press or release handler that destroys what was hit at once: the event
// system reads the hit again through its handle and goes on without it.
TEST_F(EventSystemTest, AHandlerThatDestroysTheHitAtOnceEndsItsPressQuietly) {
  for (const char* on : {"down", "up"}) {
    SCOPED_TRACE(on);
    std::vector<std::string> log;
    Image* image = NewImage("Doomed", Vector2(100, 100), Vector2::Zero());
    image->gameObject()->AddComponent<Recorder>()->log = &log;
    image->gameObject()->AddComponent<Destroyer>()->on = on;
    const engine::Ref<engine::GameObject> doomed(image->gameObject());
    Click(Vector2(400, 300));
    EXPECT_EQ(doomed.Get(), nullptr);
    EXPECT_EQ(log.back(), std::string("Doomed:") + on) << "nothing after it";
    Button* next = NewButton("Next", Vector2(100, 100), Vector2::Zero());
    Click(Vector2(400, 300));
    EXPECT_EQ(m_clicks, std::vector<std::string>{"Next"}) << "the next press is whole";
    m_clicks.clear();
    engine::Object::DestroyImmediate(next->gameObject());
  }
}

// What a cast finds follows every change of the hierarchy between casts:
// graphics added and removed, objects reparented, reordered, switched off
// and on, marked for destruction, graphics disabled or no longer raycast
// targets. Each step lists the hits at the centre, top-most first, with
// their depths.
TEST_F(EventSystemTest, HitsAndDepthsFollowTheHierarchyBetweenCasts) {
  Image* a = NewImage("A", Vector2(400, 400), Vector2::Zero());
  RectTransform* group = ui_test::NewRect("Group", m_canvas.rect, Vector2(300, 300), Vector2::Zero());
  Image* b = NewImage("B", Vector2(200, 200), Vector2::Zero(), group);
  Image* c = NewImage("C", Vector2(200, 200), Vector2::Zero(), group);
  Image* d = NewImage("D", Vector2(100, 100), Vector2::Zero());
  RectTransform* plain = ui_test::NewRect("Plain", m_canvas.rect, Vector2(100, 100), Vector2::Zero());
  Step();
  auto cast = [&] { return HitsAt(Vector2(400, 300)); };
  Image* e = nullptr;
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> hits;
  };
  const std::vector<Case> cases = {
      {"as built", [] {}, {"D@3", "C@2", "B@1", "A@0"}},
      {"graphic added in the group", [&] { e = NewImage("E", Vector2(50, 50), Vector2::Zero(), group); },
       {"D@4", "E@3", "C@2", "B@1", "A@0"}},
      {"sibling moved first", [&] { d->transform()->SetAsFirstSibling(); }, {"E@4", "C@3", "B@2", "A@1", "D@0"}},
      {"sibling index in the group", [&] { b->transform()->SetSiblingIndex(2); },
       {"B@4", "E@3", "C@2", "A@1", "D@0"}},
      {"reparented into the group", [&] { a->transform()->SetParent(group, true); },
       {"A@4", "B@3", "E@2", "C@1", "D@0"}},
      {"graphic disabled", [&] { c->SetEnabled(false); }, {"A@3", "B@2", "E@1", "D@0"}},
      {"no raycast target", [&] { e->SetRaycastTarget(false); }, {"A@3", "B@2", "D@0"}},
      {"raycast target again", [&] { e->SetRaycastTarget(true); }, {"A@3", "B@2", "E@1", "D@0"}},
      {"graphic enabled", [&] { c->SetEnabled(true); }, {"A@4", "B@3", "E@2", "C@1", "D@0"}},
      {"group inactive", [&] { group->gameObject()->SetActive(false); }, {"D@0"}},
      {"group active", [&] { group->gameObject()->SetActive(true); }, {"A@4", "B@3", "E@2", "C@1", "D@0"}},
      {"graphic added to a plain object", [&] { plain->gameObject()->AddComponent<Image>(); },
       {"Plain@5", "A@4", "B@3", "E@2", "C@1", "D@0"}},
      {"graphic component destroyed",
       [&] { engine::Object::DestroyImmediate(plain->gameObject()->GetComponent<Image>()); },
       {"A@4", "B@3", "E@2", "C@1", "D@0"}},
      {"object destroyed at once", [&] { engine::Object::DestroyImmediate(e->gameObject()); },
       {"A@3", "B@2", "C@1", "D@0"}},
      // Marked now, gone at the end of the frame: no longer hit from the mark on.
      {"object destroyed at frame end", [&] { engine::Object::Destroy(b->gameObject()); }, {"A@2", "C@1", "D@0"}},
      {"after the frame", [&] { Step(); }, {"A@2", "C@1", "D@0"}},
      {"graphic moved out of the group", [&] { c->transform()->SetParent(m_canvas.rect, true); },
       {"C@2", "A@1", "D@0"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.change();
    EXPECT_EQ(cast(), k.hits);
  }
}

// A rectangle brought up to date in the middle of a cast tells its size
// listeners, which may switch off a graphic the cast has not reached yet:
// that graphic is not hit.
TEST_F(EventSystemTest, AGraphicSwitchedOffDuringACastIsNotHit) {
  RectTransform* small = ui_test::NewRect("Small", m_canvas.rect, Vector2(200, 200), Vector2::Zero());
  RectTransform* large = ui_test::NewRect("Large", m_canvas.rect, Vector2(400, 400), Vector2::Zero());
  Image* fill = NewImage("Fill", Vector2::Zero(), Vector2::Zero(), small);
  fill->rectTransform()->SetAnchorMin(Vector2(0, 0));
  fill->rectTransform()->SetAnchorMax(Vector2(1, 1));
  Image* later = NewImage("Later", Vector2(100, 100), Vector2::Zero());
  auto* watcher = fill->gameObject()->AddComponent<SizeWatcher>();
  Step();
  auto cast = [&] { return HitsAt(Vector2(400, 300)); };
  ASSERT_EQ(cast(), (std::vector<std::string>{"Later@1", "Fill@0"}));
  // The new parent's size reaches the filling rectangle on its first read, in the cast.
  watcher->onResize = [&] { later->gameObject()->SetActive(false); };
  fill->transform()->SetParent(large, true);
  EXPECT_EQ(cast(), (std::vector<std::string>{"Fill@0"}));
  EXPECT_FALSE(later->gameObject()->activeSelf());
  EXPECT_EQ(fill->rectTransform()->rect().width, 400.0f);
}

}  // namespace
