#include "game/flow/name_entry_list.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/flow/main_menu.h"

namespace game {

namespace {

[[maybe_unused]] const bool kReset =
    (engine::World::RegisterStaticReset([] { NameEntryList::instance = nullptr; }), true);

// Decodes one UTF-8 character; a malformed byte stands for itself, so odd input still
// compares byte for byte.
char32_t NextCodePoint(const std::string& s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](size_t k) {
    return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
  };
  auto bits = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
  if (b0 >= 0xC2 && b0 < 0xE0 && cont(1)) {
    char32_t c = (static_cast<char32_t>(b0 & 0x1F) << 6) | bits(1);
    i += 2;
    return c;
  }
  if (b0 >= 0xE0 && b0 < 0xF0 && cont(1) && cont(2)) {
    char32_t c = (static_cast<char32_t>(b0 & 0x0F) << 12) | (bits(1) << 6) | bits(2);
    i += 3;
    return c;
  }
  if (b0 >= 0xF0 && b0 < 0xF5 && cont(1) && cont(2) && cont(3)) {
    char32_t c = (static_cast<char32_t>(b0 & 0x07) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
    i += 4;
    return c;
  }
  ++i;
  return b0 < 0x80 ? b0 : 0x110000 + b0;  // outside Unicode: never equals a real character
}

char32_t SimpleUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0xB5) return c;
  if (c == 0xB5) return 0x39C;  // micro sign -> Greek capital mu
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x131) return U'I';
    if (c == 0x17F) return U'S';
    const bool oddLower = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool evenLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddLower && (c & 1)) return c - 1;
    if (evenLower && !(c & 1)) return c - 1;
    return c;
  }
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 0x20;
  if (c == 0x3C2) return 0x3A3;  // final sigma
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

}  // namespace

bool EqualsOrdinalIgnoreCase(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (SimpleUpper(NextCodePoint(a, i)) != SimpleUpper(NextCodePoint(b, j))) return false;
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

int NameEntryList::IndexOfInput() const {
  const std::string& typed = inputField->text();
  for (size_t i = 0; i < entries.size(); ++i)
    if (EqualsOrdinalIgnoreCase(entries[i], typed)) return static_cast<int>(i);
  return -1;
}

void NameEntryList::Check() {
  const int match = IndexOfInput();
  if (match >= 0) {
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
