/*
 * Steps a current index through a list of text entries and mirrors it in two labels, an animation
 * and a row of dots. Initialize settles the start index, from the saved preferences if asked, and
 * each step moves on from there, firing the entry's own event and then the shared one. A clamping
 * helper pulls stray indexes back into the list, and its callers first make sure the list is not
 * empty. Adding an entry touches only the data, while removing one initializes again.
 */
#include "game/desktop/kit/scroll_wheel_picker.h"

#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/data/instantiate.h"
#include "engine/io/player_prefs.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

using namespace engine;

namespace game {

void WheelPickerEntry::Declare(Declaration<WheelPickerEntry>& d) {
  d.Field("text", &WheelPickerEntry::text).Field("onSelected", &WheelPickerEntry::onSelected);
}

void ScrollWheelPicker::Declare(Declaration<ScrollWheelPicker>& d) {
  d.Field("animator", &ScrollWheelPicker::animator)
      .Field("valueText", &ScrollWheelPicker::valueText)
      .Field("previousText", &ScrollWheelPicker::previousText)
      .Field("dotsParent", &ScrollWheelPicker::dotsParent)
      .Field("dotPrefab", &ScrollWheelPicker::dotPrefab)
      .Field("lastAddedText", &ScrollWheelPicker::lastAddedText)
      .Field("saveIndex", &ScrollWheelPicker::saveIndex)
      .Field("keyName", &ScrollWheelPicker::keyName)
      .Field("showDots", &ScrollWheelPicker::showDots)
      .Field("invokeOnStart", &ScrollWheelPicker::invokeOnStart)
      .Field("reverseAnimation", &ScrollWheelPicker::reverseAnimation)
      .Field("wrapAround", &ScrollWheelPicker::wrapAround)
      .Field("startIndex", &ScrollWheelPicker::startIndex)
      .Field("currentIndex", &ScrollWheelPicker::currentIndex)
      .Field("entries", &ScrollWheelPicker::entries)
      .Field("onChanged", &ScrollWheelPicker::onChanged)
      .Method("Initialize", &ScrollWheelPicker::Initialize)
      .Method("Next", &ScrollWheelPicker::Next)
      .Method("Previous", &ScrollWheelPicker::Previous)
      .Method("AddEntry", &ScrollWheelPicker::AddEntry)
      .Method("AddEmptyEntry", &ScrollWheelPicker::AddEmptyEntry)
      .Method("RemoveEntry", &ScrollWheelPicker::RemoveEntry)
      .Method("ShowCurrent", &ScrollWheelPicker::ShowCurrent)
      .Method("BuildDots", &ScrollWheelPicker::BuildDots);
}

ENGINE_REGISTER(ScrollWheelPicker)

void ScrollWheelPicker::Start() {
  if (!animator) animator = GetComponent<Animator>();
  // Initialize and Step write to both texts without testing them, so the setup ends here when one
  // is missing.
  if (!valueText || !previousText) {
    Debug::LogError("The wheel picker needs its value and previous texts", this);
    return;
  }
  Initialize();
  // Initialize leaves an empty list alone, so currentIndex may be used as an index only when
  // entries exist.
  if (invokeOnStart && !entries.empty()) {
    entries[static_cast<size_t>(currentIndex)].onSelected.Invoke();
    onChanged.Invoke(currentIndex);
  }
}

// Needs at least one entry: with none, last is -1 and no valid index exists. With five entries, 7
// becomes 4 and -2 becomes 0, each with a warning.
int ScrollWheelPicker::Clamped(int index, const char* what) const {
  const int last = static_cast<int>(entries.size()) - 1;
  if (index >= 0 && index <= last) return index;
  const int clamped = index < 0 ? 0 : last;
  Debug::LogWarning("Wheel picker '" + gameObject()->name() + "': " + what + " " + std::to_string(index) +
                        " is outside its " + std::to_string(entries.size()) + " entries; showing " +
                        std::to_string(clamped),
                    this);
  return clamped;
}

void ScrollWheelPicker::Initialize() {
  if (entries.empty()) return;
  if (saveIndex) {
    // A stored index wins over the declared start index; when there is none, the start index is
    // stored as the first value.
    if (PlayerPrefs::HasKey(SavedKey())) startIndex = PlayerPrefs::GetInt(SavedKey());
    else PlayerPrefs::SetInt(SavedKey(), startIndex);
  }
  const int shown = Clamped(startIndex, saveIndex ? "the saved index" : "the start index");
  // An index left over from a longer list is corrected in the preferences too, so the same warning
  // does not return at the next start.
  if (shown != startIndex) {
    startIndex = shown;
    if (saveIndex) PlayerPrefs::SetInt(SavedKey(), startIndex);
  }
  valueText->set_text(entries[static_cast<size_t>(startIndex)].text);
  previousText->set_text(valueText->text());
  currentIndex = startIndex;
  if (showDots) BuildDots();
  else if (dotsParent) Object::Destroy(dotsParent->gameObject());
}

void ScrollWheelPicker::Next() { Step(1); }
void ScrollWheelPicker::Previous() { Step(-1); }

void ScrollWheelPicker::Step(int direction) {
  // Nothing to step through; the runtime's index failure would only end the click.
  if (entries.empty()) return;
  const int count = static_cast<int>(entries.size());
  const int end = direction > 0 ? count - 1 : 0;
  // At the end of the list without wrapping, labels, events and animation are left alone; only the
  // save and the dots below still run.
  if (wrapAround || currentIndex != end) {
    previousText->set_text(valueText->text());
    currentIndex = Clamped(currentIndex, "the current index");
    // Adding count keeps the sum from going negative: with five entries, back from 0 gives (0 - 1
    // + 5) % 5 = 4, and forward from 4 gives 10 % 5 = 0.
    currentIndex = (currentIndex + direction + count) % count;
    // A copy: a listener may change the entries.
    const WheelPickerEntry entry = entries[static_cast<size_t>(currentIndex)];
    valueText->set_text(entry.text);
    entry.onSelected.Invoke();
    onChanged.Invoke(currentIndex);
    if (animator) {
      // reverseAnimation swaps the two states without changing which entry is chosen.
      const bool forward = (direction > 0) != reverseAnimation;
      animator->Play("");
      animator->StopPlayback();
      // From the start, also when the same step runs twice in a row.
      animator->Play(forward ? kNextState : kPreviousState, -1, 0.0f);
    }
  }
  if (saveIndex) PlayerPrefs::SetInt(SavedKey(), currentIndex);
  if (showDots) UpdateDots();
}

void ScrollWheelPicker::UpdateDots() {
  if (!dotsParent) return;
  // Dots beyond the children that exist are skipped.
  const int n = std::min(static_cast<int>(entries.size()), dotsParent->childCount());
  for (int i = 0; i < n; ++i) {
    const Ref<Transform> dot = dotsParent->GetChild(i);
    if (const Ref<Transform> on = dot->Find(kActiveDot)) on->gameObject()->SetActive(i == currentIndex);
    if (const Ref<Transform> off = dot->Find(kInactiveDot)) off->gameObject()->SetActive(i != currentIndex);
  }
}

// Redraws after currentIndex or the entries were changed directly; no event fires and nothing is
// saved.
void ScrollWheelPicker::ShowCurrent() {
  if (entries.empty()) return;
  currentIndex = Clamped(currentIndex, "the index");
  valueText->set_text(entries[static_cast<size_t>(currentIndex)].text);
  BuildDots();
}

// Replaces the old dots with one per entry, in entry order, since UpdateDots matches child i to
// entry i.
void ScrollWheelPicker::BuildDots() {
  if (!showDots || !dotsParent) return;
  // Detached first: destroying waits for the frame's end, and the dots are counted by index.
  while (dotsParent->childCount() > 0) {
    const Ref<Transform> old = dotsParent->GetChild(dotsParent->childCount() - 1);
    old->SetParent(Ref<Transform>(), false);
    Object::Destroy(old->gameObject());
  }
  if (!dotPrefab) return;
  for (const WheelPickerEntry& entry : entries) {
    Ref<GameObject> dot = Instantiate(dotPrefab, Vector3::zero(), Quaternion::identity());
    dot->transform()->SetParent(dotsParent, false);
    dot->set_name(entry.text);
  }
  UpdateDots();
}

// Label and dots stay as they are until ShowCurrent or Initialize runs, so several entries can be
// added before one redraw.
void ScrollWheelPicker::AddEntry(std::string text) {
  lastAddedText = text;
  WheelPickerEntry entry;
  entry.text = std::move(text);
  entries.push_back(std::move(entry));
}

void ScrollWheelPicker::AddEmptyEntry() { entries.emplace_back(); }

// Removes the first entry with this text, then goes back to the start index or the saved one.
// Removing the only entry leaves the labels as they were, because Initialize returns on an empty
// list.
void ScrollWheelPicker::RemoveEntry(std::string text) {
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->text == text) {
      entries.erase(it);
      break;
    }
  }
  Initialize();
}

}  // namespace game
