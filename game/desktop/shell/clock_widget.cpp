/*
 * Each frame the widget takes the time held by a SystemClock and shows it in one of three ways: on
 * hands, as a time text or as a date text. Start fills in a missing clock and the text the chosen
 * display needs, and Update then picks the matching Show method. The two formatters use only their
 * arguments, so they work without a widget.
 */
#include "game/desktop/shell/clock_widget.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "game/desktop/shell/system_clock.h"

using namespace engine;

namespace game {

namespace {

// Pads 0 to 9, so 7 becomes "07"; negative numbers and those from 10 up are left as they are.
std::string TwoDigits(int v) { return (v >= 0 && v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

void ClockWidget::Declare(Declaration<ClockWidget>& d) {
  d.Field("clock", &ClockWidget::clock)
      .Field("showHalfSuffix", &ClockWidget::showHalfSuffix)
      .Field("showSeconds", &ClockWidget::showSeconds)
      .Field("display", &ClockWidget::display)
      .Field("dateOrder", &ClockWidget::dateOrder)
      .Field("hourHand", &ClockWidget::hourHand)
      .Field("minuteHand", &ClockWidget::minuteHand)
      .Field("secondHand", &ClockWidget::secondHand)
      .Field("timeText", &ClockWidget::timeText)
      .Field("dateText", &ClockWidget::dateText)
      .Method("ShowAnalog", &ClockWidget::ShowAnalog)
      .Method("ShowTime", &ClockWidget::ShowTime)
      .Method("ShowDate", &ClockWidget::ShowDate);
}

ENGINE_REGISTER(ClockWidget)

void ClockWidget::Start() {
  // A clock already assigned wins; the search by object name runs only without one.
  if (!clock) {
    if (Ref<GameObject> go = GameObject::Find(kClockObjectName)) clock = go->GetComponent<SystemClock>();
  }
  if (display == ClockDisplay::DigitalTime && !timeText) timeText = GetComponent<Text>();
  if (display == ClockDisplay::Date && !dateText) dateText = GetComponent<Text>();
}

void ClockWidget::Update() {
  switch (display) {
    case ClockDisplay::Analog: ShowAnalog(); break;
    case ClockDisplay::DigitalTime: ShowTime(); break;
    case ClockDisplay::Date: ShowDate(); break;
  }
}

void ClockWidget::ShowAnalog() {
  // Negative angles about z turn the hands clockwise on screen.
  hourHand->set_localRotation(Quaternion::Euler(0.0f, 0.0f, -30.0f * static_cast<float>(clock->hour)));
  // A full turn is 60 steps of 6 degrees, so minute 15 gives -90, a quarter turn.
  minuteHand->set_localRotation(Quaternion::Euler(0.0f, 0.0f, -6.0f * static_cast<float>(clock->minute)));
  if (showSeconds) secondHand->set_localRotation(Quaternion::Euler(0.0f, 0.0f, -6.0f * clock->seconds));
}

std::string ClockWidget::FormatTime(int hour, int minute, bool withSeconds, float seconds) {
  std::string text = TwoDigits(hour) + kTimeSeparator + TwoDigits(minute);
  if (withSeconds) text += kTimeSeparator + TwoDigits(static_cast<int>(std::lround(seconds)));
  return text;
}

// Day and month are not padded: day 5, month 3, year 2024 gives "5/3/2024" in the default order.
std::string ClockWidget::FormatDate(int day, int month, int year, ClockDateOrder order) {
  const std::string d = std::to_string(day), m = std::to_string(month), y = std::to_string(year);
  switch (order) {
    case ClockDateOrder::MonthDayYear: return m + "/" + d + "/" + y;
    case ClockDateOrder::YearMonthDay: return y + "/" + m + "/" + d;
    case ClockDateOrder::DayMonthYear: break;
  }
  return d + "/" + m + "/" + y;
}

void ClockWidget::ShowTime() {
  const SystemClock& c = *clock;
  std::string text = FormatTime(c.hour, c.minute, showSeconds, c.seconds);
  // The suffix is added only while the clock itself runs in twelve-hour mode; the hour is shown as
  // the clock holds it, with no conversion here.
  if (c.twelveHourMode && showHalfSuffix) text += c.afternoon ? kAfternoonSuffix : kMorningSuffix;
  timeText->set_text(text);
}

void ClockWidget::ShowDate() {
  const SystemClock& c = *clock;
  dateText->set_text(FormatDate(c.day, c.month, c.year, dateOrder));
}

}  // namespace game
