/*
 * Checks the typed name against a list and turns the outcome into colours, label text and a stored
 * choice. Check looks the text up through IndexOfInput, then either publishes the listed entry and
 * closes the menu panel, or empties the field so the user can try again. Clear drops the choice
 * and closes the panel too. Awake publishes the shared instance, and the static reset empties it
 * so that it does not carry over into a new world.
 */
#include "game/flow/name_entry_list.h"

#include <unicode/uchar.h>

#include <string_view>

#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/io/text_reader.h"
#include "game/flow/main_menu.h"

namespace game {

namespace {

[[maybe_unused]] const bool kReset =
    (engine::World::RegisterStaticReset([] { NameEntryList::instance = nullptr; }), true);

}  // namespace

// Each string has its own position because two matching characters can differ in byte length: "ⱥ"
// takes 3 bytes and its upper-case form "Ⱥ" takes 2, so i moves by 3 while j moves by 2.
bool EqualsOrdinalIgnoreCase(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const engine::Utf8Step x = engine::DecodeUtf8(a, i), y = engine::DecodeUtf8(b, j);
    if (x.valid != y.valid) return false;
    if (x.valid) {
      if (u_toupper(static_cast<UChar32>(x.codePoint)) != u_toupper(static_cast<UChar32>(y.codePoint)))
        return false;
    } else if (std::string_view(a).substr(i, x.length) != std::string_view(b).substr(j, y.length)) {
      return false;  // malformed bytes match only the same bytes
    }
    i += x.length;
    j += y.length;
  }
  // Both strings must be used up: "Ann" against "Anna" leaves the loop with i = 3 and j = 3, and
  // fails because b has 4 bytes.
  return i == a.size() && j == b.size();
}

void NameEntryList::Awake() { instance = engine::Ref<NameEntryList>(this); }

void NameEntryList::Start() {
  // A handle, not `this`: the field may outlive this component.
  engine::Ref<NameEntryList> self(this);
  inputField->onEndEdit().AddListener(std::function<void(std::string)>([self](std::string) {
    if (self) self->ResetMark();
  }));
}

// The first match wins when entries differ only in case. Empty input matches only an empty entry.
int NameEntryList::IndexOfInput() const {
  const std::string& typed = inputField->text();
  for (size_t i = 0; i < entries.size(); ++i)
    if (EqualsOrdinalIgnoreCase(entries[i], typed)) return static_cast<int>(i);
  return -1;
}

void NameEntryList::Check() {
  const int match = IndexOfInput();
  if (match >= 0) {
    // The listed spelling is what gets stored, so typing "anna" for the entry "Anna" gives "Anna".
    const std::string entry = entries[static_cast<size_t>(match)];
    markGraphic->set_color(acceptedColour);
    frameGraphic->set_color(engine::Color(0.9f, 0.9f, 0.9f, 1.0f));
    resultLabel->set_text(entry);
    chosenEntry = entry;
    engine::FindObjectOfType<MainMenu>()->HideNameEntryPanel();
  } else {
    markGraphic->set_color(rejectedColour);
    frameGraphic->set_color(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    resultLabel->set_text("");
    chosenEntry.clear();
    inputField->set_text("");
    engine::FindObjectOfType<MainMenu>()->PlayUiSound(2, 0.5f);
  }
}

void NameEntryList::Clear() {
  markGraphic->set_color(acceptedColour);
  frameGraphic->set_color(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  resultLabel->set_text("");
  chosenEntry.clear();
  inputField->set_text("");
  engine::FindObjectOfType<MainMenu>()->HideNameEntryPanel();
}

void NameEntryList::ClearInput() { inputField->set_text(""); }

// The listener added in Start comes here when an edit ends, which takes back the rejection colour.
void NameEntryList::ResetMark() { markGraphic->set_color(acceptedColour); }

void NameEntryList::Declare(engine::Declaration<NameEntryList>& d) {
  d.Field("inputField", &NameEntryList::inputField)
      .Field("frameGraphic", &NameEntryList::frameGraphic)
      .Field("resultLabel", &NameEntryList::resultLabel)
      .Field("entries", &NameEntryList::entries)
      .Field("markGraphic", &NameEntryList::markGraphic)
      .Field("acceptedColour", &NameEntryList::acceptedColour)
      .Field("rejectedColour", &NameEntryList::rejectedColour)
      .Field("chosenEntry", &NameEntryList::chosenEntry)
      .Method("Check", &NameEntryList::Check)
      .Method("Clear", &NameEntryList::Clear)
      .Method("ClearInput", &NameEntryList::ClearInput)
      .Method("ResetMark", &NameEntryList::ResetMark);
}

ENGINE_REGISTER(NameEntryList)

}  // namespace game
