/*
 * Steps a wheel picker through a short list and checks that its texts, dots, saved index and
 * events agree. A scene leaves the picker inactive, so that settings and saved values can be put
 * in place before Start activates it and runs its first frame. After that the tests call the
 * picker directly and read the result through Value, Lit and the event list. The log and the saved
 * preferences are shared by the process, so building a scene clears both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/text.h"
#include "game/desktop/kit/scroll_wheel_picker.h"
#include "support/log_problems.h"

namespace desktoptest {
namespace {

// A picker over "a".."d" with dots, a step animator and a record of its events.
struct PickerScene {
  // Declared first, so it exists before the constructor makes any object and is destroyed after
  // the references below.
  World world;
  Ref<ScrollWheelPicker> picker;
  Ref<GameObject> dotPrefab;
  std::vector<std::string> events;

  explicit PickerScene(const std::vector<std::string>& texts = {"a", "b", "c", "d"}) {
    Log::Clear();
    PlayerPrefs::DeleteAll();
    Ref<GameObject> go = GameObject::Create("Hours");
    go->SetActive(false);
    AddAnimator(*go, {"Idle", ScrollWheelPicker::kNextState, ScrollWheelPicker::kPreviousState});
    picker = go->AddComponent<ScrollWheelPicker>();
    picker->valueText = Child(go, "Value")->AddComponent<Text>();
    picker->previousText = Child(go, "Previous")->AddComponent<Text>();
    picker->dotsParent = Child(go, "Dots")->transform();
    dotPrefab = GameObject::Create("Dot");
    // The picker finds these two children by name in its copies of the prefab and shows one of
    // them to mark a dot as lit or unlit.
    Child(dotPrefab, ScrollWheelPicker::kActiveDot);
    Child(dotPrefab, ScrollWheelPicker::kInactiveDot);
    picker->dotPrefab = dotPrefab;
    for (const std::string& t : texts) picker->AddEntry(t);
    for (auto& e : picker->entries) {
      // The text is copied into the listener, because adding or removing entries can move or
      // destroy the string it came from.
      const std::string t = e.text;
      e.onSelected.AddListener(std::function<void()>([this, t] { events.push_back("selected " + t); }));
    }
    // Goes into the same list as the entry events, so the tests also fix their order: selected
    // before changed.
    picker->onChanged.AddListener(
        std::function<void(int)>([this](int i) { events.push_back("changed " + std::to_string(i)); }));
  }
  static Ref<GameObject> Child(const Ref<GameObject>& parent, const std::string& name) {
    Ref<GameObject> c = GameObject::Create(name);
    c->transform()->SetParent(parent->transform(), false);
    return c;
  }
  void Start() {
    picker->gameObject()->SetActive(true);
    world.Step();
  }
  std::string Value() const { return picker->valueText->text(); }
  // The lit dot's index for every dot, -1 where the two children disagree.
  std::vector<int> Lit() const {
    std::vector<int> lit;
    const Ref<Transform> dots = picker->dotsParent;
    for (int i = 0; i < dots->childCount(); ++i) {
      const bool on = dots->GetChild(i)->Find(ScrollWheelPicker::kActiveDot)->gameObject()->activeSelf();
      const bool off = dots->GetChild(i)->Find(ScrollWheelPicker::kInactiveDot)->gameObject()->activeSelf();
      // A dot with both children on or both off gives -1. A result of exactly one index therefore
      // also shows that the other dots are properly unlit.
      if (on == off) lit.push_back(-1);
      else if (on) lit.push_back(i);
    }
    return lit;
  }
};

TEST(ScrollWheelPicker, StepsStopAtTheEndsOrWrapAndAlwaysSaveAndRefreshTheDots) {
  struct Case {
    const char* name;
    bool wrap;
    int start;
    bool next;
    int index;
    const char* value;
    const char* previous;
    std::vector<std::string> events;
  };
  // The previous text is the entry the step came from: next from index 1 shows "c" with "b" as
  // previous. A step that cannot move shows the same entry in both texts and sends no event.
  const std::vector<Case> cases = {
      {"next in the middle", false, 1, true, 2, "c", "b", {"selected c", "changed 2"}},
      {"previous in the middle", false, 1, false, 0, "a", "b", {"selected a", "changed 0"}},
      {"next at the end stays", false, 3, true, 3, "d", "d", {}},
      {"previous at the start stays", false, 0, false, 0, "a", "a", {}},
      {"next at the end wraps", true, 3, true, 0, "a", "d", {"selected a", "changed 0"}},
      {"previous at the start wraps", true, 0, false, 3, "d", "a", {"selected d", "changed 3"}},
  };
  for (const Case& c : cases) {
    PickerScene s;
    s.picker->wrapAround = c.wrap;
    s.picker->saveIndex = true;
    s.picker->startIndex = c.start;
    s.Start();
    // Start-up has already saved the start index. Deleting it proves that the step wrote the value
    // found below, even a step that stayed where it was.
    PlayerPrefs::DeleteKey(s.picker->SavedKey());
    c.next ? s.picker->Next() : s.picker->Previous();
    EXPECT_EQ(s.picker->currentIndex, c.index) << c.name;
    EXPECT_EQ(s.Value(), c.value) << c.name;
    EXPECT_EQ(s.picker->previousText->text(), c.previous) << c.name;
    EXPECT_EQ(s.events, c.events) << c.name;
    EXPECT_EQ(PlayerPrefs::GetInt(s.picker->SavedKey(), -1), c.index) << c.name;
    EXPECT_EQ(s.Lit(), std::vector<int>{c.index}) << c.name;
    EXPECT_EQ(testing_support::LogProblems(), "") << c.name;
  }
}

TEST(ScrollWheelPicker, EachStepReplaysItsAnimationFromTheStart) {
  PickerScene s;
  s.Start();
  s.picker->Next();
  // Lets the first animation run on, so that a second step which merely stayed in the same state
  // would show a later time.
  s.world.Step(6);
  s.picker->Next();
  s.world.Step();
  const Ref<Animator> a = s.picker->animator;
  ASSERT_TRUE(InState(a, ScrollWheelPicker::kNextState));
  EXPECT_LT(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.1f);
  // Swaps the animation alone: this Next still moves forward but plays the previous state.
  s.picker->reverseAnimation = true;
  s.picker->Next();
  s.world.Step();
  EXPECT_TRUE(InState(a, ScrollWheelPicker::kPreviousState));
}

TEST(ScrollWheelPicker, InitialisationTakesTheSavedIndexClampsABadOneAndSavesTheStartWhenNoneIs) {
  struct Case {
    const char* name;
    int saved;  // -100: nothing saved
    int start;
    int shown;
    bool reported;
  };
  // A bad saved index goes to the nearest end, not to the start index: with four entries 9 becomes
  // 3 and -4 becomes 0.
  const Case cases[] = {
      {"nothing saved: the start index is saved", -100, 2, 2, false},
      {"a saved index wins", 1, 3, 1, false},
      {"past the end", 9, 0, 3, true},
      {"below zero", -4, 0, 0, true},
  };
  for (const Case& c : cases) {
    PickerScene s;
    s.picker->saveIndex = true;
    s.picker->startIndex = c.start;
    // Written before Start, since the saved index is read during initialisation.
    if (c.saved != -100) PlayerPrefs::SetInt(s.picker->SavedKey(), c.saved);
    s.Start();
    EXPECT_EQ(s.picker->currentIndex, c.shown) << c.name;
    // Index 2, for example, has to show 'a' + 2, which is "c".
    EXPECT_EQ(s.Value(), std::string(1, static_cast<char>('a' + c.shown))) << c.name;
    // The corrected index is written back, so the bad value does not return at the next start.
    EXPECT_EQ(PlayerPrefs::GetInt(s.picker->SavedKey()), c.shown) << c.name;
    EXPECT_EQ(s.Lit(), std::vector<int>{c.shown}) << c.name;
    EXPECT_EQ(Log::Contains(LogType::Warning, "outside its 4 entries"), c.reported) << c.name;
    // Initialising is silent here because invokeOnStart is left off.
    EXPECT_TRUE(s.events.empty()) << c.name;
  }
}

TEST(ScrollWheelPicker, ShowCurrentShowsASetIndexWithoutEventsAndInvokeOnStartFiresOnce) {
  PickerScene s;
  s.picker->invokeOnStart = true;
  s.picker->startIndex = 1;
  s.Start();
  EXPECT_EQ(s.events, (std::vector<std::string>{"selected b", "changed 1"}));
  s.events.clear();

  // Adding an entry records its text but leaves the shown value and the dots as they were.
  s.picker->AddEntry("e");
  EXPECT_EQ(s.picker->lastAddedText, "e");
  EXPECT_EQ(s.Value(), "b");  // not shown until asked
  s.picker->currentIndex = 4;
  s.picker->ShowCurrent();
  EXPECT_EQ(s.Value(), "e");
  s.world.Step();  // the old dots go at the frame's end
  EXPECT_EQ(s.picker->dotsParent->childCount(), 5);
  // A dot takes the text of its entry as its name.
  EXPECT_EQ(s.picker->dotsParent->GetChild(4)->name(), "e");
  EXPECT_EQ(s.Lit(), std::vector<int>{4});
  EXPECT_TRUE(s.events.empty());

  // With five entries, 40 is clamped to 4, which is "e" again.
  s.picker->currentIndex = 40;  // a caller's index past the end is clamped and reported
  s.picker->ShowCurrent();
  EXPECT_EQ(s.Value(), "e");
  EXPECT_TRUE(Log::Contains(LogType::Warning, "Wheel picker 'Hours'"));
}

TEST(ScrollWheelPicker, RemovingAnEntryReturnsToTheStartAndAnEmptyPickerIgnoresSteps) {
  PickerScene s;
  s.picker->startIndex = 1;
  s.Start();
  s.picker->Next();
  // The step had reached index 2, "c". Removing "a" leaves "b", "c", "d" and puts the index back
  // to the start, 1, where "c" now stands.
  s.picker->RemoveEntry("a");
  EXPECT_EQ(s.picker->currentIndex, 1);
  EXPECT_EQ(s.Value(), "c");
  s.picker->RemoveEntry("zz");  // none matches: only the return to the start
  EXPECT_EQ(s.picker->entries.size(), 3u);

  // The empty list is passed explicitly, as the default argument would give four entries. Building
  // this scene also clears the log, so the last check covers the empty picker alone.
  PickerScene empty(std::vector<std::string>{});
  empty.Start();
  empty.picker->Next();
  empty.picker->Previous();
  empty.picker->ShowCurrent();
  EXPECT_EQ(empty.Value(), "");
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST(ScrollWheelPicker, WithoutItsTextsThePickerReportsAndStaysInert) {
  PickerScene s;
  // Removed before Start, because the check for the texts is part of initialisation.
  s.picker->previousText = Ref<Text>();
  s.Start();
  EXPECT_TRUE(Log::Contains(LogType::Error, "needs its value and previous texts"));
  // The value text exists and there are four entries, yet nothing is shown: one missing text stops
  // the whole picker.
  EXPECT_EQ(s.Value(), "");
}

}  // namespace
}  // namespace desktoptest
