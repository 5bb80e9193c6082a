/*
 * Translates key codes to and from two sets of text: the code names, such as "LeftArrow", and the
 * input names, such as "left", that settings files use. The static list kKeys covers the ordinary
 * and mouse keys, and the KeyTables constructor adds the joystick buttons by formula and a few
 * alternative names. Tables() builds this once, on first use, and nothing changes it afterwards.
 * Going from code to text indexes an array; going from text to code is a hash lookup through
 * Lookup().
 */
#include "engine/input/key_code.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// One row of the fixed list; a null inputName means the key has no input name.
struct KeyEntry {
  KeyCode key;
  const char* name;
  const char* inputName;
};

// The maps keep the first key added under a name, so each name should appear once in its column.
// Input names are lower case, and printable keys use their own character. Keypad digits are put in
// brackets to differ from the top row: "[1]" is Keypad1 and "1" is Alpha1. In the same way "enter"
// is the keypad key and "return" the main one.
const KeyEntry kKeys[] = {
    {KeyCode::None, "None", nullptr},
    {KeyCode::Backspace, "Backspace", "backspace"},
    {KeyCode::Tab, "Tab", "tab"},
    {KeyCode::Clear, "Clear", "clear"},
    {KeyCode::Return, "Return", "return"},
    {KeyCode::Pause, "Pause", "pause"},
    {KeyCode::Escape, "Escape", "escape"},
    {KeyCode::Space, "Space", "space"},
    {KeyCode::Exclaim, "Exclaim", "!"},
    {KeyCode::DoubleQuote, "DoubleQuote", "\""},
    {KeyCode::Hash, "Hash", "#"},
    {KeyCode::Dollar, "Dollar", "$"},
    {KeyCode::Percent, "Percent", "%"},
    {KeyCode::Ampersand, "Ampersand", "&"},
    {KeyCode::Quote, "Quote", "'"},
    {KeyCode::LeftParen, "LeftParen", "("},
    {KeyCode::RightParen, "RightParen", ")"},
    {KeyCode::Asterisk, "Asterisk", "*"},
    {KeyCode::Plus, "Plus", "+"},
    {KeyCode::Comma, "Comma", ","},
    {KeyCode::Minus, "Minus", "-"},
    {KeyCode::Period, "Period", "."},
    {KeyCode::Slash, "Slash", "/"},
    {KeyCode::Alpha0, "Alpha0", "0"},
    {KeyCode::Alpha1, "Alpha1", "1"},
    {KeyCode::Alpha2, "Alpha2", "2"},
    {KeyCode::Alpha3, "Alpha3", "3"},
    {KeyCode::Alpha4, "Alpha4", "4"},
    {KeyCode::Alpha5, "Alpha5", "5"},
    {KeyCode::Alpha6, "Alpha6", "6"},
    {KeyCode::Alpha7, "Alpha7", "7"},
    {KeyCode::Alpha8, "Alpha8", "8"},
    {KeyCode::Alpha9, "Alpha9", "9"},
    {KeyCode::Colon, "Colon", ":"},
    {KeyCode::Semicolon, "Semicolon", ";"},
    {KeyCode::Less, "Less", "<"},
    {KeyCode::Equals, "Equals", "="},
    {KeyCode::Greater, "Greater", ">"},
    {KeyCode::Question, "Question", "?"},
    {KeyCode::At, "At", "@"},
    {KeyCode::LeftBracket, "LeftBracket", "["},
    {KeyCode::Backslash, "Backslash", "\\"},
    {KeyCode::RightBracket, "RightBracket", "]"},
    {KeyCode::Caret, "Caret", "^"},
    {KeyCode::Underscore, "Underscore", "_"},
    {KeyCode::BackQuote, "BackQuote", "`"},
    {KeyCode::A, "A", "a"},
    {KeyCode::B, "B", "b"},
    {KeyCode::C, "C", "c"},
    {KeyCode::D, "D", "d"},
    {KeyCode::E, "E", "e"},
    {KeyCode::F, "F", "f"},
    {KeyCode::G, "G", "g"},
    {KeyCode::H, "H", "h"},
    {KeyCode::I, "I", "i"},
    {KeyCode::J, "J", "j"},
    {KeyCode::K, "K", "k"},
    {KeyCode::L, "L", "l"},
    {KeyCode::M, "M", "m"},
    {KeyCode::N, "N", "n"},
    {KeyCode::O, "O", "o"},
    {KeyCode::P, "P", "p"},
    {KeyCode::Q, "Q", "q"},
    {KeyCode::R, "R", "r"},
    {KeyCode::S, "S", "s"},
    {KeyCode::T, "T", "t"},
    {KeyCode::U, "U", "u"},
    {KeyCode::V, "V", "v"},
    {KeyCode::W, "W", "w"},
    {KeyCode::X, "X", "x"},
    {KeyCode::Y, "Y", "y"},
    {KeyCode::Z, "Z", "z"},
    {KeyCode::LeftCurlyBracket, "LeftCurlyBracket", "{"},
    {KeyCode::Pipe, "Pipe", "|"},
    {KeyCode::RightCurlyBracket, "RightCurlyBracket", "}"},
    {KeyCode::Tilde, "Tilde", "~"},
    {KeyCode::Delete, "Delete", "delete"},
    {KeyCode::Keypad0, "Keypad0", "[0]"},
    {KeyCode::Keypad1, "Keypad1", "[1]"},
    {KeyCode::Keypad2, "Keypad2", "[2]"},
    {KeyCode::Keypad3, "Keypad3", "[3]"},
    {KeyCode::Keypad4, "Keypad4", "[4]"},
    {KeyCode::Keypad5, "Keypad5", "[5]"},
    {KeyCode::Keypad6, "Keypad6", "[6]"},
    {KeyCode::Keypad7, "Keypad7", "[7]"},
    {KeyCode::Keypad8, "Keypad8", "[8]"},
    {KeyCode::Keypad9, "Keypad9", "[9]"},
    {KeyCode::KeypadPeriod, "KeypadPeriod", "[.]"},
    {KeyCode::KeypadDivide, "KeypadDivide", "[/]"},
    {KeyCode::KeypadMultiply, "KeypadMultiply", "[*]"},
    {KeyCode::KeypadMinus, "KeypadMinus", "[-]"},
    {KeyCode::KeypadPlus, "KeypadPlus", "[+]"},
    {KeyCode::KeypadEnter, "KeypadEnter", "enter"},
    {KeyCode::KeypadEquals, "KeypadEquals", "equals"},
    {KeyCode::UpArrow, "UpArrow", "up"},
    {KeyCode::DownArrow, "DownArrow", "down"},
    {KeyCode::RightArrow, "RightArrow", "right"},
    {KeyCode::LeftArrow, "LeftArrow", "left"},
    {KeyCode::Insert, "Insert", "insert"},
    {KeyCode::Home, "Home", "home"},
    {KeyCode::End, "End", "end"},
    {KeyCode::PageUp, "PageUp", "page up"},
    {KeyCode::PageDown, "PageDown", "page down"},
    {KeyCode::F1, "F1", "f1"},
    {KeyCode::F2, "F2", "f2"},
    {KeyCode::F3, "F3", "f3"},
    {KeyCode::F4, "F4", "f4"},
    {KeyCode::F5, "F5", "f5"},
    {KeyCode::F6, "F6", "f6"},
    {KeyCode::F7, "F7", "f7"},
    {KeyCode::F8, "F8", "f8"},
    {KeyCode::F9, "F9", "f9"},
    {KeyCode::F10, "F10", "f10"},
    {KeyCode::F11, "F11", "f11"},
    {KeyCode::F12, "F12", "f12"},
    {KeyCode::F13, "F13", "f13"},
    {KeyCode::F14, "F14", "f14"},
    {KeyCode::F15, "F15", "f15"},
    {KeyCode::Numlock, "Numlock", "numlock"},
    {KeyCode::CapsLock, "CapsLock", "caps lock"},
    {KeyCode::ScrollLock, "ScrollLock", "scroll lock"},
    {KeyCode::RightShift, "RightShift", "right shift"},
    {KeyCode::LeftShift, "LeftShift", "left shift"},
    {KeyCode::RightControl, "RightControl", "right ctrl"},
    {KeyCode::LeftControl, "LeftControl", "left ctrl"},
    {KeyCode::RightAlt, "RightAlt", "right alt"},
    {KeyCode::LeftAlt, "LeftAlt", "left alt"},
    {KeyCode::RightCommand, "RightCommand", "right cmd"},
    {KeyCode::LeftCommand, "LeftCommand", "left cmd"},
    {KeyCode::LeftWindows, "LeftWindows", "left super"},
    {KeyCode::RightWindows, "RightWindows", "right super"},
    {KeyCode::AltGr, "AltGr", "alt gr"},
    {KeyCode::Help, "Help", "help"},
    {KeyCode::Print, "Print", "print screen"},
    {KeyCode::SysReq, "SysReq", "sys req"},
    {KeyCode::Break, "Break", "break"},
    {KeyCode::Menu, "Menu", "menu"},
    {KeyCode::Mouse0, "Mouse0", "mouse 0"},
    {KeyCode::Mouse1, "Mouse1", "mouse 1"},
    {KeyCode::Mouse2, "Mouse2", "mouse 2"},
    {KeyCode::Mouse3, "Mouse3", "mouse 3"},
    {KeyCode::Mouse4, "Mouse4", "mouse 4"},
    {KeyCode::Mouse5, "Mouse5", "mouse 5"},
    {KeyCode::Mouse6, "Mouse6", "mouse 6"},
};

// The arrays are indexed by the numeric key code, and an empty string there marks a code without a
// name. The maps hold the opposite direction.
struct KeyTables {
  std::string names[kKeyCodeCount];
  std::string inputNames[kKeyCodeCount];
  std::unordered_map<std::string, KeyCode> byName;
  std::unordered_map<std::string, KeyCode> byInputName;

  // Registers one key in all four tables. The code must lie from 0 up to but not including
  // kKeyCodeCount, as the array index is not checked.
  void Add(KeyCode key, std::string name, std::string inputName) {
    const int i = static_cast<int>(key);
    // The maps copy the strings before the arrays take them by move below; in the opposite order
    // the maps would be given moved-from text. emplace leaves an existing entry alone, so the
    // first key to claim a name keeps it.
    byName.emplace(name, key);
    // Keys without an input name stay out of the map; otherwise they would all compete for the
    // empty text.
    if (!inputName.empty()) byInputName.emplace(inputName, key);
    names[i] = std::move(name);
    inputNames[i] = std::move(inputName);
  }

  KeyTables() {
    // A null input name is turned into an empty string, since a std::string must not be built from
    // a null pointer.
    for (const KeyEntry& e : kKeys) Add(e.key, e.name, e.inputName ? e.inputName : "");
    // Joystick buttons follow a pattern: twenty per stick, stick 0 meaning any stick.
    for (int b = 0; b < 20; ++b) {
      // Codes 330 to 349 are the buttons of any stick, so button 5 is 335.
      Add(static_cast<KeyCode>(330 + b), "JoystickButton" + std::to_string(b),
          "joystick button " + std::to_string(b));
      // Each stick has a block of twenty codes from 350 on. Button 4 of stick 3 is 350 + 2 * 20 +
      // 4 = 394, named "Joystick3Button4" and "joystick 3 button 4". The highest is button 19 of
      // stick 8, 350 + 140 + 19 = 509, so kKeyCodeCount must be at least 510.
      for (int j = 1; j <= 8; ++j)
        Add(static_cast<KeyCode>(350 + (j - 1) * 20 + b),
            "Joystick" + std::to_string(j) + "Button" + std::to_string(b),
            "joystick " + std::to_string(j) + " button " + std::to_string(b));
    }
    // Added to byName only: these names can be parsed, but they do not replace the name that
    // KeyCodeName() gives for the code.
    for (auto [alias, key] : {std::pair{"RightApple", KeyCode::RightApple}, {"RightMeta", KeyCode::RightMeta},
                              {"LeftApple", KeyCode::LeftApple}, {"LeftMeta", KeyCode::LeftMeta}})
      byName.emplace(alias, key);
  }
};

// The static local is built by the first caller, so static initialisers elsewhere may use the
// tables at any time.
const KeyTables& Tables() {
  static const KeyTables t;
  return t;
}

// The match is exact, case included. On a miss out is left as it was, and a null out is allowed
// when the caller only wants to know whether the name exists.
bool Lookup(const std::unordered_map<std::string, KeyCode>& map, std::string_view name, KeyCode* out) {
  // The map is keyed by std::string without a transparent hash, so the view has to be copied to
  // search it.
  auto it = map.find(std::string(name));
  if (it == map.end()) return false;
  if (out) *out = it->second;
  return true;
}

}  // namespace

// A code without a name, or outside the table, comes back as its number, so -1 gives "-1" and the
// result is never empty.
std::string KeyCodeName(KeyCode key) {
  const int i = static_cast<int>(key);
  if (i >= 0 && i < kKeyCodeCount && !Tables().names[i].empty()) return Tables().names[i];
  return std::to_string(i);
}

// Accepts code names and the alternative names, but not the plain numbers that KeyCodeName() falls
// back to.
bool ParseKeyCode(std::string_view name, KeyCode* out) { return Lookup(Tables().byName, name, out); }

// The returned text belongs to the static tables, so the caller must not free it. Null means the
// code is out of range or has no input name, as with None.
const char* KeyInputName(KeyCode key) {
  const int i = static_cast<int>(key);
  if (i < 0 || i >= kKeyCodeCount || Tables().inputNames[i].empty()) return nullptr;
  return Tables().inputNames[i].c_str();
}

// Takes only the input spelling, so "space" is found and "Space" is not.
bool KeyCodeFromInputName(std::string_view name, KeyCode* out) {
  return Lookup(Tables().byInputName, name, out);
}

}  // namespace engine
