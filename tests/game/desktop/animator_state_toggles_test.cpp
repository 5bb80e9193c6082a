/*
 * Checks small components that choose animator states: a state toggle with stepping, a cross-fade
 * that later switches its animator off, a look chosen by a saved word, and a swap between
 * placeholder and content driven by a child count. Each test names the states its animator needs,
 * calls the component, runs frames and then looks at the state reached. The frames matter, because
 * a requested state is checked only after the world has stepped.
 */
#include <gtest/gtest.h>

#include "desktop_fixture.h"
#include "engine/io/player_prefs.h"
#include "game/desktop/kit/flag_words.h"
#include "game/desktop/kit/ui_state_names.h"

namespace desktoptest {
namespace {

using T = AnimatorStateToggles;

TEST(AnimatorToggles, ToggleOpensFromItsTwoRestingStatesAndClosesFromAnyOther) {
  World world;
  auto go = GameObject::Create("Panel");
  auto animator = AddAnimator(*go, {"Idle", "Closed", "Open", "Elsewhere", "Step1", "Step2", "Step3", "Step4",
                                    "Step5", "Step6"});
  auto toggles = go->AddComponent<AnimatorStateToggles>();
  int notified = 0;
  toggles->onToggled.AddListener(std::function<void()>([&] { ++notified; }));
  world.Step();
  ASSERT_EQ(toggles->animator.get(), animator.get());  // taken from its own object

  struct Step {
    const char* from;
    void (AnimatorStateToggles::*op)();
    const char* to;
  };
  // Advance and Retreat are not mirror images. Advance goes from Step2 to Step3 and from Step4 to
  // Step6, while Retreat goes from Step6 to Step5 and from Step3 to Step1. From a state without a
  // move, such as Step3 for Advance, they stay put.
  const Step steps[] = {
      {"Idle", &T::Toggle, "Open"},        {"Open", &T::Toggle, "Closed"},     {"Closed", &T::Toggle, "Open"},
      {"Elsewhere", &T::Toggle, "Closed"}, {"Step2", &T::Advance, "Step3"},    {"Step4", &T::Advance, "Step6"},
      {"Step3", &T::Advance, "Step3"},     {"Step6", &T::Retreat, "Step5"},    {"Step3", &T::Retreat, "Step1"},
      {"Step2", &T::Retreat, "Step2"},
  };
  for (const Step& s : steps) {
    // Each row sets its own starting state and runs a frame before the call, so the method reads
    // that state and rows do not depend on each other.
    animator->Play(s.from);
    world.Step();
    ((*toggles).*s.op)();
    world.Step();
    EXPECT_TRUE(InState(animator, s.to)) << s.from << " -> " << s.to;
  }
  // Four of the ten rows call Toggle; the six Advance and Retreat rows add nothing to the count.
  EXPECT_EQ(notified, 4);  // every toggle notifies, whatever state it found
}

TEST(CrossFadeToggle, TheActiveLookKeepsTheAnimatorOnThatTheIdleLookWouldSwitchOff) {
  World world;
  auto go = GameObject::Create("Field");
  auto fade = go->AddComponent<CrossFadeToggle>();
  fade->animator = AddAnimator(*go, {UiStateNames::kIdle, UiStateNames::kActive});
  world.Step();
  fade->ShowIdle();
  world.Step(30);
  fade->ShowActive();  // within the second
  // By now 90 frames have passed since ShowIdle, well beyond its delay, so an animator that is
  // still enabled proves the pending switch-off was dropped.
  world.Step(60);
  EXPECT_TRUE(fade->animator->enabled());
  fade->ShowIdle();
  // 61 frames go one past the 60 of a full second, so the switch-off has surely come due.
  world.Step(61);
  EXPECT_FALSE(fade->animator->enabled());
}

TEST(SavedFlagAnimator, ShowsTheLookTheSavedWordChoosesAndIgnoresOtherTexts) {
  struct Case {
    const char* stored;  // nullptr: no key
    const char* first;   // look after ShowFirstLook; nullptr: untouched
    const char* second;
  };
  const Case cases[] = {{FlagWords::kTrue, SavedFlagAnimator::kLookP, SavedFlagAnimator::kLookR},
                        {FlagWords::kFalse, SavedFlagAnimator::kLookQ, SavedFlagAnimator::kLookP},
                        {nullptr, SavedFlagAnimator::kLookQ, SavedFlagAnimator::kLookP},
                        {"yes", nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "no key");
    World world;
    // Saved preferences outlive the World, so the word from the previous case has to go, above all
    // for the case that needs no key.
    PlayerPrefs::DeleteAll();
    if (c.stored) PlayerPrefs::SetString(std::string("Theme") + SavedFlagAnimator::kKeySuffix, c.stored);
    auto go = GameObject::Create("Switch");
    auto animator = AddAnimator(*go, {"Start", SavedFlagAnimator::kLookP, SavedFlagAnimator::kLookQ,
                                      SavedFlagAnimator::kLookR});
    auto flag = go->AddComponent<SavedFlagAnimator>();
    flag->flagKeyPrefix = "Theme";
    world.Step();
    flag->ShowFirstLook();
    world.Step();
    // With "yes" stored the component plays nothing, so the animator is still in the Start state
    // it began with. A missing key gives the same looks as the false word.
    EXPECT_TRUE(InState(animator, c.first ? c.first : "Start"));
    flag->ShowSecondLook();
    world.Step();
    EXPECT_TRUE(InState(animator, c.second ? c.second : "Start"));
  }
}

TEST(ChildCountAnimator, SwapsPlaceholderAndContentAsTheContainerFillsAndEmpties) {
  Desktop desk;
  TestWindow& w = desk.AddWindow("Inbox", {100, 100, 100, 100}, -900);
  desk.Activate();
  auto list = GameObject::Create("List");
  auto holder = GameObject::Create("Swapper");
  auto content = AddAnimator(*GameObject::Create("Content"), {"Rest", ChildCountAnimator::kSwapFirst,
                                                              ChildCountAnimator::kSwapSecond});
  auto placeholder = AddAnimator(*GameObject::Create("Placeholder"), {"Rest", ChildCountAnimator::kSwapFirst,
                                                                      ChildCountAnimator::kSwapSecond});
  auto swap = holder->AddComponent<ChildCountAnimator>();
  // The swapper sits on its own object and watches the window and the list from outside, so it
  // keeps running while the window is closed.
  swap->watched = w.window;
  swap->container = list->transform();
  swap->contentAnimator = content;
  swap->placeholderAnimator = placeholder;
  desk.world.Step();
  EXPECT_TRUE(swap->emptyShown);  // the start marks the empty look as shown

  GameObject::Create("Row")->transform()->SetParent(list->transform());
  desk.world.Step(2);
  EXPECT_TRUE(InState(content, "Rest"));  // the window is closed: no refresh
  w.window->Open();
  desk.world.Step(2);
  EXPECT_EQ(swap->childCount, 1);
  // The two animators move in opposite directions: when content plays the first swap state the
  // placeholder plays the second, and emptying the list reverses both.
  EXPECT_TRUE(InState(content, ChildCountAnimator::kSwapFirst));
  EXPECT_TRUE(InState(placeholder, ChildCountAnimator::kSwapSecond));

  // Destroy does not remove the row at once, so the frames that follow cover both its removal and
  // the new count.
  Object::Destroy(list->transform()->GetChild(0)->gameObject());
  desk.world.Step(2);
  EXPECT_EQ(swap->childCount, 0);
  EXPECT_TRUE(InState(content, ChildCountAnimator::kSwapSecond));
  EXPECT_TRUE(InState(placeholder, ChildCountAnimator::kSwapFirst));
}

}  // namespace
}  // namespace desktoptest
