/*
 * Keeps a calendar clock that advances with game time, can be loaded from the preferences, and
 * fires events at set minutes. Update drives Tick, which carries seconds up through minutes,
 * hours, days, months and years. The hour is held in the form of the current mode, 12 or 24 hours,
 * with afternoon telling the halves apart; Now24 gives the 24-hour view that linked alarms use.
 * EventRoutine waits and calls CheckEvents, which starts the routine again.
 */
#include "game/desktop/shell/system_clock.h"

#include "game/desktop/kit/flag_words.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/io/player_prefs.h"

using namespace engine;

namespace game {

namespace {


// Moves a date on by `days` (at most one month's worth) in the clock's calendar.
void AddDays(int& day, int& month, int& year, int days) {
  // One carry is enough because at most a month is added. A week added two days before the month's
  // end gives the 5th of the next month.
  day += days;
  if (day > SystemClock::kDaysPerMonth) {
    day -= SystemClock::kDaysPerMonth;
    ++month;
  }
  if (month > SystemClock::kMonthsPerYear) {
    month = 1;
    ++year;
  }
}

}  // namespace

void SystemClock::ClockEvent::Declare(Declaration<ClockEvent>& d) {
  d.Field("name", &ClockEvent::name)
      .Field("repeat", &ClockEvent::repeat)
      .Field("hour", &ClockEvent::hour)
      .Field("minute", &ClockEvent::minute)
      .Field("day", &ClockEvent::day)
      .Field("month", &ClockEvent::month)
      .Field("year", &ClockEvent::year)
      .Field("onTrigger", &ClockEvent::onTrigger)
      .Field("alarmId", &ClockEvent::alarmId)
      .Field("linkedToAlarm", &ClockEvent::linkedToAlarm);
}

void SystemClock::Declare(Declaration<SystemClock>& d) {
  d.Field("speed", &SystemClock::speed)
      .Field("day", &SystemClock::day)
      .Field("month", &SystemClock::month)
      .Field("year", &SystemClock::year)
      .Field("hour", &SystemClock::hour)
      .Field("minute", &SystemClock::minute)
      .Field("seconds", &SystemClock::seconds)
      .Field("saveToPreferences", &SystemClock::saveToPreferences)
      .Field("twelveHourMode", &SystemClock::twelveHourMode)
      .Field("checkEvents", &SystemClock::checkEvents)
      .Field("eventCheckInterval", &SystemClock::eventCheckInterval)
      .Field("startHalf", &SystemClock::startHalf)
      .Field("events", &SystemClock::events)
      .Field("afternoon", &SystemClock::afternoon)
      .Method("Tick", &SystemClock::Tick)
      .Method("Load", &SystemClock::Load)
      .Method("Save", &SystemClock::Save)
      .Method("DeleteSaved", &SystemClock::DeleteSaved)
      .Method("SetTwelveHourMode", &SystemClock::SetTwelveHourMode)
      .Method("ConvertHour", &SystemClock::ConvertHour)
      .Method("UpdateHalfOfDay", &SystemClock::UpdateHalfOfDay)
      .Method("CheckEvents", &SystemClock::CheckEvents)
      .Method("AddDefaultEvent", &SystemClock::AddDefaultEvent)
      .Routine(kEventRoutine, &SystemClock::EventRoutine);
}

ENGINE_REGISTER(SystemClock)

std::string SystemClock::AlarmEnabledKey(int alarmId) {
  return kAlarmKey + std::to_string(alarmId) + kAlarmEnabledSuffix;
}

void SystemClock::Start() {
  // A clock that was never saved starts from its scene settings.
  if (saveToPreferences && !PlayerPrefs::HasKey(kYearKey)) Save();
  Load();
  // Alarms added before the clock had its saved time were dated from the scene's.
  for (ClockEvent& e : events)
    if (e.linkedToAlarm) ScheduleLinked(e);
}

void SystemClock::OnEnable() {
  if (checkEvents) StartCoroutine(kEventRoutine);
}

void SystemClock::OnDisable() {
  if (checkEvents) StopCoroutine(kEventRoutine);
}

void SystemClock::Update() { Tick(); }

void SystemClock::Tick() {
  seconds = Time::deltaTime() * speed + seconds;
  // A call adds at most one minute, whatever the speed, and the next minute starts from zero
  // seconds.
  if (seconds < kSecondsPerMinute) return;
  ++minute;
  seconds = 0.0f;
  PlayerPrefs::SetInt(kMinuteKey, minute);
  if (minute < 60) return;

  ++hour;
  minute = 0;
  // This must see the raised hour before it wraps below: 24, or 13 in 12-hour mode, is what shows
  // that a half has ended.
  UpdateHalfOfDay();
  if (!twelveHourMode) {
    if (hour >= 24) {
      ++day;
      if (day == 0) day = 1;
      hour = 0;
      PlayerPrefs::SetInt(kDayKey, day);
    }
  } else if (hour >= 13) {
    hour = 1;
    // After 12:59 of the afternoon half comes 1:00 of the next day's morning.
    if (!afternoon) {
      // The flag has already flipped: from 12:59 of the afternoon the hour became 13 and the half
      // morning, so a new day begins.
      ++day;
      PlayerPrefs::SetInt(kDayKey, day);
    }
  }
  // The minute key was stored as 60 above, so it is written again as 0.
  PlayerPrefs::SetInt(kMinuteKey, minute);
  PlayerPrefs::SetInt(kHourKey, hour);

  if (day >= kDaysPerMonth + 1) {
    day = 1;
    ++month;
    // >= rather than == so a stored month beyond 12 still comes back into range.
    if (month >= kMonthsPerYear + 1) {
      month = 1;
      ++year;
      PlayerPrefs::SetInt(kYearKey, year);
    }
    PlayerPrefs::SetInt(kDayKey, day);
    PlayerPrefs::SetInt(kMonthKey, month);
  }
}

// Stores the flag only when it changes. In 24-hour mode hour 12 sets it and hour 24 clears it;
// Tick then turns 24 into 0.
void SystemClock::UpdateHalfOfDay() {
  if (!twelveHourMode) {
    if (hour >= 24 && afternoon) {
      afternoon = false;
      PlayerPrefs::SetInt(kAfternoonKey, 0);
    } else if (hour >= 12 && !afternoon) {
      afternoon = true;
      PlayerPrefs::SetInt(kAfternoonKey, 1);
    }
  } else if (hour >= 13) {
    // Hour 12 belongs to the half before it; the half changes on the way to 1:00.
    afternoon = !afternoon;
    PlayerPrefs::SetInt(kAfternoonKey, afternoon ? 1 : 0);
  }
}

void SystemClock::Load() {
  if (saveToPreferences) {
    if (PlayerPrefs::HasKey(kModeKey)) {
      if (const std::optional<bool> word = FlagWords::Parse(PlayerPrefs::GetString(kModeKey))) twelveHourMode = *word;
    } else {
      PlayerPrefs::SetString(kModeKey, FlagWords::Word(twelveHourMode));
    }
    minute = PlayerPrefs::GetInt(kMinuteKey);
    hour = PlayerPrefs::GetInt(kHourKey);
    day = PlayerPrefs::GetInt(kDayKey);
    month = PlayerPrefs::GetInt(kMonthKey);
    year = PlayerPrefs::GetInt(kYearKey);
    // Without a stored half, startHalf decides it and the choice is stored, so later loads read
    // the key.
    if (PlayerPrefs::HasKey(kAfternoonKey)) {
      afternoon = PlayerPrefs::GetInt(kAfternoonKey) == 1;
    } else if (startHalf == ClockStartHalf::Afternoon) {
      PlayerPrefs::SetInt(kAfternoonKey, 1);
      afternoon = true;
    } else if (startHalf == ClockStartHalf::Morning) {
      PlayerPrefs::SetInt(kAfternoonKey, 0);
      afternoon = false;
    }
  }
  if (day == 0) day = 1;
}

void SystemClock::Save() {
  if (!saveToPreferences) return;
  PlayerPrefs::SetInt(kMinuteKey, minute);
  PlayerPrefs::SetInt(kHourKey, hour);
  PlayerPrefs::SetInt(kMonthKey, month);
  PlayerPrefs::SetInt(kYearKey, year);
}

// Changes the preferences only, not the running fields. Start takes a missing year key as a clock
// never saved.
void SystemClock::DeleteSaved() {
  PlayerPrefs::DeleteKey(kMinuteKey);
  PlayerPrefs::DeleteKey(kHourKey);
  PlayerPrefs::DeleteKey(kMonthKey);
  PlayerPrefs::DeleteKey(kYearKey);
  PlayerPrefs::DeleteKey(kAfternoonKey);
}

// The order matters: ConvertHour reads the new mode, Save stores the converted hour, and Load then
// reads both back from the preferences.
void SystemClock::SetTwelveHourMode(bool value) {
  twelveHourMode = value;
  PlayerPrefs::SetString(kModeKey, FlagWords::Word(value));
  ConvertHour();
  Save();
  Load();
}

void SystemClock::ConvertHour() {
  if (twelveHourMode) {
    if (hour >= 13 && hour <= 23) hour -= 12;
  } else if (afternoon) {
    // The afternoon's 3 becomes 15. Hour 12 closes its half, so 12 of the afternoon is midnight,
    // 0, while 12 of the morning is noon and stays.
    if (hour >= 1 && hour <= 11) hour += 12;
    else if (hour == 12) hour = 0;
  }
}

void SystemClock::Now24(int& hour24, int& dayNow, int& monthNow, int& yearNow) const {
  hour24 = hour;
  dayNow = day;
  monthNow = month;
  yearNow = year;
  if (!twelveHourMode || hour == 0) return;
  // 12:30 of the afternoon on the 4th is reported as 0:30 on the 5th, because Tick moves the day
  // only on the way to 1:00.
  if (hour == 12) {
    hour24 = afternoon ? 0 : 12;
    if (afternoon) AddDays(dayNow, monthNow, yearNow, 1);
  } else if (afternoon) {
    hour24 = hour + 12;
  }
}

void SystemClock::ScheduleLinked(ClockEvent& e) const {
  int h = 0;
  Now24(h, e.day, e.month, e.year);
  // At 22:10 an alarm for 7:30 goes to tomorrow; one for the current minute stays today, so it can
  // still fire.
  if (e.hour < h || (e.hour == h && e.minute < minute)) AddDays(e.day, e.month, e.year, 1);
}

// Once and Daily count from today, the longer repeats from the event's own date. CheckEvents
// passes Once only for linked alarms, as it erases other one-time events. Months are equally long,
// so a monthly event keeps its day.
void SystemClock::MoveOn(ClockEvent& e, ClockEventRepeat repeat, int today, int thisMonth, int thisYear) {
  switch (repeat) {
    case ClockEventRepeat::Once:
    case ClockEventRepeat::Daily:
      e.day = today;
      e.month = thisMonth;
      e.year = thisYear;
      AddDays(e.day, e.month, e.year, 1);
      break;
    case ClockEventRepeat::Weekly:
      AddDays(e.day, e.month, e.year, 7);
      break;
    case ClockEventRepeat::Monthly:
      ++e.month;
      if (e.month > kMonthsPerYear) {
        e.month = 1;
        ++e.year;
      }
      break;
    case ClockEventRepeat::Yearly:
      ++e.year;
      break;
  }
}

void SystemClock::CheckEvents() {
  int hour24 = 0, day24 = 0, month24 = 0, year24 = 0;
  Now24(hour24, day24, month24, year24);
  size_t i = 0;
  while (i < events.size()) {
    const ClockEvent& e = events[i];
    // The match is to the exact minute, so a check must fall within that minute for the event to
    // fire. Linked alarms compare in 24-hour form, others with the clock's fields as they stand.
    const bool due = e.linkedToAlarm ? e.hour == hour24 && e.minute == minute && e.day == day24 &&
                                           e.month == month24 && e.year == year24
                                     : e.hour == hour && e.minute == minute && e.day == day && e.month == month &&
                                           e.year == year;
    if (!due) {
      ++i;
      continue;
    }
    // Listeners may add to the list (the alarm clock does), so they get a copy.
    const engine::UnityEvent<> trigger = e.onTrigger;
    const std::string name = e.name;
    const ClockEventRepeat repeat = e.repeat;
    if (e.linkedToAlarm) {
      const int alarmId = e.alarmId;
      // A word that does not parse gives an empty optional, which is not equal to true, so the
      // alarm counts as off.
      const bool on = FlagWords::Parse(PlayerPrefs::GetString(AlarmEnabledKey(alarmId))) == true;
      // Moved before the listeners run, so the alarm is past its minute whatever they do;
      // an alarm that is off moves too, or it could never ring again once switched on.
      MoveOn(events[i], repeat, day24, month24, year24);
      if (on) {
        trigger.Invoke();
        Debug::Log("Clock event '" + name + "' fired", this);
        // A one-time alarm goes off by losing its key; its event stays in the list, already moved
        // to tomorrow.
        if (repeat == ClockEventRepeat::Once) PlayerPrefs::DeleteKey(AlarmEnabledKey(alarmId));
      }
      ++i;
      continue;
    }
    trigger.Invoke();
    Debug::Log("Clock event '" + name + "' fired", this);
    // A listener may have shortened the list, and the lines below index it at i.
    if (i >= events.size()) break;
    if (repeat == ClockEventRepeat::Once) {
      events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
      // The next event has moved into place i, so i is not raised.
      continue;
    }
    MoveOn(events[i], repeat, day, month, year);
    ++i;
  }
  // Each run of the routine waits once and then ends, so the next is started here; clearing
  // checkEvents ends the chain.
  if (checkEvents) StartCoroutine(kEventRoutine);
}

IEnumerator SystemClock::EventRoutine() {
  co_yield WaitForSeconds(eventCheckInterval);
  CheckEvents();
}

void SystemClock::AddDefaultEvent() {
  ClockEvent e;
  e.name = kDefaultEventName;
  events.push_back(std::move(e));
}

}  // namespace game
