/*
 * Stores one alarm as texts in the preferences and keeps its on/off switch in step with them. Save
 * writes the fields and then calls Enable or Disable, which change both the stored flag and the
 * switch; SyncSwitch goes the other way, from the stored flag to the switch. The static helpers
 * build the keys and texts that the alarm screen uses as well.
 */
#include "game/apps/alarm/alarm_item.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/text.h"
#include "game/desktop/kit/flag_words.h"

using namespace engine;

namespace game {

void AlarmItem::Declare(Declaration<AlarmItem>& d) {
  d.Field("toggle", &AlarmItem::toggle)
      .Field("id", &AlarmItem::id)
      .Field("title", &AlarmItem::title)
      .Field("hour", &AlarmItem::hour)
      .Field("minute", &AlarmItem::minute)
      .Field("repeat", &AlarmItem::repeat)
      .Field("enabled", &AlarmItem::enabled)
      .Method("EnsureSaved", &AlarmItem::EnsureSaved)
      .Method("Save", &AlarmItem::Save)
      .Method("Enable", &AlarmItem::Enable)
      .Method("Disable", &AlarmItem::Disable)
      .Method("SyncSwitch", &AlarmItem::SyncSwitch)
      .Method("RefreshLabels", &AlarmItem::RefreshLabels)
      .Method("DeleteKeys", &AlarmItem::DeleteKeys)
      .Method("Remove", &AlarmItem::Remove);
}

ENGINE_REGISTER(AlarmItem)

std::string AlarmItem::Key(int n, const char* suffix) {
  return std::string(SystemClock::kAlarmKey) + std::to_string(n) + suffix;
}

std::string AlarmItem::RepeatText(int value) {
  // The range check guards the array access; callers take the empty text as a sign to leave the
  // saved repeat alone.
  if (value < 0 || value >= static_cast<int>(std::size(kRepeatTexts))) return {};
  return kRepeatTexts[value];
}

ClockEventRepeat AlarmItem::RepeatOf(const std::string& text) {
  // The position in the array is the enum value, so the texts must keep the enum's order.
  for (size_t i = 0; i < std::size(kRepeatTexts); ++i)
    if (text == kRepeatTexts[i]) return static_cast<ClockEventRepeat>(i);
  return ClockEventRepeat::Once;
}

std::string AlarmItem::TimeLabelText(const std::string& prefix, int n) {
  // Saved "8", "30" and "Daily" give "8:30", a line break and "Daily"; nothing is padded.
  return PlayerPrefs::GetString(prefix + Key(n, kHourSuffix)) + kTimeSeparator +
         PlayerPrefs::GetString(prefix + Key(n, kMinuteSuffix)) + kLineBreak +
         PlayerPrefs::GetString(prefix + Key(n, kRepeatSuffix));
}

void AlarmItem::EnsureSaved() {
  // The title key alone stands for the whole alarm being saved.
  if (!PlayerPrefs::HasKey(Key(id, kTitleSuffix))) Save();
}

void AlarmItem::Save() {
  PlayerPrefs::SetString(Key(id, kTitleSuffix), title);
  PlayerPrefs::SetString(Key(id, kHourSuffix), std::to_string(hour));
  PlayerPrefs::SetString(Key(id, kMinuteSuffix), std::to_string(minute));
  const std::string repeatText = RepeatText(static_cast<int>(repeat));
  if (!repeatText.empty()) PlayerPrefs::SetString(Key(id, kRepeatSuffix), repeatText);
  // The `enabled` field decides here, so saving again overrides what the user last set on the
  // switch.
  if (enabled) Enable();
  else Disable();
}

void AlarmItem::Enable() {
  // The flag is stored before the switch is checked, so an alarm without a switch still turns on.
  PlayerPrefs::SetString(SystemClock::AlarmEnabledKey(id), FlagWords::kTrue);
  if (!toggle) return;
  toggle->isOn = true;
  toggle->Refresh();
}

void AlarmItem::Disable() {
  // Off is stored as a missing key, not as a false value.
  PlayerPrefs::DeleteKey(SystemClock::AlarmEnabledKey(id));
  if (!toggle) return;
  toggle->isOn = false;
  toggle->Refresh();
}

void AlarmItem::SyncSwitch() {
  if (!toggle) return;
  toggle->isOn = FlagWords::Parse(PlayerPrefs::GetString(SystemClock::AlarmEnabledKey(id))) == true;
  toggle->Refresh();
}

void AlarmItem::SetLabel(const char* child, const std::string& text) {
  if (const Ref<Transform> t = transform()->Find(child))
    if (const Ref<Text> label = t->gameObject()->GetComponent<Text>()) label->set_text(text);
}

void AlarmItem::RefreshLabels() {
  SetLabel(kTitleLabel, PlayerPrefs::GetString(Key(id, kTitleSuffix)));
  SetLabel(kTimeLabel, TimeLabelText("", id));
  // Refreshing also turns the alarm on, whatever its flag was.
  Enable();
}

void AlarmItem::DeleteKeys() {
  // With the title key gone, the next EnsureSaved writes the field values again.
  PlayerPrefs::DeleteKey(SystemClock::AlarmEnabledKey(id));
  PlayerPrefs::DeleteKey(Key(id, kTitleSuffix));
  PlayerPrefs::DeleteKey(Key(id, kHourSuffix));
  PlayerPrefs::DeleteKey(Key(id, kMinuteSuffix));
  PlayerPrefs::DeleteKey(Key(id, kRepeatSuffix));
}

// Removes only the object; the saved keys stay until DeleteKeys is called.
void AlarmItem::Remove() { Destroy(gameObject()); }

}  // namespace game
