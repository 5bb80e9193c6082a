/*
 * Plays short input scripts through the input service and checks which components get the pointer
 * events of a scripted click. The handlers append to one list shared by all tests here, so a test
 * can compare the whole order of calls at once, but must start from an empty list. The fixture
 * builds a chain of three objects; a script is parsed, handed to the service, and run by stepping
 * the world. The last test leaves scripts out and calls the dispatch functions directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/input/input_state.h"
#include "engine/ui/event_system.h"

using namespace engine;

namespace click_test {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Takes all three pointer events and says who got them.
class Pressable : public MonoBehaviour,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler {
  ENGINE_OBJECT(Pressable, MonoBehaviour)

 public:
  std::string pressed, raw;
  Vector2 position;
  void OnPointerDown(PointerEventData&) override { Calls().push_back(name() + " down"); }
  void OnPointerUp(PointerEventData&) override { Calls().push_back(name() + " up"); }
  // Copies names and position out as values, so a test can check them once the event data is gone.
  // An absent object becomes an empty string.
  void OnPointerClick(PointerEventData& e) override {
    Calls().push_back(name() + " click");
    pressed = e.pointerPress() ? e.pointerPress()->name() : "";
    raw = e.rawPointerPress() ? e.rawPointerPress()->name() : "";
    position = e.position();
  }
};
ENGINE_DEFINE_TYPE(Pressable)

class ClickOnly : public MonoBehaviour, public IPointerClickHandler {
  ENGINE_OBJECT(ClickOnly, MonoBehaviour)

 public:
  bool fail = false;
  void OnPointerClick(PointerEventData&) override {
    // Recorded before the throw, so a failing handler still shows up in the list.
    Calls().push_back(name() + " click only");
    if (fail) throw InvalidOperationException("handler failed");
  }
};
ENGINE_DEFINE_TYPE(ClickOnly)

}  // namespace click_test

namespace {

using namespace click_test;

class ScriptedClick : public ::testing::Test {
 protected:
  void SetUp() override {
    Calls().clear();
    panel = GameObject::Create("Panel");
    button = GameObject::Create("Button");
    label = GameObject::Create("Label");
    // These two links give the path "Panel/Button/Label" that the scripts name.
    button->transform()->SetParent(panel->transform());
    label->transform()->SetParent(button->transform());
  }
  // "clicks.txt" is only the name that error messages quote. The single step runs the lines due at
  // 0; a test with later lines must step again.
  void Play(const std::string& script) {
    InputService::Current()->PlayScript(ParseInputScript(script, "clicks.txt"));
    world.Step();
  }
  // Declared before the references, so they are destroyed while the world still exists.
  World world;
  Ref<GameObject> panel, button, label;
};

TEST_F(ScriptedClick, BubblesFromTheTargetToTheFirstHandler) {
  auto handler = button->AddComponent<Pressable>();
  panel->AddComponent<Pressable>();
  // The script line names an object but no coordinates, so the event must take its position from
  // here.
  InputState::SetMousePosition(Vector2(5, 6));
  Play("0 click Panel/Button/Label");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Button down", "Button up", "Button click"}));
  EXPECT_EQ(handler->pressed, "Button");
  EXPECT_EQ(handler->raw, "Label");
  EXPECT_EQ(handler->position, Vector2(5, 6));
}

TEST_F(ScriptedClick, EachEventGoesToItsOwnFirstHandler) {
  // The label takes only clicks; down and up go on to the panel.
  label->AddComponent<ClickOnly>();
  panel->AddComponent<Pressable>();
  Play("0 click Panel/Button/Label");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Panel down", "Panel up", "Label click only"}));
}

TEST_F(ScriptedClick, SkipsDisabledHandlersAndSurvivesAThrowingOne) {
  auto off = label->AddComponent<ClickOnly>();
  off->set_enabled(false);
  auto failing = button->AddComponent<ClickOnly>();
  failing->fail = true;
  // Both components of the button take the click, in the order they were added, and the throw from
  // the first does not keep it from the second.
  button->AddComponent<Pressable>();
  Play("0 click Panel/Button/Label");
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"Button down", "Button up", "Button click only", "Button click"}));
  EXPECT_TRUE(Log::Contains(LogType::Error, "handler failed"));
}

TEST_F(ScriptedClick, AMissingOrInactiveObjectIsAnErrorAndTheRunGoesOn) {
  label->AddComponent<ClickOnly>();
  label->SetActive(false);
  Play("0 click Panel/Button/Label\n0 click Nowhere\n0.01 click Panel/Button");
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(Log::Contains(LogType::Error, "click: no active object 'Panel/Button/Label' (clicks.txt:1)"));
  EXPECT_TRUE(Log::Contains(LogType::Error, "click: no active object 'Nowhere' (clicks.txt:2)"));
  // The label can hear again, yet the third click is aimed at its parent: events climb towards the
  // root and do not go down to children.
  label->SetActive(true);
  world.Step();  // the third click: on the button, which has no handler, nor its parents
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(Log::Contains(LogType::Error, "'Panel/Button'"));
}

TEST(ExecuteEvents, ExecuteReachesEveryHandlerOfTheObjectOnly) {
  World world;
  Calls().clear();
  auto parent = GameObject::Create("Parent");
  auto child = GameObject::Create("Child");
  child->transform()->SetParent(parent->transform());
  parent->AddComponent<ClickOnly>();
  PointerEventData data;
  // False although the parent has a click handler: Execute does not climb.
  EXPECT_FALSE(ExecuteEvents::Execute<IPointerClickHandler>(*child, data));
  child->AddComponent<ClickOnly>();
  child->AddComponent<Pressable>();
  EXPECT_TRUE(ExecuteEvents::Execute<IPointerClickHandler>(*child, data));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Child click only", "Child click"}));
  EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerDownHandler>(*child), child.get());
  // The parent has only a click handler and nothing above it, so the search ends in null; the
  // child's Pressable does not count.
  EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerUpHandler>(*parent), nullptr);
}

}  // namespace
