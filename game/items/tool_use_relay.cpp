/*
 * Forwards a scene call made by name to the tool the hands hold, and does nothing when they hold
 * none.
 */
#include "game/items/tool_use_relay.h"

#include "engine/data/declare.h"
#include "game/items/player_hands.h"

namespace game {

void ToolUseRelay::UseTool() {
  PlayerHands& hands = *PlayerHands::instance;
  if (hands.HasTool()) hands.tool->Use();
}

void ToolUseRelay::Declare(engine::Declaration<ToolUseRelay>& d) { d.Method("UseTool", &ToolUseRelay::UseTool); }

ENGINE_REGISTER(ToolUseRelay)

}  // namespace game
