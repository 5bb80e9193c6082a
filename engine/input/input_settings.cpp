/*
 * Keeps the table of named input axes, filled from the project's input.json or from a built-in
 * list. The table sits in one static object; axes() and Has() reach it through Loaded(), which
 * calls Reload() while the loaded flag is down. Parse() fills a separate vector, so Reload() and
 * LoadFromJson() swap in a new table only after the whole document is accepted, and otherwise use
 * the built-in one. A reset registered with World lowers the flag, so the next lookup reads the
 * file again.
 */
#include "engine/input/input_settings.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_loader.h"

namespace engine {

namespace {

struct Table {
  std::vector<InputAxis> axes;
  bool loaded = false;
};

// A function-local static is built on first use, so it exists even when another static initialiser
// asks for it early.
Table& T() {
  static Table t;
  return t;
}

InputAxis Keys(const char* name, KeyCode neg, KeyCode pos, KeyCode altNeg, KeyCode altPos) {
  InputAxis a;
  a.name = name;
  a.negative = neg;
  a.positive = pos;
  a.altNegative = altNeg;
  a.altPositive = altPos;
  return a;
}

InputAxis Mouse(const char* name, InputAxis::MouseAxis axis) {
  InputAxis a;
  a.name = name;
  a.kind = InputAxis::Kind::Mouse;
  a.mouse = axis;
  return a;
}

// The button-like entries leave both negative keys at None, so no key of theirs pulls the axis
// below zero.
std::vector<InputAxis> BuiltIn() {
  using K = KeyCode;
  return {Keys("Horizontal", K::LeftArrow, K::RightArrow, K::A, K::D),
          Keys("Vertical", K::DownArrow, K::UpArrow, K::S, K::W),
          Keys("Fire1", K::None, K::LeftControl, K::None, K::Mouse0),
          Keys("Fire2", K::None, K::LeftAlt, K::None, K::Mouse1),
          Keys("Fire3", K::None, K::LeftShift, K::None, K::Mouse2),
          Keys("Jump", K::None, K::Space, K::None, K::None),
          Mouse("Mouse X", InputAxis::MouseAxis::X),
          Mouse("Mouse Y", InputAxis::MouseAxis::Y),
          Mouse("Mouse ScrollWheel", InputAxis::MouseAxis::Wheel),
          Keys("Submit", K::None, K::Return, K::None, K::JoystickButton0),
          Keys("Cancel", K::None, K::Escape, K::None, K::JoystickButton1)};
}

bool Parse(const Json& doc, std::vector<InputAxis>* out, std::string* error) {
  auto fail = [&](const std::string& m) {
    if (error) *error = m;
    return false;
  };
  if (!doc.is_object() || !doc.contains("axes") || !doc["axes"].is_array())
    return fail("expected {\"axes\": [...]}");
  // Unknown keys are errors here and inside each entry, so a misspelt field is reported instead of
  // silently keeping its default.
  for (auto& [key, value] : doc.items())
    if (key != "axes") return fail("unknown key '" + key + "'");
  static const char* const kKeyFields[] = {"negative", "positive", "altNegative", "altPositive"};
  const Json& list = doc["axes"];
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& e = list[i];
    const std::string where = "axes[" + std::to_string(i) + "]";
    if (!e.is_object()) return fail(where + ": expected an object");
    InputAxis a;
    for (auto& [key, value] : e.items()) {
      const std::string at = where + "." + key;
      if (key == "name") {
        if (!value.is_string() || value.get<std::string>().empty()) return fail(at + ": expected a name");
        a.name = value.get<std::string>();
      } else if (key == "mouse") {
        std::string m = value.is_string() ? value.get<std::string>() : "";
        if (m == "x") a.mouse = InputAxis::MouseAxis::X;
        else if (m == "y") a.mouse = InputAxis::MouseAxis::Y;
        else if (m == "wheel") a.mouse = InputAxis::MouseAxis::Wheel;
        else return fail(at + ": expected \"x\", \"y\" or \"wheel\"");
        a.kind = InputAxis::Kind::Mouse;
      } else if (key == "sensitivity") {
        if (!value.is_number()) return fail(at + ": expected a number");
        a.sensitivity = value.get<float>();
      } else if (key == "invert") {
        if (!value.is_boolean()) return fail(at + ": expected true or false");
        a.invert = value.get<bool>();
      } else {
        // Any other key must be one of the four key fields; slot points at the member of the entry
        // that it fills.
        KeyCode* slot = nullptr;
        if (key == kKeyFields[0]) slot = &a.negative;
        else if (key == kKeyFields[1]) slot = &a.positive;
        else if (key == kKeyFields[2]) slot = &a.altNegative;
        else if (key == kKeyFields[3]) slot = &a.altPositive;
        if (!slot) return fail(at + ": unknown key");
        if (!value.is_string()) return fail(at + ": expected a key name");
        // An empty key name is accepted and leaves the slot at None, its default.
        if (!value.get<std::string>().empty() && !KeyCodeFromInputName(value.get<std::string>(), slot))
          return fail(at + ": unknown key '" + value.get<std::string>() + "'");
      }
    }
    // Checked after the loop because the fields of an entry may come in any order.
    if (a.name.empty()) return fail(where + ": has no name");
    // Entries before a bad one are already in out when Parse fails, so callers pass a temporary
    // vector and drop it on failure.
    out->push_back(std::move(a));
  }
  return true;
}

Table& Loaded() {
  Table& t = T();
  if (!t.loaded) InputSettings::Reload();
  return t;
}

[[maybe_unused]] const bool kReset = [] {
  World::RegisterStaticReset([] { T().loaded = false; });
  return true;
}();

}  // namespace

void InputSettings::Reload() {
  Table& t = T();
  t.axes = BuiltIn();
  // Raised before the file is looked at, so a missing or malformed file is tried once and not
  // again on every lookup.
  t.loaded = true;
  const std::string path = Resources::root() + "/project/input.json";
  std::error_code ec;
  // With the error_code overload a failed check does not throw; it counts as a missing file and
  // the built-in axes stay.
  if (!std::filesystem::exists(path, ec)) return;
  std::string error;
  try {
    std::vector<InputAxis> axes;
    if (Parse(ReadJsonFile(path), &axes, &error)) {
      t.axes = std::move(axes);
      return;
    }
    error = path + ": " + error;
  } catch (const DataError& e) {
    error = DataErrorText(e);
  }
  Debug::LogError(error + " (using the built-in input axes)");
}

bool InputSettings::LoadFromJson(const Json& doc, std::string* error) {
  Table& t = T();
  // Without this the next axes() call would run Reload() and overwrite the table set here.
  t.loaded = true;
  std::vector<InputAxis> axes;
  if (!Parse(doc, &axes, error)) {
    t.axes = BuiltIn();
    return false;
  }
  t.axes = std::move(axes);
  return true;
}

const std::vector<InputAxis>& InputSettings::axes() { return Loaded().axes; }

// Compares names exactly, case included, and loads the table first if needed.
bool InputSettings::Has(const std::string& name) {
  for (auto& a : axes())
    if (a.name == name) return true;
  return false;
}

}  // namespace engine
