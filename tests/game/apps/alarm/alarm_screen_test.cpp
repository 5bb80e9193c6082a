/*
 * Tests the alarm clock by building it in code, changing it through the edit page and the slots'
 * switches, and reading back saved preferences, clock events, labels and notification bodies.
 * AlarmScene puts the screen, four slots, a clock and a notification corner into one world. A test
 * then sets the clock to a chosen minute, runs through that minute and looks at the popups.
 * Preferences and the log are shared by the whole process, so a scene clears both as it is built,
 * and values that must exist at start-up go in through its `prepare` callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../desktop/desktop_fixture.h"
#include "../../desktop/notification_fixture.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/apps/alarm/alarm_item.h"
#include "game/apps/alarm/alarm_screen.h"
#include "game/desktop/kit/scroll_wheel_picker.h"
#include "game/desktop/shell/system_clock.h"
#include "support/log_problems.h"

namespace alarmtest {
namespace {

using namespace engine;
using namespace game;
using desktoptest::AddAnimator;

// Slots count from 1 here and in the saved keys: slot 1 keeps its hour under 'Alarm1_hour'.
std::string Key(int n, const char* suffix) { return AlarmItem::Key(n, suffix); }

// The alarm clock with its four entries, wheels, a notification corner and the clock, on
// 0.1-second frames: at the default speed each frame is one clock second.
struct AlarmScene {
  // Declared first so that it exists before the objects below are created and is destroyed after
  // the members that refer to them.
  World world{WorldOptions{0.1, 0}};
  Ref<SystemClock> clock;
  Ref<AlarmScreen> screen;
  // Slot n sits at index n - 1.
  Ref<AlarmItem> items[4];
  std::unique_ptr<notificationtest::NotificationCorner> corner;

  // `prepare` runs on the saved preferences before anything starts.
  template <class Fn>
  explicit AlarmScene(Fn&& prepare) {
    Log::Clear();
    // The wipe has to come before prepare(), or it would erase what prepare() stores.
    PlayerPrefs::DeleteAll();
    prepare();
    Ref<GameObject> root = GameObject::Create("AlarmApp");
    // The root stays inactive until the last slot is wired, so the screen and its slots are not
    // running while half of their references are unset.
    root->SetActive(false);
    clock = GameObject::Create("Clock")->AddComponent<SystemClock>();
    corner = std::make_unique<notificationtest::NotificationCorner>(Ref<Transform>());
    Ref<NotificationSender> notifier = corner->AddSender("AlarmNotifier", [](NotificationSender&) {});
    screen = root->AddComponent<AlarmScreen>();
    screen->clock = clock;
    screen->notifier = notifier;
    screen->hourText = Child(root, "HourText")->AddComponent<Text>();
    screen->minuteText = Child(root, "MinuteText")->AddComponent<Text>();
    screen->titleInput = Child(root, "TitleInput")->AddComponent<InputField>();
    screen->hourPicker = Picker(root, "HourWheel");
    screen->minutePicker = Picker(root, "MinuteWheel");
    for (int n = 1; n <= 4; ++n) {
      Ref<GameObject> entry = Child(root, "Entry" + std::to_string(n));
      // Label() finds these two by name among the entry's children, so the names must be the ones
      // AlarmItem defines.
      Child(entry, AlarmItem::kTitleLabel)->AddComponent<Text>();
      Child(entry, AlarmItem::kTimeLabel)->AddComponent<Text>();
      Ref<GameObject> sw = Child(entry, "Switch");
      Ref<Animator> animator = AddAnimator(*sw, {"Idle", ToggleSwitch::kOnState, ToggleSwitch::kOffState});
      Ref<ToggleSwitch> toggle = sw->AddComponent<ToggleSwitch>();
      toggle->animator = animator;
      // The tests read an alarm's on state from SystemClock::AlarmEnabledKey, so the switch keeps
      // no state of its own and does not fire at start.
      toggle->saveState = false;
      toggle->invokeAtStart = false;
      items[n - 1] = entry->AddComponent<AlarmItem>();
      items[n - 1]->id = n;
      items[n - 1]->toggle = toggle;
    }
    screen->alarm1 = items[0]->gameObject();
    screen->alarm2 = items[1]->gameObject();
    screen->alarm3 = items[2]->gameObject();
    screen->alarm4 = items[3]->gameObject();
    root->SetActive(true);
    // One frame for the start-up work, because tests read labels and events straight after
    // construction.
    world.Step();
  }
  // With nothing prepared the preferences are empty, which is the case of a first start.
  AlarmScene() : AlarmScene([] {}) {}

  static Ref<GameObject> Child(const Ref<GameObject>& parent, const std::string& name) {
    Ref<GameObject> c = GameObject::Create(name);
    c->transform()->SetParent(parent->transform(), false);
    return c;
  }
  static Ref<ScrollWheelPicker> Picker(const Ref<GameObject>& parent, const std::string& name) {
    Ref<GameObject> go = Child(parent, name);
    Ref<ScrollWheelPicker> p = go->AddComponent<ScrollWheelPicker>();
    p->valueText = Child(go, "Value")->AddComponent<Text>();
    p->previousText = Child(go, "Previous")->AddComponent<Text>();
    p->showDots = false;
    return p;
  }

  // The clock at the start of a minute, 24-hour or twelve-hour.
  void SetClock(bool twelve, bool afternoon, int hour, int minute, int day) {
    clock->twelveHourMode = twelve;
    clock->afternoon = afternoon;
    clock->hour = hour;
    clock->minute = minute;
    // Starting from second 0 leaves room for the 58 one-second frames of RunMinute(), which then
    // end before the minute turns.
    clock->seconds = 0.0f;
    clock->day = day;
    // Month and year are fixed, so the day alone decides whether two set times fall on the same
    // date.
    clock->month = 3;
    clock->year = 2020;
  }
  // Runs through the rest of the minute; the clock checks its events every second.
  void RunMinute() { world.Step(58); }
  // Returns the bodies of the popups now in the corner, in the corner's order. Popups from an
  // earlier minute can still be among them, so a test detaches those first or counts them in.
  std::vector<std::string> Bodies() const {
    std::vector<std::string> out;
    for (const auto& p : corner->Popups()) out.push_back(notificationtest::NotificationCorner::TextOf(p, NotificationArea::kBodyChild));
    return out;
  }
  // Returns null both when slot n has no linked event and when it has more than one, so a non-null
  // result proves there is exactly one. The pointer aims into the clock's event list: fetch it
  // again after an edit.
  const ClockEvent* EventOf(int n) const {
    const ClockEvent* found = nullptr;
    int count = 0;
    for (const ClockEvent& e : clock->events)
      if (e.linkedToAlarm && e.alarmId == n) {
        found = &e;
        ++count;
      }
    return count == 1 ? found : nullptr;
  }
  std::string Label(int n, const char* child) const {
    return items[n - 1]->transform()->Find(child)->gameObject()->GetComponent<Text>()->text();
  }
  // Goes through the page in the order a user would. EditAlarm() must come first because it loads
  // the slot into the page, moving the wheels to the saved time.
  void Edit(int n, const std::string& title, int hour, int minute, int repeat) {
    screen->EditAlarm(n);
    screen->titleInput->set_text(title);
    screen->PickHour(hour);
    screen->PickMinute(minute);
    // An index, not a day count: 0 saves Once and 1 saves Daily.
    screen->selectedRepeat = repeat;
    screen->SaveEditedAlarm();
  }
};

TEST(AlarmScreen, AFirstStartSavesEachSlotsDefaultsSwitchedOffAndSchedulesOneLinkedEventPerSlot) {
  AlarmScene s;
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(PlayerPrefs::GetString(Key(n, AlarmItem::kTitleSuffix)), AlarmItem::kDefaultTitle) << n;
    EXPECT_EQ(PlayerPrefs::GetString(Key(n, AlarmItem::kHourSuffix)), "8") << n;
    EXPECT_EQ(PlayerPrefs::GetString(Key(n, AlarmItem::kMinuteSuffix)), "30") << n;
    EXPECT_EQ(PlayerPrefs::GetString(Key(n, AlarmItem::kRepeatSuffix)), "Once") << n;
    // Off is the absence of this key, not a stored false. The event checked below is scheduled
    // even so.
    EXPECT_FALSE(PlayerPrefs::HasKey(SystemClock::AlarmEnabledKey(n))) << n;
    // The label joins the stored strings as they are, so the default hour "8" has no leading zero
    // although the wheel's entries have two digits.
    EXPECT_EQ(s.Label(n, AlarmItem::kTimeLabel), "8:30\nOnce") << n;
    EXPECT_EQ(s.Label(n, AlarmItem::kTitleLabel), AlarmItem::kDefaultTitle) << n;
    EXPECT_FALSE(s.items[n - 1]->toggle->isOn) << n;
    const ClockEvent* e = s.EventOf(n);
    ASSERT_NE(e, nullptr) << n;
    EXPECT_EQ(e->hour, 8);
    EXPECT_EQ(e->minute, 30);
  }
  // Each slot was just shown to have exactly one linked event, so a total of 4 rules out strays.
  EXPECT_EQ(s.clock->events.size(), 4u);
  ASSERT_EQ(s.screen->hourPicker->entries.size(), 24u);
  EXPECT_EQ(s.screen->hourPicker->entries[7].text, "07");
  EXPECT_EQ(s.screen->minutePicker->entries.size(), 60u);
  EXPECT_EQ(s.screen->minutePicker->entries[59].text, "59");
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST(AlarmScreen, AlarmsRingOnceAtTheirTimeOnlyWhileOnAndRepeatOnTheNextDay) {
  AlarmScene s;
  s.SetClock(true, false, 1, 0, 5);  // 1 am
  s.Edit(1, "Gym", 14, 0, 1);        // daily, 2 pm
  s.Edit(2, "Pills", 14, 0, 0);      // once
  s.Edit(3, "Off", 14, 0, 1);
  // Saving the edit page switches a slot on, so this one has to be switched off again to show that
  // an off alarm stays silent.
  s.items[2]->Disable();

  struct Step {
    const char* name;
    bool afternoon;
    int hour, day;
    std::vector<std::string> rings;
  };
  // The alarms were set in 24-hour terms while the clock runs in twelve-hour mode. Hour 2 with
  // `afternoon` set is 14 and must ring; hour 2 without it is 2 and must not.
  const std::vector<Step> steps = {
      {"2 am rings nothing", false, 2, 5, {}},
      {"2 pm rings the daily and the one-time alarm, once each", true, 2, 5, {"Gym", "Pills"}},
      {"the next 2 pm rings only the daily one", true, 2, 6, {"Gym"}},
  };
  for (const Step& st : steps) {
    // Empties the corner so that Bodies() holds only this step's rings.
    s.corner->area->popupParent->DetachChildren();
    s.SetClock(true, st.afternoon, st.hour, 0, st.day);
    s.RunMinute();
    // The clock checks its events many times within the matching minute, so a single body per
    // alarm also shows that a ring does not repeat inside its minute.
    EXPECT_EQ(s.Bodies(), st.rings) << st.name;
  }
  EXPECT_FALSE(PlayerPrefs::HasKey(SystemClock::AlarmEnabledKey(2)));  // the one-time alarm is off
  EXPECT_FALSE(s.items[1]->toggle->isOn);
  EXPECT_TRUE(PlayerPrefs::HasKey(SystemClock::AlarmEnabledKey(1)));
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST(AlarmScreen, SavingTheEditPageMovesTheSlotsOneEventAndSwitchingItOffSilencesIt) {
  AlarmScene s;
  s.SetClock(false, false, 7, 0, 5);
  s.items[1]->Enable();  // on at its default 8:30
  s.Edit(2, "Call", 9, 5, 1);
  // Still four: the edit replaced the slot's 8:30 event and did not add a second one beside it.
  EXPECT_EQ(s.clock->events.size(), 4u);
  const ClockEvent* e = s.EventOf(2);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->name, "Call");
  EXPECT_EQ(e->hour, 9);
  EXPECT_EQ(e->minute, 5);
  EXPECT_EQ(e->repeat, ClockEventRepeat::Daily);
  EXPECT_EQ(s.Label(2, AlarmItem::kTimeLabel), "09:05\nDaily");  // as the wheels showed it
  EXPECT_EQ(s.Label(2, AlarmItem::kTitleLabel), "Call");
  EXPECT_TRUE(s.items[1]->toggle->isOn);

  s.SetClock(false, false, 8, 30, 5);  // the old time: nothing
  s.RunMinute();
  EXPECT_TRUE(s.Bodies().empty());
  s.SetClock(false, false, 9, 5, 5);
  s.RunMinute();
  EXPECT_EQ(s.Bodies(), std::vector<std::string>{"Call"});

  s.items[1]->Disable();
  // The next day at the same time, when a daily alarm would ring again. The one body still counted
  // below is the popup from day 5.
  s.SetClock(false, false, 9, 5, 6);
  s.RunMinute();
  EXPECT_EQ(s.Bodies().size(), 1u);

  // An empty title saves the new-alarm title, which the notification then shows.
  s.items[1]->Enable();
  s.Edit(2, "", 9, 5, 7);  // no valid repeat chosen: the saved one stays
  EXPECT_EQ(PlayerPrefs::GetString(Key(2, AlarmItem::kTitleSuffix)), AlarmScreen::kNewAlarmTitle);
  EXPECT_EQ(s.EventOf(2)->name, AlarmScreen::kNewAlarmTitle);
  EXPECT_EQ(s.EventOf(2)->repeat, ClockEventRepeat::Daily);
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST(AlarmScreen, ABadStoredTimeIsReportedWithItsKeyAndThatSlotRingsAtItsDefaults) {
  AlarmScene s([] {
    // All four slots start from 7:15 Daily, then three of them get one bad field each. Slot 4
    // stays intact for comparison.
    for (int n = 1; n <= 4; ++n) {
      PlayerPrefs::SetString(Key(n, AlarmItem::kTitleSuffix), "A" + std::to_string(n));
      PlayerPrefs::SetString(Key(n, AlarmItem::kHourSuffix), "7");
      PlayerPrefs::SetString(Key(n, AlarmItem::kMinuteSuffix), "15");
      PlayerPrefs::SetString(Key(n, AlarmItem::kRepeatSuffix), "Daily");
    }
    PlayerPrefs::SetString(Key(1, AlarmItem::kHourSuffix), "25");
    PlayerPrefs::SetString(Key(2, AlarmItem::kMinuteSuffix), "half");
    PlayerPrefs::SetString(Key(3, AlarmItem::kRepeatSuffix), "Fortnightly");
  });
  struct Expect {
    int hour, minute;
    ClockEventRepeat repeat;
    const char* label;
  };
  // One bad half discards the whole time: 25:15 rings at 8:30, not at 8:15, while its Daily repeat
  // is kept. An unknown repeat keeps the time and falls back to Once. The labels still show the
  // stored text, bad or not.
  const Expect expect[] = {
      {8, 30, ClockEventRepeat::Daily, "25:15\nDaily"},
      {8, 30, ClockEventRepeat::Daily, "7:half\nDaily"},
      {7, 15, ClockEventRepeat::Once, "7:15\nFortnightly"},
      {7, 15, ClockEventRepeat::Daily, "7:15\nDaily"},
  };
  for (int n = 1; n <= 4; ++n) {
    const ClockEvent* e = s.EventOf(n);
    ASSERT_NE(e, nullptr) << n;
    EXPECT_EQ(e->hour, expect[n - 1].hour) << n;
    EXPECT_EQ(e->minute, expect[n - 1].minute) << n;
    EXPECT_EQ(e->repeat, expect[n - 1].repeat) << n;
    EXPECT_EQ(s.Label(n, AlarmItem::kTimeLabel), expect[n - 1].label) << n;
  }
  EXPECT_EQ(PlayerPrefs::GetString(Key(1, AlarmItem::kHourSuffix)), "25");  // the text stays
  const std::string problems = testing_support::LogProblems();
  // The comparison is exact, so it also shows that each bad time is reported once and that the
  // unknown repeat of slot 3 is not reported at all.
  EXPECT_EQ(problems,
            "Alarm clock: '25' under 'Alarm1_hour' is not a number from 0 to 23\n"
            "Alarm clock: 'half' under 'Alarm2_minute' is not a number from 0 to 59\n");

  // Editing such an alarm: the wheel clamps and says so; the page's bad time is not saved.
  Log::Clear();
  s.screen->EditAlarm(1);
  // The wheel's 24 entries run from index 0 to 23, so a stored 25 lands on the last one.
  EXPECT_EQ(s.screen->hourPicker->currentIndex, 23);
  EXPECT_TRUE(Log::Contains(LogType::Warning, "outside its 24 entries"));
  s.screen->SaveEditedAlarm();
  // The stored hour is still 25 and not the 23 the wheel stopped at, so the clamped value never
  // reached the preferences.
  EXPECT_EQ(PlayerPrefs::GetString(Key(1, AlarmItem::kHourSuffix)), "25");
  EXPECT_TRUE(Log::Contains(LogType::Error, "the edit page's hour"));
  s.screen->EditAlarm(9);
  EXPECT_TRUE(Log::Contains(LogType::Error, "there is no alarm 9"));
}

}  // namespace
}  // namespace alarmtest
