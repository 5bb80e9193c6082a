/*
 * Logs a received text in quotes, or a fixed reply to the greeting.
 */
#include "game/player/message_logger.h"

#include "engine/core/log.h"
#include "engine/data/declare.h"

namespace game {

using namespace engine;

void MessageLogger::Declare(Declaration<MessageLogger>& d) { d.Method("OnMessage", &MessageLogger::OnMessage); }
ENGINE_REGISTER(MessageLogger)

void MessageLogger::OnMessage(const std::string& text) {
  // Exact, case-sensitive match: "Hello" takes the other branch.
  if (text == kGreeting)
    Debug::Log(kGreetingReply, this);
  else
    Debug::Log(kPrefix + text + kSuffix, this);
}

}  // namespace game
