#pragma once
// The alarm clock application: four alarms read back from the saved preferences at
// start, shown in their entries and turned into linked events of the in-game clock (one
// per slot, updated in place by every save), and an edit page with a title input, hour
// and minute wheels and five repeat buttons. A ringing alarm shows a notification.
#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/apps/alarm/alarm_item.h"
#include "game/desktop/shell/notification_sender.h"
#include "game/desktop/kit/scroll_wheel_picker.h"
#include "game/desktop/shell/system_clock.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AlarmScreen : public engine::MonoBehaviour {
  ENGINE_OBJECT(AlarmScreen, engine::MonoBehaviour)

 public:
  static constexpr int kSlots = SystemClock::kAlarmCount;
  static constexpr const char* kEditedAlarmKey = "AlarmEdited";
  static constexpr const char* kNewAlarmTitle = "New Alarm";
  static constexpr const char* kDefaultNotificationTitle = "Alarm Clock";
  static constexpr const char* kLeadingZero = "0";

  engine::Ref<SystemClock> clock;
  engine::Ref<engine::InputField> titleInput;
  engine::Ref<engine::Text> hourText;
  engine::Ref<engine::Text> minuteText;
  engine::Ref<ScrollWheelPicker> hourPicker;
  engine::Ref<ScrollWheelPicker> minutePicker;
  engine::Ref<NotificationSender> notifier;
  engine::Ref<engine::GameObject> alarm1;
  engine::Ref<engine::GameObject> alarm2;
  engine::Ref<engine::GameObject> alarm3;
  engine::Ref<engine::GameObject> alarm4;
  std::string notificationTitle = kDefaultNotificationTitle;
  // Empty: the screen, its items and the clock share their keys only without a prefix.
  std::string keyPrefix;
  int selectedRepeat = 0;

  void Start() override { FillPickers(); }
  void FillPickers();
  void LoadAlarms();
  void SelectOnce() { selectedRepeat = 0; }
  void SelectDaily() { selectedRepeat = 1; }
  void SelectWeekly() { selectedRepeat = 2; }
  void SelectMonthly() { selectedRepeat = 3; }
  void SelectYearly() { selectedRepeat = 4; }
  void EditAlarm(int n);
  void SaveEditedAlarm();
  // Scene wiring from the wheels' onChanged to the two texts the save reads.
  void PickHour(int index);
  void PickMinute(int index);

  static void Declare(engine::Declaration<AlarmScreen>& d);

 private:
  engine::Ref<engine::GameObject> Slot(int n) const;
  engine::Ref<AlarmItem> ItemOf(int n) const;
  std::string Saved(int n, const char* suffix) const;
  // The clock's linked event of alarm `n`, appended with the ringing listener when the
  // clock has none yet; then named, timed and dated for its next ring.
  void ScheduleAlarm(int n, const std::string& name, int hour, int minute, ClockEventRepeat repeat);
  void Ring(int n);
  std::function<void()> RingListener(int n);
  static void ShowPicked(const engine::Ref<ScrollWheelPicker>& picker, const engine::Ref<engine::Text>& text,
                         int index);
  // The number in `text` when it lies in first..last; otherwise reports it with `key`.
  bool ParseIn(const std::string& text, int first, int last, const std::string& key, int& value) const;
};

}  // namespace game
