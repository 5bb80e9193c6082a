/*
 * Covers text and interface components, from input validators and countdowns to a chat log, a
 * material rotator and a typewriter. The validators are called directly first and then through a
 * real input field, so both the rule and its effect on typing are seen. Time-driven components run
 * in worlds with a chosen frame length, so the frame on which something must happen can be worked
 * out in advance. Log records are shared by the whole process of a test, which is why tests that
 * count them call Log::Clear first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/local_clock.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scriptable_object.h"
#include "engine/input/input_state.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/text/font_asset.h"
#include "engine/text/tmp_dropdown.h"
#include "engine/text/tmp_input_field.h"
#include "engine/text/tmp_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "game/flow/counting_text_benchmark.h"
#include "game/flow/interface_text_parts.h"
#include "game/flow/text_hover_events.h"
#include "game/flow/text_mesh_parts.h"
#include "game/flow/ui_timer_events.h"

using namespace engine;
using namespace game;

namespace {

// Only records whose whole text is equal count, and they are counted since the last Log::Clear.
int CountLogs(const std::string& text) {
  int n = 0;
  for (const LogRecord& r : Log::records()) n += r.text == text ? 1 : 0;
  return n;
}

std::string Times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// By the current length L: what is appended and where the caret ends.
TEST(FormattedNumberValidator, AppendsBySeparatorTableAndStopsAtFourteen) {
  World world;
  auto v = ScriptableObject::CreateInstance<FormattedNumberValidator>();
  const std::string S1 = FormattedNumberValidator::S1, S2 = FormattedNumberValidator::S2;
  const std::string S3 = FormattedNumberValidator::S3, S4 = FormattedNumberValidator::S4;
  // The entry at index L is what a 7 adds to a text of L characters. Lengths 1, 4, 5 and 9 are not
  // met when typing from empty, because a separator goes in together with its neighbouring digit;
  // their entries show what is added if the text has such a length anyway.
  const std::vector<std::string> appended = {S1 + "7", "7", "7", "7" + S2, S2 + "7", S3 + "7", "7",
                                             "7",      "7" + S4, S4 + "7", "7", "7", "7", "7"};
  // Each caret is L plus the number of characters added. At L = 3 the digit and the two characters
  // of S2 give 3 + 1 + 2 = 6.
  const int carets[] = {2, 2, 3, 6, 7, 7, 7, 8, 10, 11, 11, 12, 13, 14};
  Log::Clear();
  for (int L = 0; L <= 16; ++L) {
    SCOPED_TRACE(L);
    // A multi-byte filler: L counts characters, not bytes.
    const std::string before = Times("\xc3\xa9", L);
    std::string text = before;
    // An impossible starting caret shows that the result depends on the text alone.
    int caret = -5;
    // The typed character is returned even at 14 or more, where nothing is appended, so the return
    // value does not tell whether the text grew.
    EXPECT_EQ(v->Validate(text, caret, U'7'), U'7');
    EXPECT_EQ(text, before + (L < 14 ? appended[L] : ""));
    EXPECT_EQ(caret, L < 14 ? carets[L] : 14);
  }
  // One record per call, full texts included: L from 0 to 16 makes 17 calls.
  EXPECT_EQ(CountLogs(FormattedNumberValidator::kLogText), 17);

  // Through a field: digits typed into an empty field lay out and stop growing at 14.
  auto field = GameObject::Create("Number")->AddComponent<TMP_InputField>();
  field->set_inputValidator(v);
  field->ActivateInputField();
  // Ten digits are taken, at lengths 0, 2, 3, 6, 7, 8, 10, 11, 12 and 13. The last six of the
  // sixteen typed find 14 characters and add nothing.
  field->ProcessTyped("1234567890123456");
  EXPECT_EQ(field->text(), S1 + "123" + S2 + "456" + S4 + "7890");
  EXPECT_EQ(TMP_InputField::CharacterCount(field->text()), 14);
  EXPECT_EQ(field->caretPosition(), 14);
}

TEST(DigitInputValidator, TakesDigitsOnlyAndKeepsTheCaretOtherwise) {
  World world;
  auto v = ScriptableObject::CreateInstance<DigitInputValidator>();
  struct Case {
    char32_t ch;
    // The slash and the colon are the characters just below 0 and just above 9, so they test both
    // ends of the range.
    bool taken;
  } cases[] = {{U'0', true}, {U'9', true}, {U'a', false}, {U'/', false}, {U':', false}, {U' ', false},
               {U'\u0663', false}};  // an Arabic-Indic three is no 0-9 digit
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ch));
    std::string text = "12";
    int caret = 1;
    EXPECT_EQ(v->Validate(text, caret, c.ch), c.taken ? c.ch : 0);
    // An accepted digit goes to the end of the text and the caret moves on by one: 9 turns "12"
    // with caret 1 into "129" with caret 2.
    EXPECT_EQ(text, c.taken ? "12" + std::string(1, static_cast<char>(c.ch)) : "12");
    EXPECT_EQ(caret, c.taken ? 2 : 1);
  }
  auto field = GameObject::Create("Digits")->AddComponent<TMP_InputField>();
  field->set_inputValidator(v);
  field->ActivateInputField();
  // The literal is split because a hex escape takes in all hex digits that follow; joined up, the
  // 0 would become part of \xa9.
  field->ProcessTyped("4x2\xc3\xa9" "0");
  EXPECT_EQ(field->text(), "420");
}

// Frames of 0.1 s: elapsed crosses 7.5 on frame 75 at the earliest (float sums may
// take one more).
TEST(UiTimerEvents, RaisesElapsedOnceWhenTheTimeIsUpAndStopsSilentlyWithoutListeners) {
  for (bool listening : {true, false}) {
    SCOPED_TRACE(listening);
    World world(WorldOptions{0.1});
    Ref<GameObject> hidden = GameObject::Create("Hidden");
    auto timer = GameObject::Create("Timer")->AddComponent<UiTimerEvents>();
    timer->controlledObject = hidden;
    std::vector<std::pair<int, float>> raised;
    int key = 0;
    // Frame and elapsed time are captured inside the callback, so they show the state at the
    // moment of the event, not after the loop.
    if (listening) timer->Elapsed += Delegate<>([&] { raised.push_back({Time::frameCount(), timer->elapsed}); }, &key);
    // The first frame starts the countdown without a call to StartTimer and hides the controlled
    // object.
    world.Step();
    EXPECT_TRUE(timer->running);
    EXPECT_FALSE(hidden->activeSelf());
    int stoppedAt = -1;
    for (int f = 0; f < 100; ++f) {
      world.Step();
      // Only the first frame on which the timer is found stopped is kept. The event must carry the
      // same frame number.
      if (!timer->running && stoppedAt < 0) stoppedAt = Time::frameCount();
    }
    ASSERT_GT(stoppedAt, 0);
    EXPECT_GE(timer->elapsed, 7.5f);
    EXPECT_LT(timer->elapsed - 0.1f, 7.5f);  // not a frame later than needed
    if (listening) {
      ASSERT_EQ(raised.size(), 1u);
      EXPECT_EQ(raised[0].first, stoppedAt);
    }
    // A restart runs a second countdown.
    timer->StartTimer();
    // 80 frames of 0.1 s are 8 s, enough for one more countdown of 7.5 s but not for two.
    world.Step(80);
    EXPECT_EQ(raised.size(), listening ? 2u : 0u);
  }
}

// The world is the first member, so it exists before the constructor body creates objects and
// outlives the Refs declared after it. A frame of 0.25 s is exact in binary, so twenty of them add
// up to 5 s without rounding.
struct HubScene {
  HubScene() : world(WorldOptions{0.25}) {
    Log::Clear();
    hidden = GameObject::Create("Hidden");
    Ref<GameObject> go = GameObject::Create("Hub");
    timer = go->AddComponent<UiTimerEvents2>();
    hub = go->AddComponent<UiEventHub>();
    hub->hiddenObject = hidden;
  }
  World world;
  Ref<GameObject> hidden;
  Ref<UiTimerEvents2> timer;
  Ref<UiEventHub> hub;
};

TEST(UiEventHub, AtFiveSecondsLogsOnceAndHidesTheObjectUnlessStopped) {
  {
    HubScene s;
    s.world.Step(19);  // 4.75 s
    EXPECT_TRUE(s.hidden->activeSelf());
    EXPECT_EQ(CountLogs(UiEventHub::kElapsedText), 0);
    s.world.Step();  // 5 s
    EXPECT_FALSE(s.hidden->activeSelf());
    EXPECT_EQ(CountLogs(UiEventHub::kElapsedText), 1);
    // Another 10 s, twice the countdown, would show a repeated event.
    s.world.Step(40);
    EXPECT_EQ(CountLogs(UiEventHub::kElapsedText), 1);
  }
  {
    HubScene s;
    // Stopped at 2.5 s, halfway through; the 10 s that follow must not finish the countdown.
    s.world.Step(10);
    s.timer->Stop();
    s.world.Step(40);
    EXPECT_TRUE(s.hidden->activeSelf());
    EXPECT_EQ(CountLogs(UiEventHub::kElapsedText), 0);
  }
  {
    // A hub destroyed before the time is up leaves the event; the timer runs on.
    HubScene s;
    s.world.Step(2);
    Object::Destroy(s.hub);
    s.world.Step(40);
    EXPECT_FALSE(s.timer->running);
    // An empty event proves that the hub removed its handler; a handler left behind would be
    // called on a destroyed component when the time is up.
    EXPECT_TRUE(s.timer->Elapsed.empty());
    EXPECT_TRUE(s.hidden->activeSelf());
  }
}

struct ChatBox {
  ChatBox() {
    // A fixed clock makes the stamp predictable, and its one-digit parts show the zero padding: 9,
    // 5, 7 becomes 09:05:07.
    LocalClock::Set({9, 5, 7});
    Ref<GameObject> go = GameObject::Create("Chat");
    input = GameObject::Create("Input")->AddComponent<TMP_InputField>();
    log = GameObject::Create("Log")->AddComponent<TextMeshProUGUI>();
    bar = GameObject::Create("Bar")->AddComponent<Scrollbar>();
    // Starts away from 0, so the reset after a submitted line can be seen.
    bar->set_value(0.7f);
    handler = go->AddComponent<InputFieldHandler>();
    handler->inputField = input;
    handler->logText = log;
    handler->scrollbar = bar;
    // The handler's fields are filled only after AddComponent. Switching it off and on runs its
    // enable step again, now with an input field to listen to.
    handler->set_enabled(false);
    handler->set_enabled(true);
    input->ActivateInputField();
  }
  World world;
  Ref<TMP_InputField> input;
  Ref<TMP_Text> log;
  Ref<Scrollbar> bar;
  Ref<InputFieldHandler> handler;
};

TEST(InputFieldHandler, StampsEachSubmittedLineIntoTheLog) {
  ChatBox c;
  const std::string stamp = std::string(InputFieldHandler::kStampOpening) + "09:05:07" + InputFieldHandler::kStampClosing;
  EXPECT_EQ(InputFieldHandler::Stamp(), stamp);
  // Taken as a baseline because activating the field may already have counted; the two submitted
  // lines must add exactly two.
  const int refreshes = c.input->keyboardRefreshCount();
  c.input->ProcessTyped("hello\n");
  EXPECT_EQ(c.log->text(), stamp + "hello");
  // Mixes characters of one, two, three and four bytes in UTF-8, which must all reach the log
  // whole.
  const std::string multi = "gr\xc3\xbc\xc3\x9f dich \xe6\x97\xa5\xf0\x9f\x98\x80";
  c.input->ProcessTyped(multi + "\n");
  // The separator stands between entries only, so the first line has none in front of it.
  EXPECT_EQ(c.log->text(), stamp + "hello" + InputFieldHandler::kLineSeparator + stamp + multi);
  EXPECT_EQ(c.input->text(), "");
  EXPECT_EQ(c.bar->value(), 0);
  EXPECT_TRUE(c.input->isFocused());
  EXPECT_EQ(c.input->keyboardRefreshCount(), refreshes + 2);

  // Disabled, it no longer hears the field.
  c.handler->set_enabled(false);
  c.input->ProcessTyped("lost\n", false);
  EXPECT_EQ(c.log->text(), stamp + "hello" + InputFieldHandler::kLineSeparator + stamp + multi);
}

TEST(TextFormatter, ShowsBothIndicesOrThePlaceholder) {
  World world;
  auto first = GameObject::Create("A")->AddComponent<TMP_Dropdown>();
  auto second = GameObject::Create("B")->AddComponent<TMP_Dropdown>();
  first->AddOptions({"x", "y", "z"});
  second->AddOptions({"p", "q"});
  // The options are added first so that the indices exist. Two different values, 2 and 1, would
  // reveal the dropdowns being read in the wrong order.
  first->set_value(2);
  second->set_value(1);
  auto f = GameObject::Create("F")->AddComponent<TextFormatter>();
  f->text = GameObject::Create("T")->AddComponent<TextMeshPro>();
  f->firstDropdown = first;
  f->secondDropdown = second;
  f->Refresh();
  EXPECT_EQ(f->text->text(), std::string(TextFormatter::kPrefix) + "2" + TextFormatter::kMiddle + "1");
}

TEST(EmptyGraphic, DrawsNothingButIsStillHitByTheRaycaster) {
  World world;
  Ref<GameObject> root = GameObject::Create("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  auto raycaster = root->AddComponent<GraphicRaycaster>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  Ref<GameObject> go = GameObject::Create("Blocker");
  auto rect = go->AddComponent<RectTransform>();
  rect->SetParent(root->transform(), false);
  rect->set_sizeDelta(Vector2(100, 100));
  auto g = go->AddComponent<EmptyGraphic>();
  world.Step();
  // With no vertices to draw, the hit below has to come from the rectangle and not from visible
  // geometry.
  EXPECT_TRUE(g->vertices().empty());
  PointerEventData data;
  data.set_position(Vector2(960, 540));
  std::vector<RaycastResult> hits;
  raycaster->Raycast(data, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject, go);
}

TEST(MaterialMatrixRotator, SetsTheRotationOfSpeedTimesEngineTime) {
  World world(WorldOptions{0.25});
  Ref<GameObject> go = GameObject::Create("Quad");
  auto renderer = go->AddComponent<MeshRenderer>();
  const Ref<Material> shared = Material::New(Shader::Find(TextShaders::kDistanceField));
  renderer->set_sharedMaterial(shared);
  auto rotator = go->AddComponent<MaterialMatrixRotator>();
  rotator->rotationSpeed = Vector3(0, 0, 45);
  // Checked before any step, so the renderer and the material copy must be picked up as soon as
  // the component is added.
  EXPECT_EQ(rotator->rendererRef, Ref<Renderer>(renderer.get()));
  // Its own instance: the shared material is left alone.
  ASSERT_TRUE(rotator->material);
  EXPECT_NE(rotator->material, shared);
  EXPECT_EQ(renderer->sharedMaterial(), rotator->material);
  world.Step(8);  // engine time 2 on the last frame
  ASSERT_DOUBLE_EQ(Time::timeAsDouble(), 2.0);
  // 45 degrees per second for 2 s is a turn of 90 degrees about z, with no translation and a scale
  // of one.
  const Matrix4x4 want = Matrix4x4::TRS(Vector3(), Quaternion::Euler(0, 0, 90), Vector3(1, 1, 1));
  const Matrix4x4 got = rotator->material->GetMatrix(MaterialMatrixRotator::kMatrixProperty);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << i;
}

TEST(TypewriterTextMesh, ShowsCharactersByEngineTimeFromTheRunsStart) {
  World world(WorldOptions{0.25});
  world.Step(12);  // 3 s pass before the component exists
  Ref<GameObject> go = GameObject::Create("Typewriter");
  auto tw = go->AddComponent<TypewriterTextMesh>();
  tw->meshA = GameObject::Create("A")->AddComponent<TextMesh>();
  tw->meshB = GameObject::Create("B")->AddComponent<TextMesh>();
  tw->fullText = "h\xc3\xa9llo";
  tw->charsPerSecond = 1;
  world.Step();  // 3.25 s
  // 3.25 s at one character per second shows three characters, although the component is only one
  // frame old. The accented letter is two bytes, so counting bytes would cut the text one letter
  // short.
  EXPECT_EQ(tw->meshA->text(), "h\xc3\xa9l");
  EXPECT_EQ(tw->meshB->text(), "h\xc3\xa9l");
  // Ten more frames bring the time to 5.75 s, which gives five characters, the whole word.
  world.Step(10);
  EXPECT_EQ(tw->meshA->text(), "h\xc3\xa9llo");
  tw->fullText = "";
  world.Step();
  EXPECT_EQ(tw->meshA->text(), "");
  tw->fullText = "abc";
  // A negative rate gives a count below zero, 6.25 * -2 = -12.5, and must show an empty text.
  tw->charsPerSecond = -2;
  world.Step();
  EXPECT_EQ(tw->meshB->text(), "");
}

}  // namespace
