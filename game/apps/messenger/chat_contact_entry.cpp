/*
 * Passes the preview, time and unread state of a contact straight on to the widgets it refers to
 * and keeps no copy of them.
 */
#include "game/apps/messenger/chat_contact_entry.h"

using namespace engine;

namespace game {

void ChatContactEntry::Declare(Declaration<ChatContactEntry>& d) {
  d.Field("unreadMarker", &ChatContactEntry::unreadMarker)
      .Field("previewLabel", &ChatContactEntry::previewLabel)
      .Field("timeLabel", &ChatContactEntry::timeLabel)
      .Method("SetUnread", &ChatContactEntry::SetUnread);
}

ENGINE_REGISTER(ChatContactEntry)

void ChatContactEntry::SetUnread(bool unread) {
  // The marker may be left unset; SetPreview needs both labels.
  if (unreadMarker) unreadMarker->SetActive(unread);
}

void ChatContactEntry::SetPreview(const std::string& text, const std::string& time) {
  previewLabel->set_text(text);
  timeLabel->set_text(time);
}

}  // namespace game
