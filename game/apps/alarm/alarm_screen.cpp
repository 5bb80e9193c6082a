/*
 * Ties together the saved alarms, their list entries, the edit page and the clock's events.
 * LoadAlarms reads each slot's saved texts, fills its labels and passes the time to ScheduleAlarm,
 * which finds or adds the clock event and attaches the listener that calls Ring. EditAlarm stores
 * the number of the alarm being edited and fills the page, the pickers change the shown hour and
 * minute, and SaveEditedAlarm reads all of that back, saves it and reschedules. EditAlarm
 * therefore has to run before SaveEditedAlarm.
 */
#include "game/apps/alarm/alarm_screen.h"

#include "engine/core/convert.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/io/player_prefs.h"

using namespace engine;

namespace game {

void AlarmScreen::Declare(Declaration<AlarmScreen>& d) {
  d.Field("clock", &AlarmScreen::clock)
      .Field("titleInput", &AlarmScreen::titleInput)
      .Field("hourText", &AlarmScreen::hourText)
      .Field("minuteText", &AlarmScreen::minuteText)
      .Field("hourPicker", &AlarmScreen::hourPicker)
      .Field("minutePicker", &AlarmScreen::minutePicker)
      .Field("notifier", &AlarmScreen::notifier)
      .Field("alarm1", &AlarmScreen::alarm1)
      .Field("alarm2", &AlarmScreen::alarm2)
      .Field("alarm3", &AlarmScreen::alarm3)
      .Field("alarm4", &AlarmScreen::alarm4)
      .Field("notificationTitle", &AlarmScreen::notificationTitle)
      .Field("keyPrefix", &AlarmScreen::keyPrefix)
      .Field("selectedRepeat", &AlarmScreen::selectedRepeat)
      .Method("FillPickers", &AlarmScreen::FillPickers)
      .Method("LoadAlarms", &AlarmScreen::LoadAlarms)
      .Method("SelectOnce", &AlarmScreen::SelectOnce)
      .Method("SelectDaily", &AlarmScreen::SelectDaily)
      .Method("SelectWeekly", &AlarmScreen::SelectWeekly)
      .Method("SelectMonthly", &AlarmScreen::SelectMonthly)
      .Method("SelectYearly", &AlarmScreen::SelectYearly)
      .Method("EditAlarm", &AlarmScreen::EditAlarm)
      .Method("SaveEditedAlarm", &AlarmScreen::SaveEditedAlarm)
      .Method("PickHour", &AlarmScreen::PickHour)
      .Method("PickMinute", &AlarmScreen::PickMinute);
}

ENGINE_REGISTER(AlarmScreen)

namespace {

// Meant for values from 0 up: 9 gets the prefix, 10 does not.
std::string TwoDigits(int v) {
  return (v < 10 ? std::string(AlarmScreen::kLeadingZero) : std::string()) + std::to_string(v);
}

}  // namespace

// Slots count from 1. Any other number gives an empty reference, which the edit methods use to
// recognise a number without an alarm.
Ref<GameObject> AlarmScreen::Slot(int n) const {
  switch (n) {
    case 1: return alarm1;
    case 2: return alarm2;
    case 3: return alarm3;
    case 4: return alarm4;
    default: return {};
  }
}

Ref<AlarmItem> AlarmScreen::ItemOf(int n) const {
  const Ref<GameObject> slot = Slot(n);
  return slot ? slot->GetComponent<AlarmItem>() : Ref<AlarmItem>();
}

std::string AlarmScreen::Saved(int n, const char* suffix) const {
  return PlayerPrefs::GetString(keyPrefix + AlarmItem::Key(n, suffix));
}

// Both bounds are inclusive, and `value` is written only on success, so a caller's starting value
// survives a failure. `key` only tells the log where the text came from.
bool AlarmScreen::ParseIn(const std::string& text, int first, int last, const std::string& key, int& value) const {
  try {
    const int v = Convert::ToInt32(text);
    if (v >= first && v <= last) {
      value = v;
      return true;
    }
  } catch (const Exception&) {
    // Reported below, like a number out of range.
  }
  Debug::LogError("Alarm clock: '" + text + "' under '" + key + "' is not a number from " + std::to_string(first) +
                      " to " + std::to_string(last),
                  this);
  return false;
}

void AlarmScreen::FillPickers() {
  // Runs before the picker check, so alarms are scheduled even on a screen without wheels.
  LoadAlarms();
  if (!hourPicker || !minutePicker) return;
  // Expects empty wheels, so that an entry's index equals its hour or minute; EditAlarm uses the
  // saved number directly as the index.
  for (int v = 0; v < 24; ++v) hourPicker->AddEntry(TwoDigits(v));
  for (int v = 0; v < 60; ++v) minutePicker->AddEntry(TwoDigits(v));
}

void AlarmScreen::LoadAlarms() {
  for (int k = 1; k <= kSlots; ++k) {
    const Ref<GameObject> slot = Slot(k);
    // An unassigned slot or one without its component is skipped, so the others still load.
    if (!slot) continue;
    const Ref<AlarmItem> item = slot->GetComponent<AlarmItem>();
    if (!item) {
      Debug::LogError("Alarm clock: entry '" + slot->name() + "' has no AlarmItem", this);
      continue;
    }
    // An alarm with no saved title gets its first values from the item's fields, before anything
    // below reads them.
    if (!PlayerPrefs::HasKey(keyPrefix + AlarmItem::Key(k, AlarmItem::kTitleSuffix))) item->Save();
    const std::string title = Saved(k, AlarmItem::kTitleSuffix);
    slot->set_name(title);
    if (const Ref<Transform> t = slot->transform()->Find(AlarmItem::kTitleLabel))
      if (const Ref<Text> label = t->gameObject()->GetComponent<Text>()) label->set_text(title);
    if (const Ref<Transform> t = slot->transform()->Find(AlarmItem::kTimeLabel))
      if (const Ref<Text> label = t->gameObject()->GetComponent<Text>())
        label->set_text(AlarmItem::TimeLabelText(keyPrefix, k));

    // A bad stored time rings at the item's default time; the text stays as it was saved.
    int hour = 0;
    int minute = 0;
    // Hour and minute are parsed in separate statements, so when both are bad, both are logged.
    const bool hourOk =
        ParseIn(Saved(k, AlarmItem::kHourSuffix), 0, 23, keyPrefix + AlarmItem::Key(k, AlarmItem::kHourSuffix), hour);
    const bool minuteOk = ParseIn(Saved(k, AlarmItem::kMinuteSuffix), 0, 59,
                                  keyPrefix + AlarmItem::Key(k, AlarmItem::kMinuteSuffix), minute);
    if (!hourOk || !minuteOk) {
      // One bad part replaces both: a saved 25:10 with item defaults 8 and 30 rings at 8:30, not
      // 8:10.
      hour = item->hour;
      minute = item->minute;
    }
    // A repeat text that matches none of the known ones is scheduled as Once.
    ScheduleAlarm(k, title, hour, minute, AlarmItem::RepeatOf(Saved(k, AlarmItem::kRepeatSuffix)));
    item->SyncSwitch();
  }
}

void AlarmScreen::ScheduleAlarm(int n, const std::string& name, int hour, int minute, ClockEventRepeat repeat) {
  if (!clock) {
    Debug::LogError("Alarm clock: no clock to ring alarm " + std::to_string(n), this);
    return;
  }
  ClockEvent* event = nullptr;
  // Events are matched by alarm number, so loading or saving again updates the existing event
  // instead of adding another.
  for (ClockEvent& e : clock->events)
    if (e.linkedToAlarm && e.alarmId == n) event = &e;
  if (!event) {
    clock->events.emplace_back();
    // The pointer is taken after the addition, since growing the list may move its elements.
    event = &clock->events.back();
    event->linkedToAlarm = true;
    event->alarmId = n;
  }
  event->name = name;
  event->hour = hour;
  event->minute = minute;
  event->repeat = repeat;
  // Comes after the fields are set, so the clock is handed the new time and repeat.
  clock->ScheduleLinked(*event);
  // Clearing first keeps one listener per event; otherwise each reschedule would add another Ring
  // call to a single trigger.
  event->onTrigger.RemoveAllListeners();
  event->onTrigger.AddListener(RingListener(n));
}

std::function<void()> AlarmScreen::RingListener(int n) {
  // Holds a reference to the screen and the alarm number, not the event, whose address may change
  // as the list grows. Once the screen is gone, the call does nothing.
  return [self = Ref<AlarmScreen>(this), n] {
    if (self) self->Ring(n);
  };
}

void AlarmScreen::Ring(int n) {
  // Looks the event up again by number, so the name and repeat are those of the latest schedule.
  const ClockEvent* event = nullptr;
  for (const ClockEvent& e : clock->events)
    if (e.linkedToAlarm && e.alarmId == n) event = &e;
  if (!event) return;
  // Copied before the notifier runs, so the event isn't read again after Show.
  const ClockEventRepeat repeat = event->repeat;
  if (notifier) {
    notifier->title = notificationTitle;
    notifier->body = event->name;
    notifier->Show();
  }
  // Every slot alike: a one-time alarm that rang is off, and its switch shows it.
  if (repeat == ClockEventRepeat::Once)
    if (const Ref<AlarmItem> item = ItemOf(n)) item->Disable();
}

void AlarmScreen::EditAlarm(int n) {
  if (!Slot(n)) {
    Debug::LogError("Alarm clock: there is no alarm " + std::to_string(n) + " to edit", this);
    return;
  }
  // The number goes into the preferences because SaveEditedAlarm is a separate call and reads it
  // from there.
  PlayerPrefs::SetInt(keyPrefix + kEditedAlarmKey, n);
  const int m = PlayerPrefs::GetInt(keyPrefix + kEditedAlarmKey);
  if (titleInput) titleInput->set_text(Saved(m, AlarmItem::kTitleSuffix));
  const std::string hourSaved = Saved(m, AlarmItem::kHourSuffix);
  const std::string minuteSaved = Saved(m, AlarmItem::kMinuteSuffix);
  if (hourText) hourText->set_text(hourSaved);
  if (minuteText) minuteText->set_text(minuteSaved);
  // The wheels clamp an index outside their entries and say so.
  int index = 0;
  // The full integer range means only text that isn't a number is refused here; the wheel then
  // stays where it was.
  if (hourPicker &&
      ParseIn(hourSaved, INT32_MIN, INT32_MAX, keyPrefix + AlarmItem::Key(m, AlarmItem::kHourSuffix), index)) {
    hourPicker->currentIndex = index;
    hourPicker->ShowCurrent();
  }
  if (minutePicker &&
      ParseIn(minuteSaved, INT32_MIN, INT32_MAX, keyPrefix + AlarmItem::Key(m, AlarmItem::kMinuteSuffix), index)) {
    minutePicker->currentIndex = index;
    minutePicker->ShowCurrent();
  }
}

void AlarmScreen::SaveEditedAlarm() {
  const int m = PlayerPrefs::GetInt(keyPrefix + kEditedAlarmKey);
  // A number without a slot, such as 0, stops here before anything is written.
  if (!Slot(m)) {
    Debug::LogError("Alarm clock: no alarm is being edited (number " + std::to_string(m) + ")", this);
    return;
  }
  const std::string hourShown = hourText ? hourText->text() : std::string();
  const std::string minuteShown = minuteText ? minuteText->text() : std::string();
  // A time that cannot ring is not saved; the alarm keeps what it had.
  int hour = 0;
  int minute = 0;
  // Both checks come before the first write, so a bad minute can't leave a new title or hour
  // behind. A bad hour ends the test, so only that one is logged.
  if (!ParseIn(hourShown, 0, 23, "the edit page's hour", hour) ||
      !ParseIn(minuteShown, 0, 59, "the edit page's minute", minute))
    return;

  // A selection outside 0 to 4 gives no text and leaves the saved repeat as it was.
  const std::string repeatText = AlarmItem::RepeatText(selectedRepeat);
  if (!repeatText.empty()) PlayerPrefs::SetString(keyPrefix + AlarmItem::Key(m, AlarmItem::kRepeatSuffix), repeatText);
  const std::string typed = titleInput ? titleInput->text() : std::string();
  // Only a completely empty title is replaced; spaces count as typed.
  const std::string title = typed.empty() ? std::string(kNewAlarmTitle) : typed;
  PlayerPrefs::SetString(keyPrefix + AlarmItem::Key(m, AlarmItem::kTitleSuffix), title);
  // The shown text is saved rather than the parsed number, so an hour shown as "07" keeps its zero
  // in the label, while the clock gets 7.
  PlayerPrefs::SetString(keyPrefix + AlarmItem::Key(m, AlarmItem::kHourSuffix), hourShown);
  PlayerPrefs::SetString(keyPrefix + AlarmItem::Key(m, AlarmItem::kMinuteSuffix), minuteShown);
  // The repeat the alarm now shows, also when no valid one was chosen.
  ScheduleAlarm(m, title, hour, minute, AlarmItem::RepeatOf(Saved(m, AlarmItem::kRepeatSuffix)));
  // Has to follow the writes, since the labels are read from the preferences; it also switches the
  // edited alarm on.
  if (const Ref<AlarmItem> item = ItemOf(m)) item->RefreshLabels();
}

// Changes only the text on the page; nothing is stored until SaveEditedAlarm.
void AlarmScreen::PickHour(int index) { ShowPicked(hourPicker, hourText, index); }
void AlarmScreen::PickMinute(int index) { ShowPicked(minutePicker, minuteText, index); }

void AlarmScreen::ShowPicked(const Ref<ScrollWheelPicker>& picker, const Ref<Text>& text, int index) {
  // An index outside the entries, or a missing wheel or text, leaves the shown time unchanged. The
  // upper bound is checked as a signed number, after negatives are ruled out.
  if (picker && text && index >= 0 && index < static_cast<int>(picker->entries.size()))
    text->set_text(picker->entries[static_cast<size_t>(index)].text);
}

}  // namespace game
