#pragma once
// The mail application: one list row per inbox entry in the list of its mail's folder, the
// clicked mail in a message view, and one button per attachment that opens the matching
// media application and hands the attachment over. Nothing of it is saved.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/apps/inbox/mail_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class CollapsiblePanel;
class MusicPlayerScreen;
class MediaListScreen;
class PictureViewer;
class VideoPlayerApp;

// On each list row: the mail the row stands for.
class InboxItemTag : public engine::MonoBehaviour {
  ENGINE_OBJECT(InboxItemTag, engine::MonoBehaviour)

 public:
  engine::Ref<MailItem> mail;

  static void Declare(engine::Declaration<InboxItemTag>& d);
};

class InboxScreen : public engine::MonoBehaviour {
  ENGINE_OBJECT(InboxScreen, engine::MonoBehaviour)

 public:
  // Child names of the row, view and attachment prefabs.
  static constexpr const char* kAvatarChild = "Avatar";
  static constexpr const char* kInitialChild = "Initial";
  static constexpr const char* kSubjectChild = MailItem::kDefaultSubject;
  static constexpr const char* kSenderChild = "Sender";
  static constexpr const char* kDateChild = "Date";
  static constexpr const char* kTimeChild = "Time";
  static constexpr const char* kAddressChild = "Address";
  static constexpr const char* kBodyChild = "Body";
  static constexpr const char* kBodyTextPath = "Body/Text";
  static constexpr const char* kCustomBodyChild = "CustomBody";
  // Icon children of the attachment button, by AttachmentKind.
  static constexpr const char* kKindIcons[4] = {"AudioIcon", "TextIcon", "PictureIcon", "VideoIcon"};
  static constexpr const char* kDefaultMessageName = "Mail";
  static constexpr const char* kDefaultAddressPrefix = "<";
  static constexpr const char* kDefaultAddressSuffix = ">";

  struct InboxMessage {
    std::string name = kDefaultMessageName;
    engine::Ref<MailItem> mail;

    static void Declare(engine::Declaration<InboxMessage>& d);
  };

  engine::Ref<engine::Transform> viewParent;
  engine::Ref<engine::Transform> primaryListParent;
  engine::Ref<engine::Transform> secondaryListParent;
  engine::Ref<engine::Transform> tertiaryListParent;
  engine::Ref<CollapsiblePanel> attachmentPanel;
  engine::Ref<engine::Transform> attachmentParent;
  engine::Ref<engine::GameObject> rowPrefab;
  engine::Ref<engine::GameObject> viewPrefab;
  engine::Ref<engine::GameObject> attachmentPrefab;
  engine::Ref<MusicPlayerScreen> musicPlayer;
  engine::Ref<MediaListScreen> mediaList;
  engine::Ref<PictureViewer> pictureViewer;
  engine::Ref<VideoPlayerApp> videoPlayer;
  std::string addressPrefix = kDefaultAddressPrefix;
  std::string addressSuffix = kDefaultAddressSuffix;
  std::vector<InboxMessage> messages;
  engine::Ref<engine::GameObject> openView;
  engine::Ref<InboxItemTag> openTag;

  void Start() override;
  void BuildList();
  void OpenMessage(const engine::Ref<InboxItemTag>& tag);
  // The attachment of the open mail at `index` handed to its application.
  void OpenAttachment(int index);
  engine::IEnumerator HandOverOnceStarted(engine::Ref<engine::MonoBehaviour> app, std::function<void()> handOver);

  static void Declare(engine::Declaration<InboxScreen>& d);

 private:
  void HidePanel();
  engine::Ref<engine::Transform> ListParent(MailFolder folder) const;
  // The mail whose view is shown; kept apart from the tag, which a rebuild destroys.
  engine::Ref<MailItem> openMail_;
};

using InboxMessage = InboxScreen::InboxMessage;

// Adds one mail to an inbox, at start or when scene data calls AddToInbox.
class InboxEntryRelay : public engine::MonoBehaviour {
  ENGINE_OBJECT(InboxEntryRelay, engine::MonoBehaviour)

 public:
  static constexpr const char* kNoInbox = "Inbox entry relay: no inbox is set; nothing is added.";
  static constexpr const char* kNoMail = "Inbox entry relay: no mail is set; nothing is added.";

  engine::Ref<InboxScreen> inbox;
  engine::Ref<MailItem> mail;
  bool addOnStart = false;

  void Start() override;
  void AddToInbox();

  static void Declare(engine::Declaration<InboxEntryRelay>& d);
};

}  // namespace game
