#pragma once
// Messages from native code: a method name and one text (or none) sent to the active
// object of a name, as the platform's plugins reach the game. Input scripts send them
// with "<time> message <object> <method> ["<text>"]" (no text is none). An unknown
// object is logged and nothing else happens.
#include <optional>
#include <string>

namespace engine {

class NativeMessage {
 public:
  // False when no active object has the name.
  static bool Send(const std::string& objectName, const std::string& method, const std::optional<std::string>& text);
};

}  // namespace engine
