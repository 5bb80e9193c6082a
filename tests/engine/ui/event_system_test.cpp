#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/declare.h"
#include "engine/data/scene_loader.h"
#include "engine/input/cursor.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_test_fixture.h"

namespace uitest {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Writes every pointer event it gets as "<object>:<event>".
class UiRecorder : public MonoBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IDropHandler,
                   public IScrollHandler {
  ENGINE_OBJECT(UiRecorder, MonoBehaviour)

 public:
  void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
  void OnPointerExit(PointerEventData&) override { Note("Exit"); }
  void OnPointerDown(PointerEventData& e) override { Note("Down" + Button(e)); }
  void OnPointerUp(PointerEventData& e) override { Note("Up" + Button(e)); }
  void OnPointerClick(PointerEventData& e) override {
    Note("Click" + Button(e) + std::to_string(e.clickCount()));
  }
  void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
  void OnDrag(PointerEventData&) override { Note("Drag"); }
  void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
  void OnDrop(PointerEventData&) override { Note("Drop"); }
  void OnScroll(PointerEventData& e) override { Note("Scroll" + std::to_string(static_cast<int>(e.scrollDelta().y))); }

 private:
  static std::string Button(const PointerEventData& e) {
    return e.button() == PointerEventData::InputButton::Right ? "R" : "";
  }
  void Note(const std::string& what) { Log().push_back(gameObject()->name() + ":" + what); }
};

ENGINE_REGISTER(UiRecorder)

// Takes presses only, the way a window does for its plain parts.
class PressTaker : public MonoBehaviour, public IPointerDownHandler {
  ENGINE_OBJECT(PressTaker, MonoBehaviour)

 public:
  void OnPointerDown(PointerEventData&) override { Log().push_back(gameObject()->name() + ":Down"); }
};

ENGINE_REGISTER(PressTaker)

// Takes drags and clicks, the way a title bar does.
class DragTaker : public MonoBehaviour, public IBeginDragHandler, public IDragHandler, public IPointerClickHandler {
  ENGINE_OBJECT(DragTaker, MonoBehaviour)

 public:
  void OnBeginDrag(PointerEventData&) override { Log().push_back(gameObject()->name() + ":BeginDrag"); }
  void OnDrag(PointerEventData&) override { Log().push_back(gameObject()->name() + ":Drag"); }
  void OnPointerClick(PointerEventData& e) override {
    Log().push_back(gameObject()->name() + ":Click" + std::to_string(e.clickCount()));
  }
};

ENGINE_REGISTER(DragTaker)

namespace {

using Lines = std::vector<std::string>;

Lines Take() {
  Lines out = Log();
  Log().clear();
  return out;
}

std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
  std::vector<std::string> out;
  for (auto& h : hits) out.push_back(h.gameObject->name());
  return out;
}

// Back (400 x 400 at the centre) holds an inner panel and a label that takes no hits;
// Front (200 x 200, right of centre) comes later and so is drawn over Back; Ghost sits in
// a group that blocks no raycasts.
class HitScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    back = MakePanel("Back", ui.root(), Vector2(0, 0), Vector2(400, 400));
    inner = MakePanel("Inner", back->transform().get(), Vector2(-100, 0), Vector2(100, 100));
    label = MakePanel("Label", back->transform().get(), Vector2(-100, 100), Vector2(100, 100));
    label->set_raycastTarget(false);
    front = MakePanel("Front", ui.root(), Vector2(100, 0), Vector2(200, 200));
    ghost = MakePanel("Ghost", ui.root(), Vector2(-150, -150), Vector2(50, 50));
    ghost->gameObject()->AddComponent<CanvasGroup>()->set_blocksRaycasts(false);
  }
  std::vector<std::string> HitsAt(float x, float y) {
    PointerEventData data;
    data.set_position(UiScene::Screen(x, y));
    std::vector<RaycastResult> hits;
    ui.events->RaycastAll(data, hits);
    return Names(hits);
  }
  UiScene ui;
  Ref<Image> back, inner, label, front, ghost;
};

TEST_F(HitScene, RaycastsFindGraphicsFrontToBackBySiblingOrderAndFilters) {
  struct Case {
    const char* what;
    float x, y;
    std::vector<std::string> hits;
  };
  const std::vector<Case> cases = {
      {"child over its parent", -100, 0, {"Inner", "Back"}},
      {"later sibling over earlier", 100, 0, {"Front", "Back"}},
      {"not a raycast target", -100, 100, {"Back"}},
      {"group blocking no raycasts", -150, -150, {"Back"}},
      {"outside everything", 300, 300, {}},
      {"on the min edge", 0, -100, {"Front", "Back"}},
  };
  for (const Case& c : cases) EXPECT_EQ(HitsAt(c.x, c.y), c.hits) << c.what;

  // Raising the back panel to the last sibling puts it (and its children) in front.
  back->transform()->SetAsLastSibling();
  EXPECT_EQ(HitsAt(100, 0), (std::vector<std::string>{"Back", "Front"}));
  // An inactive or disabled graphic is not hit.
  inner->set_enabled(false);
  EXPECT_EQ(HitsAt(-100, 0), (std::vector<std::string>{"Back"}));
  back->gameObject()->SetActive(false);
  EXPECT_EQ(HitsAt(100, 0), (std::vector<std::string>{"Front"}));
}

TEST_F(HitScene, EnterExitPressReleaseAndClickGoToTheNearestHandlerUpTheChain) {
  back->gameObject()->AddComponent<UiRecorder>();
  inner->gameObject()->AddComponent<UiRecorder>();
  front->gameObject()->AddComponent<UiRecorder>();

  ui.MoveTo(-100, 0);
  EXPECT_EQ(Take(), (Lines{"Inner:Enter", "Back:Enter"}));
  ui.MoveTo(-170, 0);  // still inside Back: only Inner is left
  EXPECT_EQ(Take(), (Lines{"Inner:Exit"}));
  ui.MoveTo(100, 0);  // Front is not under Back: Back is left too
  EXPECT_EQ(Take(), (Lines{"Back:Exit", "Front:Enter"}));

  ui.Press();
  ui.Release();
  EXPECT_EQ(Take(), (Lines{"Front:Down", "Front:Up", "Front:Click1"}));

  // Pressed on Front, released just outside it over Back (short of a drag): up goes to
  // Front, and there is no click.
  ui.MoveTo(100, 95);
  ui.Press();
  ui.MoveTo(100, 103);
  ui.Release();
  EXPECT_EQ(Take(), (Lines{"Front:Down", "Front:Exit", "Back:Enter", "Front:Up"}));

  // The label takes no hits, so a press on it lands on Back.
  ui.MoveTo(-100, 100);
  Take();
  ui.Press(1);
  ui.Release(1);
  EXPECT_EQ(Take(), (Lines{"Back:DownR", "Back:UpR", "Back:ClickR1"}));

  ui.MoveTo(300, 300);
  EXPECT_EQ(Take(), (Lines{"Back:Exit"}));
}

TEST_F(HitScene, PressesOnTheSameObjectWithinAThirdOfASecondCountUp) {
  front->gameObject()->AddComponent<UiRecorder>();
  ui.MoveTo(100, 0);
  Take();
  for (int i = 0; i < 3; ++i) {
    ui.Press();
    ui.Release();
  }
  ui.world.Step(30);  // half a second
  ui.Press();
  ui.Release();
  Lines clicks;
  for (auto& l : Take())
    if (l.find("Click") != std::string::npos) clicks.push_back(l);
  EXPECT_EQ(clicks, (Lines{"Front:Click1", "Front:Click2", "Front:Click3", "Front:Click1"}));
}

TEST_F(HitScene, ADragStartsPastTheThresholdAndTakesTheClickFromAnotherPressTaker) {
  // Front takes presses; its child Bar takes drags and clicks, like a window's title bar.
  front->gameObject()->AddComponent<PressTaker>();
  auto bar = MakePanel("Bar", front->transform().get(), Vector2(0, 80), Vector2(200, 40));
  bar->gameObject()->AddComponent<DragTaker>();

  ui.MoveTo(100, 80);
  Take();
  ui.Press();
  ui.MoveTo(105, 80);  // 5 pixels: not yet a drag
  EXPECT_EQ(Take(), (Lines{"Front:Down"}));
  ui.MoveTo(112, 80);
  ui.MoveTo(120, 80);
  ui.Release();
  EXPECT_EQ(Take(), (Lines{"Bar:BeginDrag", "Bar:Drag", "Bar:Drag"}));

  // Without moving, the press and release are a click on the bar.
  ui.world.Step(30);
  ui.Press();
  ui.Release();
  EXPECT_EQ(Take(), (Lines{"Front:Down", "Bar:Click1"}));
}

TEST_F(HitScene, DragsEndWithADropBelowAndScrollGoesToTheHandlerUnderThePointer) {
  inner->gameObject()->AddComponent<UiRecorder>();
  front->gameObject()->AddComponent<UiRecorder>();
  ui.Drag(Vector2(-100, 0), Vector2(100, 0), 2);
  EXPECT_EQ(Take(), (Lines{"Inner:Enter", "Inner:Down", "Inner:Exit", "Front:Enter", "Inner:BeginDrag",
                           "Inner:Drag", "Inner:Drag", "Inner:Up", "Front:Drop", "Inner:EndDrag"}));

  InputState::AddScroll(Vector2(0, -2));
  ui.world.Step();
  EXPECT_EQ(Take(), (Lines{"Front:Scroll-2"}));
}

TEST_F(HitScene, ALockedCursorIsOverNothing) {
  front->gameObject()->AddComponent<UiRecorder>();
  ui.MoveTo(100, 0);
  EXPECT_EQ(Take(), (Lines{"Front:Enter"}));
  Cursor::set_lockState(CursorLockMode::Locked);
  ui.world.Step();
  ui.Press();
  ui.Release();
  EXPECT_EQ(Take(), (Lines{"Front:Exit"}));
  EXPECT_FALSE(ui.events->IsPointerOverGameObject());
}

TEST_F(HitScene, GroupsThatForbidInteractionStopButtonsButNotPresses) {
  Ref<Button> button = front->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick().AddListener(std::function<void()>([&] { ++clicks; }));
  ui.Click(100, 0);
  EXPECT_EQ(clicks, 1);
  Ref<CanvasGroup> group = ui.canvas->gameObject()->AddComponent<CanvasGroup>();
  group->set_interactable(false);
  ui.Click(100, 0);
  EXPECT_EQ(clicks, 1);
  // A group that ignores its parents gives the button back.
  Ref<CanvasGroup> own = front->gameObject()->AddComponent<CanvasGroup>();
  own->set_ignoreParentGroups(true);
  ui.Click(100, 0);
  EXPECT_EQ(clicks, 2);
}

// What a graphic belongs to is looked up again after a canvas is enabled, disabled or
// moved, and after the graphic itself is moved.
TEST_F(HitScene, HitsFollowGraphicsAndCanvasesAsTheyMoveAndSwitch) {
  Ref<RectTransform> nested = MakeRect("Nested", ui.root(), Vector2(0, 0), Vector2(1920, 1080));
  Ref<Canvas> inner = nested->gameObject()->AddComponent<Canvas>();
  nested->gameObject()->AddComponent<GraphicRaycaster>();
  EXPECT_EQ(HitsAt(100, 0), (std::vector<std::string>{"Front", "Back"}));
  EXPECT_EQ(front->canvas(), ui.canvas);

  front->transform()->SetParent(nested, true);
  EXPECT_EQ(front->canvas(), inner);
  EXPECT_FALSE(inner->isRootCanvas());
  EXPECT_EQ(inner->rootCanvas(), ui.canvas);
  EXPECT_EQ(HitsAt(100, 0), (std::vector<std::string>{"Front", "Back"}));

  inner->set_enabled(false);
  EXPECT_EQ(front->canvas(), ui.canvas);
  EXPECT_EQ(HitsAt(100, 0), (std::vector<std::string>{"Front", "Back"}));
  inner->set_enabled(true);
  EXPECT_EQ(front->canvas(), inner);

  // Out of the outer canvas, the nested one is a root of its own, placed over the screen
  // at the next pass.
  ui.canvas->set_enabled(false);
  EXPECT_TRUE(inner->isRootCanvas());
  EXPECT_EQ(HitsAt(100, 0), (std::vector<std::string>{"Front"}));
  ui.canvas->set_enabled(true);
  nested->SetParent(nullptr, true);
  nested->set_sizeDelta(Vector2(10, 10));
  EXPECT_TRUE(inner->isRootCanvas());
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(nested->sizeDelta(), Vector2(1920, 1080));
  // Two roots of equal order: the hits keep the order of their raycasters.
  EXPECT_EQ(HitsAt(100, 0), (std::vector<std::string>{"Back", "Front"}));
}

// The draw order a pass reads follows every change since the last pass: siblings
// reordered, graphics switched, made, deactivated and destroyed.
TEST_F(HitScene, HitsFollowDrawOrderChangesBetweenPasses) {
  EXPECT_EQ(HitsAt(100, 0), (std::vector<std::string>{"Front", "Back"}));
  back->transform()->SetAsLastSibling();
  EXPECT_EQ(HitsAt(100, 0), (std::vector<std::string>{"Back", "Front"}));
  back->set_enabled(false);
  EXPECT_EQ(HitsAt(100, 0), (std::vector<std::string>{"Front"}));
  back->set_enabled(true);
  Ref<Image> top = MakePanel("Top", ui.root(), Vector2(100, 0), Vector2(50, 50));
  EXPECT_EQ(HitsAt(100, 0), (std::vector<std::string>{"Top", "Back", "Front"}));
  top->gameObject()->SetActive(false);
  EXPECT_EQ(HitsAt(100, 0), (std::vector<std::string>{"Back", "Front"}));
  top->gameObject()->SetActive(true);
  Object::DestroyImmediate(top->gameObject());
  EXPECT_EQ(HitsAt(100, 0), (std::vector<std::string>{"Back", "Front"}));
}

// Equal hits from two canvases keep the order the raycasters were made in, however often
// they were switched since.
TEST(GraphicRaycasters, EqualHitsKeepTheOrderTheRaycastersWereMadeIn) {
  UiScene ui;
  auto canvasWithPanel = [](const std::string& name) {
    Ref<RectTransform> root = MakeRect(name, nullptr, Vector2(0, 0), Vector2(100, 100));
    root->gameObject()->AddComponent<Canvas>();
    Ref<GraphicRaycaster> r = root->gameObject()->AddComponent<GraphicRaycaster>();
    MakePanel(name + "Panel", root.get(), Vector2(0, 0), Vector2(200, 200));
    return r;
  };
  Ref<GraphicRaycaster> a = canvasWithPanel("A");
  Ref<GraphicRaycaster> b = canvasWithPanel("B");
  auto hits = [&] {
    PointerEventData data;
    data.set_position(UiScene::Screen(0, 0));
    std::vector<RaycastResult> found;
    ui.events->RaycastAll(data, found);
    return Names(found);
  };
  const std::vector<std::string> made{"APanel", "BPanel"};
  EXPECT_EQ(hits(), made);
  a->set_enabled(false);
  EXPECT_EQ(hits(), (std::vector<std::string>{"BPanel"}));
  a->set_enabled(true);
  EXPECT_EQ(hits(), made);
  a->gameObject()->SetActive(false);
  b->gameObject()->SetActive(false);
  b->gameObject()->SetActive(true);
  a->gameObject()->SetActive(true);
  EXPECT_EQ(hits(), made);
}

TEST(EventTrigger, EntriesWiredInSceneDataCallTheirListeners) {
  World world;
  Log().clear();
  Json doc = Json::parse(R"({ "objects": [
    { "name": "EventSystem", "components": [ { "type": "EventSystem" } ] },
    { "id": 1, "name": "Canvas",
      "components": [ { "type": "RectTransform" }, { "type": "Canvas" }, { "type": "GraphicRaycaster" } ],
      "children": [
        { "id": 2, "name": "Target", "components": [ { "type": "RectTransform" } ] },
        { "name": "Hot", "components": [
            { "type": "RectTransform", "fields": { "sizeDelta": [200, 200] } }, { "type": "Image" },
            { "type": "EventTrigger", "fields": { "triggers": [
                { "eventID": "PointerEnter", "callback": [ { "target": 2, "method": "set_name", "arg": "hovered" } ] },
                { "eventID": 4, "callback": [ { "target": 2, "method": "SetActive", "arg": false } ] } ] } } ] } ] } ] })");
  StagedObjects staged = SceneLoader::Load(doc, "trigger.json");
  staged.Commit(world.activeScene().handle);
  Ref<GameObject> target = GameObject::Find("Canvas/Target");
  ASSERT_TRUE(target);

  InputState::SetMousePosition(Vector2(960, 540));
  world.Step();
  EXPECT_EQ(target->name(), "hovered");
  EXPECT_TRUE(target->activeSelf());
  InputState::SetMouseButton(0, true);
  world.Step();
  InputState::SetMouseButton(0, false);
  world.Step();
  EXPECT_FALSE(target->activeSelf());

  Json bad = Json::parse(R"({ "objects": [ { "name": "X", "components": [
      { "type": "EventTrigger", "fields": { "triggers": [ { "eventID": "Hover" } ] } } ] } ] })");
  try {
    SceneLoader::Load(bad, "bad.json");
    FAIL() << "an unknown event kind loaded";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("unknown event kind 'Hover'"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace uitest
