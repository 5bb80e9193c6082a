#pragma once
// The in-game computer's own clock and calendar: a scaled second counter turned into
// minutes, hours and a calendar of 12 months of 29 days (no weekdays, no leap years),
// with a twelve- or 24-hour hour and an afternoon flag, kept in the saved preferences.
// Dated events fire on a repeating timer when their time and date equal the clock's.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/data/declare.h"

namespace game {

enum class ClockStartHalf { Afternoon = 0, Morning = 1, Unset = 2 };
enum class ClockEventRepeat { Once = 0, Daily = 1, Weekly = 2, Monthly = 3, Yearly = 4 };

class SystemClock : public engine::MonoBehaviour {
  ENGINE_OBJECT(SystemClock, engine::MonoBehaviour)

 public:
  // Saved preferences; no profile prefix, the clock is shared by all profiles.
  static constexpr const char* kMinuteKey = "ClockMinute";
  static constexpr const char* kHourKey = "ClockHour";
  static constexpr const char* kDayKey = "ClockDay";
  static constexpr const char* kMonthKey = "ClockMonth";
  static constexpr const char* kYearKey = "ClockYear";
  // 1 afternoon, 0 morning; the messenger reads it for its time stamps.
  static constexpr const char* kAfternoonKey = "ClockAfternoon";
  // "true" or "false".
  static constexpr const char* kModeKey = "ClockTwelveHour";
  // An alarm's enabled flag lives under kAlarmKey + number + kAlarmEnabledSuffix, written
  // by the alarm clock as the word "true"; the key is deleted while the alarm is off.
  static constexpr const char* kAlarmKey = "Alarm";
  static constexpr const char* kAlarmEnabledSuffix = "_enabled";
  // The alarm clock's other keys per alarm: kAlarmKey + number + suffix, no prefix.
  static constexpr const char* kAlarmTitleSuffix = "_title";
  static constexpr const char* kAlarmHourSuffix = "_hour";
  static constexpr const char* kAlarmMinuteSuffix = "_minute";
  static constexpr const char* kAlarmRepeatSuffix = "_repeat";
  static constexpr const char* kAlarmSuffixes[] = {kAlarmTitleSuffix, kAlarmHourSuffix, kAlarmMinuteSuffix,
                                                   kAlarmRepeatSuffix, kAlarmEnabledSuffix};
  static constexpr int kAlarmCount = 4;
  static constexpr const char* kEventRoutine = "EventRoutine";
  static constexpr const char* kDefaultEventName = "New Event";
  static constexpr int kDaysPerMonth = 29;
  static constexpr int kMonthsPerYear = 12;
  static constexpr float kSecondsPerMinute = 59.0f;

  // A dated event of the clock; the alarm clock fills one in and appends it to `events`.
  // A linked event is an alarm's: its hour is in 24-hour form, it rings only while its
  // alarm is on, and once its minute has come it moves to its next date (a `Once` alarm
  // that rang is switched off), so it rings at most once per clock minute.
  struct ClockEvent {
    std::string name;
    ClockEventRepeat repeat = ClockEventRepeat::Once;
    int hour = 0;
    int minute = 0;
    int day = 1;
    int month = 1;
    int year = 2019;
    engine::UnityEvent<> onTrigger;
    int alarmId = 0;
    bool linkedToAlarm = false;

    ClockEvent() = default;
    static void Declare(engine::Declaration<ClockEvent>& d);
  };

  float speed = 10.0f;
  int day = 1;
  int month = 1;
  int year = 2019;
  int hour = 0;
  int minute = 0;
  float seconds = 0.0f;
  bool saveToPreferences = true;
  bool twelveHourMode = true;
  bool checkEvents = true;
  float eventCheckInterval = 1.0f;
  ClockStartHalf startHalf = ClockStartHalf::Afternoon;
  std::vector<ClockEvent> events;
  bool afternoon = false;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Tick();
  void Load();
  void Save();
  void DeleteSaved();
  void SetTwelveHourMode(bool value);
  void ConvertHour();
  void UpdateHalfOfDay();
  void CheckEvents();
  engine::IEnumerator EventRoutine();
  void AddDefaultEvent();

  // The enabled key of alarm `alarmId`.
  static std::string AlarmEnabledKey(int alarmId);

  // The time and date now, with the hour in 24-hour form whatever the mode. In twelve-hour
  // mode 12 of the afternoon half is midnight, which already belongs to the next day.
  void Now24(int& hour24, int& dayNow, int& monthNow, int& yearNow) const;
  // Dates a linked event on the next day its 24-hour time comes: today when that time is
  // now or still ahead, otherwise tomorrow.
  void ScheduleLinked(ClockEvent& e) const;

  static void Declare(engine::Declaration<SystemClock>& d);

 private:
  // An event that came due moves to its next date; `Once` and `Daily` go to the day after
  // the given one.
  static void MoveOn(ClockEvent& e, ClockEventRepeat repeat, int today, int thisMonth, int thisYear);
};

using ClockEvent = SystemClock::ClockEvent;

}  // namespace game
