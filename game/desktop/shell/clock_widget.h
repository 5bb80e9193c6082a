#pragma once
// Shows the in-game clock on the desktop: analog hands, a digital time text or a date.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/ui/text.h"

namespace game {

class SystemClock;

enum class ClockDisplay { Analog = 0, DigitalTime = 1, Date = 2 };
enum class ClockDateOrder { DayMonthYear = 0, MonthDayYear = 1, YearMonthDay = 2 };

class ClockWidget : public engine::MonoBehaviour {
  ENGINE_OBJECT(ClockWidget, engine::MonoBehaviour)

 public:
  // Name of the scene object a widget without a clock looks for.
  static constexpr const char* kClockObjectName = "SystemClock";
  static constexpr const char* kAfternoonSuffix = " PM";
  static constexpr const char* kMorningSuffix = " AM";
  static constexpr const char* kTimeSeparator = ":";

  engine::Ref<SystemClock> clock;
  bool showHalfSuffix = false;
  bool showSeconds = false;
  ClockDisplay display = ClockDisplay::Analog;
  ClockDateOrder dateOrder = ClockDateOrder::DayMonthYear;
  engine::Ref<engine::Transform> hourHand;
  engine::Ref<engine::Transform> minuteHand;
  engine::Ref<engine::Transform> secondHand;
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Text> dateText;

  void Start() override;
  void Update() override;
  void ShowAnalog();
  void ShowTime();
  void ShowDate();

  // The digital text of a time, as ShowTime sets it.
  static std::string FormatTime(int hour, int minute, bool withSeconds, float seconds);
  static std::string FormatDate(int day, int month, int year, ClockDateOrder order);

  static void Declare(engine::Declaration<ClockWidget>& d);
};

}  // namespace game
