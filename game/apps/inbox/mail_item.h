#pragma once
// One mail of the inbox, as a data asset: its folder, header texts, avatar, body (text
// or a prefab of its own) and attachments, each handed to a media application.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/data/scriptable_object.h"
#include "engine/ui/sprite.h"
#include "engine/video/video_clip.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

enum class MailFolder : int32_t { Primary = 0, Secondary = 1, Tertiary = 2 };
enum class AttachmentKind : int32_t { Audio = 0, Text = 1, Picture = 2, Video = 3 };

class MailItem : public engine::ScriptableObject {
  ENGINE_OBJECT(MailItem, engine::ScriptableObject)

 public:
  // Also the object name of the subject label in the row and view prefabs.
  static constexpr const char* kDefaultSubject = "Subject";
  static constexpr const char* kDefaultAddress = "unknown@mail.local";
  static constexpr const char* kDefaultSender = "Unknown sender";
  static constexpr const char* kDefaultDate = "01/01/2019";
  static constexpr const char* kDefaultTime = "12:00";

  struct MailAttachment {
    std::string name = kDefaultSubject;
    AttachmentKind kind = AttachmentKind::Audio;
    engine::Ref<engine::AudioClip> clip;
    engine::Ref<engine::Sprite> picture;
    engine::Ref<engine::VideoClip> video;
    std::string text;

    static void Declare(engine::Declaration<MailAttachment>& d);
  };

  MailFolder folder = MailFolder::Primary;
  std::string subject = kDefaultSubject;
  std::string address = kDefaultAddress;
  std::string sender = kDefaultSender;
  std::string date = kDefaultDate;
  std::string time = kDefaultTime;
  engine::Ref<engine::Sprite> avatar;
  bool customBody = false;
  std::string body;
  engine::Ref<engine::GameObject> bodyPrefab;
  std::vector<MailAttachment> attachments;

  static void Declare(engine::Declaration<MailItem>& d);
};

using MailAttachment = MailItem::MailAttachment;

}  // namespace game
