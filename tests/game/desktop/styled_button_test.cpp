/*
 * Checks a button's sounds, ripples, hover cross-fade and pointer follower by driving a simulated
 * pointer or by calling its event handlers directly. The set-up wires the button while it is
 * switched off; a test then changes options and calls Wake, because choices such as the transition
 * mode and ripple use take effect at start. Results are read from the audio play log, the children
 * of the ripple container and the alphas of the two looks.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/ui_test_fixture.h"
#include "game/desktop/kit/pop_scale_and_destroy.h"
#include "game/desktop/kit/styled_button.h"

namespace {

using namespace engine;
using namespace game;
using uitest::MakePanel;
using uitest::MakeRect;

// A 200 x 60 button at the canvas centre with a label, a ripple container, the two looks
// of the cross-fade and a pointer follower beside it.
class StyledButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Ref<Image> face = MakePanel("Button", scene.root(), Vector2(0, 0), Vector2(200, 60));
    GameObject& go = *face->gameObject();
    go.SetActive(false);  // wired first, woken together
    go.AddComponent<AudioSource>();
    go.AddComponent<Animator>();
    button = go.AddComponent<Button>();
    styled = go.AddComponent<StyledButton>();
    styled->audioSource = go.GetComponent<AudioSource>();
    styled->soundsEnabled = true;
    styled->hoverClip = AudioClip::Create("hover", 441, 1, 44100);
    styled->clickClip = AudioClip::Create("click", 441, 1, 44100);
    styled->labelText1 = MakeRect("Label", face->transform().get(), Vector2(0, 0), Vector2(180, 40))
                             ->gameObject()
                             ->AddComponent<Text>();
    ripples = MakeRect("Ripples", face->transform().get(), Vector2(0, 0), Vector2(200, 60))->gameObject();
    styled->rippleParent = ripples;
    // The cross-fade needs both children under these names, each with a canvas group whose alpha
    // it can change. The fallback test removes them again.
    for (const char* name : {StyledButton::kNormalChild, StyledButton::kHighlightChild})
      MakeRect(name, face->transform().get(), Vector2(0, 0), Vector2(200, 60))->gameObject()->AddComponent<CanvasGroup>();
    Ref<Image> glow = MakePanel("Glow", scene.root(), Vector2(0, 0), Vector2(20, 20));
    glow->set_raycastTarget(false);  // it sits under the pointer
    follower = glow->gameObject()->AddComponent<PointerFollower>();
    follower->graphic = glow;
    styled->hoverFollower = follower;
    styled->label = "Open";
  }
  // Options that are read at start must be set before this call.
  void Wake() {
    styled->gameObject()->SetActive(true);
    scene.world.Step();
  }
  // Clip names in the order played, each followed by a space, so a hover and then a click read
  // "hover click " with the space at the end.
  std::string Played() const {
    std::string s;
    for (const auto& r : AudioSource::playLog()) s += r.clip + " ";
    return s;
  }
  // The container may have been destroyed, in which case its reference tests as false and the
  // count is 0.
  int Ripples() const { return ripples ? ripples->transform()->childCount() : 0; }

  uitest::UiScene scene;
  Ref<Button> button;
  Ref<StyledButton> styled;
  Ref<GameObject> ripples;
  Ref<PointerFollower> follower;
};

TEST_F(StyledButtonTest, RippleSizesAreLimitedToHalfToAThousand) {
  struct Case {
    float given, limited;
  };
  // 0.2 is raised to 0.5, 5000 is lowered to 1000, and 4 lies within the range and is kept. The
  // value is set after the component is added, so the limit has to be applied by the time the
  // first step ends.
  for (Case c : {Case{0.2f, 0.5f}, Case{5000.0f, 1000.0f}, Case{4.0f, 4.0f}}) {
    Ref<GameObject> go = MakeRect("Other", scene.root(), Vector2(0, 0), Vector2(10, 10))->gameObject();
    Ref<StyledButton> other = go->AddComponent<StyledButton>();
    other->rippleMaxSize = c.given;
    scene.world.Step();
    EXPECT_FLOAT_EQ(other->rippleMaxSize, c.limited) << c.given;
  }
}

TEST_F(StyledButtonTest, APointerClickRipplesAndSoundsButACodeClickOnlySounds) {
  int clicks = 0;
  styled->onClick.AddListener(std::function<void()>([&] { ++clicks; }));
  styled->rippleMaxSize = 2.0f;
  Wake();
  // Off the button's centre on purpose, so that a ripple placed at the centre would fail. With the
  // canvas centre at (960, 540), the pointer is at (990, 550), which is where the ripple must
  // appear.
  scene.MoveTo(30, 10);
  EXPECT_TRUE(styled->pointerOver);
  scene.Press();
  scene.Release();
  EXPECT_EQ(clicks, 1);  // through the engine button
  ASSERT_EQ(Ripples(), 1);
  Ref<Transform> ripple = ripples->transform()->GetChild(0);
  EXPECT_EQ(ripple->gameObject()->name(), StyledButton::kRippleName);
  EXPECT_FLOAT_EQ(ripple->position().x, 990.0f);
  EXPECT_FLOAT_EQ(ripple->position().y, 550.0f);
  Ref<PopScaleAndDestroy> pop = ripple->GetComponent<PopScaleAndDestroy>();
  EXPECT_FLOAT_EQ(pop->targetScale, 2.0f);
  EXPECT_TRUE(pop->useUnscaledTime);
  // A ripple lies over the button under the pointer, so it must not catch the pointer itself.
  EXPECT_FALSE(ripple->GetComponent<Image>()->raycastTarget());
  EXPECT_EQ(Played(), "hover click ");

  // (500, 300) is far outside the button, which reaches 100 by 30 from its centre, so the pointer
  // is no longer over it.
  scene.MoveTo(500, 300);
  scene.world.Step(600);  // the ripple grows, goes and hides its container
  EXPECT_EQ(Ripples(), 0);
  // The handler is called with default event data and no pointer over the button. That adds a
  // click sound but no ripple.
  PointerEventData data;
  styled->OnPointerClick(data);
  scene.world.Step();
  EXPECT_EQ(Ripples(), 0);
  EXPECT_EQ(Played(), "hover click click ");
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST_F(StyledButtonTest, WithoutRipplesTheContainerIsDestroyedAndClicksStillWork) {
  styled->useRipple = false;
  Wake();
  // One more step after waking, so that the container's destruction has taken effect before it is
  // checked.
  scene.world.Step();
  EXPECT_FALSE(ripples);
  scene.Click(0, 0);
  EXPECT_EQ(Played(), "hover click ");
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST_F(StyledButtonTest, ModeOneCrossFadesOnHoverAndEndsAtNormalWhenLeftInOneFrame) {
  styled->transitionMode = 1;
  Wake();
  EXPECT_EQ(styled->transitionMode, 1);
  EXPECT_FALSE(styled->GetComponent<Animator>());  // the cross-fade replaces it
  EXPECT_FLOAT_EQ(styled->normalGroup->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(styled->highlightGroup->alpha(), 0.0f);
  scene.MoveTo(0, 0);
  scene.world.Step(20);
  EXPECT_FLOAT_EQ(styled->normalGroup->alpha(), 0.0f);
  EXPECT_FLOAT_EQ(styled->highlightGroup->alpha(), 1.0f);

  PointerEventData data;
  // Leave, enter and leave again without a step between them, so the fades compete. The last
  // request must win, with neither look stuck part-way.
  styled->OnPointerExit(data);
  styled->OnPointerEnter(data);
  styled->OnPointerExit(data);
  scene.world.Step(20);
  EXPECT_FLOAT_EQ(styled->normalGroup->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(styled->highlightGroup->alpha(), 0.0f);
}

TEST_F(StyledButtonTest, ModeOneWithoutItsLooksFallsBackToTheAnimator) {
  for (const char* name : {StyledButton::kNormalChild, StyledButton::kHighlightChild})
    Object::DestroyImmediate(styled->transform()->Find(name)->gameObject());
  styled->transitionMode = 1;
  Wake();
  EXPECT_EQ(styled->transitionMode, 0);
  EXPECT_TRUE(styled->GetComponent<Animator>());
}

TEST_F(StyledButtonTest, ANonInteractableButtonIsSilentAndDoesNotFadeButShowsTheFollower) {
  styled->transitionMode = 1;
  styled->useHoverFollower = true;
  styled->hoverAlpha = 0.25f;
  styled->hoverScale = 3.0f;
  Wake();
  EXPECT_FALSE(follower->gameObject()->activeSelf());
  // Switched off after waking, so the state has to be checked at the time of each pointer event.
  // Sounds and fades obey it, while the follower doesn't.
  button->set_interactable(false);
  scene.MoveTo(0, 0);
  scene.Press();
  scene.Release();
  scene.world.Step(10);
  EXPECT_EQ(Played(), "");
  EXPECT_FLOAT_EQ(styled->highlightGroup->alpha(), 0.0f);
  EXPECT_TRUE(follower->gameObject()->activeSelf());
  // The alpha and scale set on the button are handed on to the follower and its graphic.
  EXPECT_FLOAT_EQ(follower->visibleAlpha, 0.25f);
  EXPECT_FLOAT_EQ(follower->graphic->transform()->localScale().x, 3.0f);

  // Leaving the button only starts the fade. The follower stays active until the fade ends, so the
  // test checks the flag first and the object later.
  scene.MoveTo(600, 300);
  EXPECT_TRUE(follower->fadeOut);
  scene.world.Step(120);
  EXPECT_FALSE(follower->gameObject()->activeSelf());
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

}  // namespace
