/*
 * Declares a component that takes a text message, along with the fixed strings its log lines are
 * built from.
 */
#pragma once
#include <string>

#include "engine/core/behaviour.h"

namespace engine {
// Enough for Declare, which only takes a reference.
template <class C>
class Declaration;
}

namespace game {

// Writes a text it is sent to the engine's log.
class MessageLogger : public engine::MonoBehaviour {
  ENGINE_OBJECT(MessageLogger, engine::MonoBehaviour)

 public:
  static constexpr const char* kGreeting = "hello";
  static constexpr const char* kGreetingReply = "MessageLogger: hello to you too";
  // With kSuffix, it encloses the text in quotes.
  static constexpr const char* kPrefix = "MessageLogger received \"";
  static constexpr const char* kSuffix = "\"";

  void OnMessage(const std::string& text);

  static void Declare(engine::Declaration<MessageLogger>& d);
};

}  // namespace game
