// Touches as pointers in the event system, and the immediate-mode GUI pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/input/cursor.h"
#include "engine/render/camera.h"
#include "engine/render/camera_callbacks.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_test_fixture.h"

namespace uitest {

// One log shared by all recorders, so it shows the order of events across objects. It outlives
// each test, so the fixture clears it first.
std::vector<std::string>& TouchLog() {
  static std::vector<std::string> log;
  return log;
}

// Writes every pointer event as "<object>:<event><pointer id>".
class TouchRecorder : public MonoBehaviour,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
  ENGINE_OBJECT(TouchRecorder, MonoBehaviour)

 public:
  void OnPointerEnter(PointerEventData& e) override { Note("Enter", e); }
  void OnPointerExit(PointerEventData& e) override { Note("Exit", e); }
  void OnPointerDown(PointerEventData& e) override { Note("Down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("Up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("Click", e); }
  void OnBeginDrag(PointerEventData& e) override { Note("BeginDrag", e); }
  void OnDrag(PointerEventData& e) override { Note("Drag", e); }
  void OnEndDrag(PointerEventData& e) override { Note("EndDrag", e); }

 private:
  // A finger's number is its pointer id, while the mouse's left button reports -1, as in
  // "Left:Enter-1".
  void Note(const std::string& what, const PointerEventData& e) {
    TouchLog().push_back(gameObject()->name() + ":" + what + std::to_string(e.pointerId()));
  }
};
ENGINE_REGISTER(TouchRecorder)

std::vector<std::string>& PassOrder() {
  // Cameras and GUI drawers write to the same list, which is what makes their order within a frame
  // comparable.
  static std::vector<std::string> order;
  return order;
}

// Notes when its camera has rendered.
class RenderNote : public MonoBehaviour, public CameraCallbacks {
  ENGINE_OBJECT(RenderNote, MonoBehaviour)

 public:
  void OnPostRender() override { PassOrder().push_back("render"); }
};
ENGINE_REGISTER(RenderNote)

// Draws one label a frame; `fail` makes it throw instead.
class LabelDrawer : public MonoBehaviour {
  ENGINE_OBJECT(LabelDrawer, MonoBehaviour)

 public:
  bool fail = false;
  int calls = 0;
  void OnGUI() override {
    // Counted and noted before the throw, so a failing drawer still shows that it was called.
    ++calls;
    PassOrder().push_back("gui");
    if (fail) throw InvalidOperationException("drawer failed");
    // The frame number in the text tells this frame's label from one left over from an earlier
    // frame.
    GUILayout::Label(gameObject()->name() + " " + std::to_string(Time::frameCount()));
  }
};
ENGINE_REGISTER(LabelDrawer)

// Reads the GUI record at the end of the frame, and what it held during LateUpdate.
class RecordReader : public MonoBehaviour {
  ENGINE_OBJECT(RecordReader, MonoBehaviour)

 public:
  // Starts at a count the test does not expect, so a callback that never ran cannot pass for a
  // real reading.
  size_t inLateUpdate = 99, atEndOfFrame = 99;
  void LateUpdate() override { inLateUpdate = GUI::calls().size(); }
  void Start() override { StartCoroutine(Watch()); }
  // Runs for as long as the object lives and overwrites its reading at the end of each frame, so
  // the test sees the latest one.
  IEnumerator Watch() {
    while (true) {
      co_yield WaitForEndOfFrame();
      atEndOfFrame = GUI::calls().size();
    }
  }
};
ENGINE_REGISTER(RecordReader)

namespace {

// Copies and empties the log, so each expectation covers only the events since the previous call.
std::vector<std::string> TakeTouchLog() {
  std::vector<std::string> out = TouchLog();
  TouchLog().clear();
  return out;
}

class TouchPointers : public ::testing::Test {
 protected:
  void SetUp() override {
    TouchLog().clear();
    left = MakePanel("Left", ui.root(), Vector2(-400, 0), Vector2(200, 200))->gameObject()->AddComponent<TouchRecorder>();
    right = MakePanel("Right", ui.root(), Vector2(400, 0), Vector2(200, 200))->gameObject()->AddComponent<TouchRecorder>();
  }
  // Input state is global. A finger still down when a test ends, as in the locked cursor test,
  // would otherwise carry over into the next one.
  ~TouchPointers() override { InputState::Reset(); }
  // Takes canvas coordinates, so (-400, 0) becomes pixel (560, 540). It only sets the input; the
  // events come with the next world.Step().
  void Touch(int finger, float x, float y) { InputState::SetTouch(finger, UiScene::Screen(x, y)); }

  UiScene ui;
  Ref<TouchRecorder> left, right;
};

TEST_F(TouchPointers, EachFingerIsItsOwnPointerSoTwoControlsAreHeldAtOnce) {
  Touch(0, -400, 0);
  Touch(1, 400, 0);
  ui.world.Step();
  // Both fingers land in the same frame and are handled in finger order, each with its full enter
  // and down sequence.
  EXPECT_EQ(TakeTouchLog(), (std::vector<std::string>{"Left:Enter0", "Left:Down0", "Right:Enter1", "Right:Down1"}));
  EXPECT_NE(ui.events->touchPointerData(1), nullptr);

  // Both drag at once, each past the threshold; a finger that rests sends nothing.
  Touch(0, -400, 40);
  Touch(1, 380, 0);
  ui.world.Step();
  EXPECT_EQ(TakeTouchLog(), (std::vector<std::string>{"Left:BeginDrag0", "Left:Drag0", "Right:BeginDrag1", "Right:Drag1"}));
  ui.world.Step();
  EXPECT_TRUE(TakeTouchLog().empty());

  // Finger 1 lifts: up, click (it took its own drag) and end-drag; the other stays held.
  InputState::EndTouch(1);
  // Finger 0 moves in the very frame in which finger 1 lifts, so its drag is logged ahead of the
  // other's release.
  Touch(0, -400, 60);
  ui.world.Step();
  EXPECT_EQ(TakeTouchLog(), (std::vector<std::string>{"Left:Drag0", "Right:Up1", "Right:Click1", "Right:EndDrag1", "Right:Exit1"}));
  // Pointer data lasts only as long as the touch; the same call returned an object while finger 1
  // was down.
  EXPECT_EQ(ui.events->touchPointerData(1), nullptr);

  // A cancelled touch ends the same way.
  InputState::EndTouch(0, true);
  ui.world.Step();
  EXPECT_EQ(TakeTouchLog(), (std::vector<std::string>{"Left:Up0", "Left:Click0", "Left:EndDrag0", "Left:Exit0"}));
  EXPECT_EQ(UiScene::Problems(), "");
}

TEST_F(TouchPointers, ATapClicksAndTheMouseTakesOverOnceNoFingerIsDown) {
  // Finger 2 with no 0 or 1 beside it: the pointer id follows the finger's number, not the count
  // of touches.
  Touch(2, 400, 0);
  ui.world.Step();
  InputState::EndTouch(2);
  ui.world.Step();
  // A lifted finger is no longer over anything, so Exit follows the click. The mouse below stays
  // over its panel and logs no Exit.
  EXPECT_EQ(TakeTouchLog(), (std::vector<std::string>{"Right:Enter2", "Right:Down2", "Right:Up2", "Right:Click2", "Right:Exit2"}));

  ui.MoveTo(-400, 0);
  ui.Press();
  ui.Release();
  EXPECT_EQ(TakeTouchLog(), (std::vector<std::string>{"Left:Enter-1", "Left:Down-1", "Left:Up-1", "Left:Click-1"}));
}

TEST_F(TouchPointers, AFingerDragsWhileTheCursorIsLocked) {
  Cursor::set_lockState(CursorLockMode::Locked);
  Touch(0, -400, 0);
  ui.world.Step();
  Touch(0, -400, 50);
  ui.world.Step();
  // The lock is set through a static call and is not part of the fixture, so the test undoes it
  // itself.
  Cursor::set_lockState(CursorLockMode::None);
  EXPECT_EQ(TakeTouchLog(), (std::vector<std::string>{"Left:Enter0", "Left:Down0", "Left:BeginDrag0", "Left:Drag0"}));
}

TEST(GuiPass, RunsOnceAFrameAfterTheCamerasAndBeforeTheEndOfFrame) {
  World world;
  // The list is static and may still hold entries from an earlier test.
  PassOrder().clear();
  auto cam = GameObject::Create("Camera");
  cam->AddComponent<Camera>();
  cam->AddComponent<RenderNote>();
  auto a = GameObject::Create("A")->AddComponent<LabelDrawer>();
  auto failing = GameObject::Create("B")->AddComponent<LabelDrawer>();
  failing->fail = true;
  auto off = GameObject::Create("C")->AddComponent<LabelDrawer>();
  off->set_enabled(false);
  auto reader = GameObject::Create("Reader")->AddComponent<RecordReader>();
  world.Step(3);

  EXPECT_EQ(a->calls, 3);
  // Each frame gives one "render", then "gui" from A and from B. C is disabled and adds nothing.
  EXPECT_EQ(PassOrder(), (std::vector<std::string>{"render", "gui", "gui", "render", "gui", "gui", "render", "gui", "gui"}));
  EXPECT_EQ(off->calls, 0);
  EXPECT_EQ(failing->calls, 3);  // its failure is logged and the others still draw
  EXPECT_TRUE(Log::Contains(LogType::Error, "drawer failed"));
  // Only A's label from the last frame: the record does not grow over the three frames, and B
  // throws before it draws.
  ASSERT_EQ(GUI::calls().size(), 1u);
  EXPECT_EQ(GUI::calls()[0].kind, GuiCall::Kind::Label);
  EXPECT_TRUE(GUI::Recorded(GuiCall::Kind::Label, "A " + std::to_string(Time::frameCount())));
  // LateUpdate runs ahead of the GUI pass, so the reader finds one label there, from the frame
  // before.
  EXPECT_EQ(reader->inLateUpdate, 1u);  // still the last frame's record
  EXPECT_EQ(reader->atEndOfFrame, 1u);

  // Without A no label can be made: B throws before its own and C is disabled. The record
  // therefore keeps an older frame number.
  Object::Destroy(a->gameObject());
  world.Step();
  EXPECT_LT(GUI::callsFrame(), Time::frameCount());  // no control was made this frame
}

}  // namespace
}  // namespace uitest
