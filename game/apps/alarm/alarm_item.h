#pragma once
// One of the alarm clock's four alarms: an entry in the alarm list with a title label, a
// time label and an on/off switch. The alarm itself lives in the saved preferences under
// keys built from the clock's alarm key text and `id`; the fields are only the values of
// the first save and are never read back.
#include <string>

#include "engine/core/behaviour.h"
#include "game/desktop/shell/system_clock.h"
#include "game/desktop/shell/toggle_switch.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AlarmItem : public engine::MonoBehaviour {
  ENGINE_OBJECT(AlarmItem, engine::MonoBehaviour)

 public:
  static constexpr const char* kTitleSuffix = SystemClock::kAlarmTitleSuffix;
  static constexpr const char* kHourSuffix = SystemClock::kAlarmHourSuffix;
  static constexpr const char* kMinuteSuffix = SystemClock::kAlarmMinuteSuffix;
  static constexpr const char* kRepeatSuffix = SystemClock::kAlarmRepeatSuffix;
  static constexpr const char* kDefaultTitle = "Alarm";
  static constexpr const char* kTitleLabel = "Title";
  static constexpr const char* kTimeLabel = "Time";
  static constexpr const char* kTimeSeparator = ":";
  static constexpr const char* kLineBreak = "\n";
  // One text per ClockEventRepeat value, 0 to 4.
  static constexpr const char* kRepeatTexts[] = {"Once", "Daily", "Weekly", "Monthly", "Yearly"};

  engine::Ref<ToggleSwitch> toggle;
  int id = 0;
  std::string title = kDefaultTitle;
  int hour = 8;
  int minute = 30;
  ClockEventRepeat repeat = ClockEventRepeat::Once;
  bool enabled = false;

  void Start() override { EnsureSaved(); }
  void EnsureSaved();
  void Save();
  void Enable();
  void Disable();
  void SyncSwitch();
  void RefreshLabels();
  void DeleteKeys();
  void Remove();

  // Keys of alarm `n` (no profile prefix: the clock reads the enabled key as it is).
  static std::string Key(int n, const char* suffix);
  // The repeat text of a value 0..4; empty otherwise.
  static std::string RepeatText(int value);
  // The value whose text this is; `Once` when none is.
  static ClockEventRepeat RepeatOf(const std::string& text);
  // Saved hour + separator + saved minute + line break + saved repeat, under `prefix`.
  static std::string TimeLabelText(const std::string& prefix, int n);

  static void Declare(engine::Declaration<AlarmItem>& d);

 private:
  void SetLabel(const char* child, const std::string& text);
};

}  // namespace game
