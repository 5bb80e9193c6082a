/*
 * Describes the mail asset and its nested attachment record to the engine's data system, pairing
 * member names with the members themselves; it holds no other logic.
 */
#include "game/apps/inbox/mail_item.h"

#include "engine/data/declare.h"

namespace game {

// All payload fields are declared whatever the kind; OpenAttachment reads only the one that
// matches it.
void MailItem::MailAttachment::Declare(engine::Declaration<MailAttachment>& d) {
  d.Field("name", &MailAttachment::name)
      .Field("kind", &MailAttachment::kind)
      .Field("clip", &MailAttachment::clip)
      .Field("picture", &MailAttachment::picture)
      .Field("video", &MailAttachment::video)
      .Field("text", &MailAttachment::text);
}

// customBody decides whether bodyPrefab or body is shown.
void MailItem::Declare(engine::Declaration<MailItem>& d) {
  d.Field("folder", &MailItem::folder)
      .Field("subject", &MailItem::subject)
      .Field("address", &MailItem::address)
      .Field("sender", &MailItem::sender)
      .Field("date", &MailItem::date)
      .Field("time", &MailItem::time)
      .Field("avatar", &MailItem::avatar)
      .Field("customBody", &MailItem::customBody)
      .Field("body", &MailItem::body)
      .Field("bodyPrefab", &MailItem::bodyPrefab)
      .Field("attachments", &MailItem::attachments);
}

ENGINE_REGISTER(MailItem)

}  // namespace game
