/*
 * Registers the "message" script line during static initialisation, so that a parsed line leaves
 * its object name and remaining words in the event and delivery passes them to Send, which finds
 * the object and calls SendMessage on it.
 */
#include "engine/platform/native_message.h"

#include <any>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"

namespace engine {

namespace {

bool ParseMessageLine(const std::vector<std::string>& words, InputEvent& e, std::string* error) {
  if (words.size() < 2 || words.size() > 3) {
    *error = "expected '<time> message <object> <method> [\"<text>\"]'";
    return false;
  }
  e.name = words[0];
  e.args.assign(words.begin() + 1, words.end());
  return true;
}

void DeliverMessageLine(const InputEvent& e) {
  std::optional<std::string> text;
  // Parsing let through two or three words, so args[0] is present and a missing third word stays
  // nullopt instead of becoming an empty text.
  if (e.args.size() > 1) text = e.args[1];
  NativeMessage::Send(e.name, e.args[0], text);
}

[[maybe_unused]] const bool kRegistered = [] {
  RegisterInputScriptLineKind("message", {ParseMessageLine, DeliverMessageLine});
  return true;
}();

}  // namespace

bool NativeMessage::Send(const std::string& objectName, const std::string& method,
                         const std::optional<std::string>& text) {
  Ref<GameObject> target = GameObject::Find(objectName);
  if (!target) {
    Debug::LogWarning("Native message " + method + ": no object named " + objectName);
    return false;
  }
  // The any holds the optional itself, so it has a value even when there is no text.
  target->SendMessage(method, std::any(text));
  return true;
}

}  // namespace engine
