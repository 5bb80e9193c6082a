#pragma once
// One entry of the messenger's contact list: preview and time of the last message and
// an optional unread marker.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/ui/text.h"

namespace game {

class ChatContactEntry : public engine::MonoBehaviour {
  ENGINE_OBJECT(ChatContactEntry, engine::MonoBehaviour)

 public:
  engine::Ref<engine::GameObject> unreadMarker;
  engine::Ref<engine::Text> previewLabel;
  engine::Ref<engine::Text> timeLabel;

  void SetUnread(bool unread);
  void SetPreview(const std::string& text, const std::string& time);

  static void Declare(engine::Declaration<ChatContactEntry>& d);
};

}  // namespace game
