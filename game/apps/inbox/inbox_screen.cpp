/*
 * Turns the mails in `messages` into clickable rows, shows a clicked mail in a view and passes its
 * attachments to other applications. BuildList empties the containers and adds one row per entry;
 * a row's click runs OpenMessage, which builds the view and the attachment buttons, and a button's
 * click runs OpenAttachment. That opens the target window and hands over at once, or through a
 * coroutine while the application has not started. The steps share openMail_: OpenMessage sets it,
 * OpenAttachment reads it and BuildList clears it. A relay component appends to the same vector
 * and then has everything rebuilt.
 */
#include "game/apps/inbox/inbox_screen.h"

#include <functional>

#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/data/instantiate.h"
#include "engine/math/quaternion.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/apps/music/music_player_screen.h"
#include "game/apps/notes/media_list_screen.h"
#include "game/apps/pictures/picture_viewer.h"
#include "game/apps/video/video_player_app.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/kit/collapsible_panel.h"
#include "game/desktop/shell/page_navigator.h"
#include "game/desktop/kit/styled_button.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Transform;

namespace {

// Runs from the last child to the first, so the indexes still to visit stay valid even if a child
// leaves the parent during the loop.
void DestroyChildren(Transform& parent) {
  for (int i = parent.childCount() - 1; i >= 0; --i) engine::Object::Destroy(parent.GetChild(i)->gameObject());
}

// The instance is created at the origin without rotation and gets its name before it joins the
// parent. Rows, views, custom bodies and attachment buttons are all made through here.
Ref<GameObject> Place(const Ref<GameObject>& prefab, Transform& parent, const std::string& name) {
  Ref<GameObject> go = engine::Instantiate(prefab, engine::Vector3::zero(), engine::Quaternion::identity());
  go->set_name(name);
  engine::AttachKeepingLayout(*go->transform(), parent);
  return go;
}

// Precondition: `path` leads from the root to a child that carries a Text component, because both
// lookups are used directly. Renaming a child in a prefab therefore means changing the matching
// constant too.
Ref<engine::Text> Label(GameObject& root, const char* path) {
  return root.transform()->Find(path)->GetComponent<engine::Text>();
}

void SetLabel(GameObject& root, const char* path, const std::string& text) { Label(root, path)->set_text(text); }

// Lays out the label's parent at once, so that it fits the text just set instead of waiting for a
// later layout pass. The parent must have a rect transform.
void RebuildParentOf(engine::Text& label) {
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
      *engine::AsRect(label.transform()->parent().get()));
}

// Row and view share the avatar, initial and subject children.
void FillHead(GameObject& root, const MailItem& mail) {
  // A mail with an avatar gets the picture and its object is switched on; one without gets the
  // sender's initial as text instead.
  if (mail.avatar) {
    Ref<Transform> avatar = root.transform()->Find(InboxScreen::kAvatarChild);
    avatar->GetComponent<engine::Image>()->set_sprite(mail.avatar);
    avatar->gameObject()->SetActive(true);
  } else {
    // The first character, not the first byte, of a name that may not be ASCII.
    size_t n = 0;
    // In UTF-8, continuation bytes have the top bits 10, so the loop takes the lead byte and then
    // the continuation bytes after it. For "Éva" (C3 89 76 61), 89 & C0 is 80 and n becomes 2,
    // then 76 & C0 is 40 and the loop stops: the label shows "É". An empty sender leaves n at 0
    // and the label blank.
    if (!mail.sender.empty()) {
      n = 1;
      while (n < mail.sender.size() && (static_cast<unsigned char>(mail.sender[n]) & 0xC0) == 0x80) ++n;
    }
    SetLabel(root, InboxScreen::kInitialChild, mail.sender.substr(0, n));
  }
}

// The window holding an application's object: the object itself or the nearest parent
// with one (the music player's page navigator sits inside its window).
void OpenWindowOf(const engine::Component& part) { part.GetComponentInParent<AppWindow>(true)->Open(); }
void OpenWindowOf(const GameObject& part) { part.GetComponentInParent<AppWindow>(true)->Open(); }

}  // namespace

void InboxItemTag::Declare(engine::Declaration<InboxItemTag>& d) { d.Field("mail", &InboxItemTag::mail); }

ENGINE_REGISTER(InboxItemTag)

void InboxScreen::InboxMessage::Declare(engine::Declaration<InboxMessage>& d) {
  d.Field("name", &InboxMessage::name).Field("mail", &InboxMessage::mail);
}

// openMail_ is not declared here: it is working state that OpenMessage fills and BuildList resets.
void InboxScreen::Declare(engine::Declaration<InboxScreen>& d) {
  d.Field("viewParent", &InboxScreen::viewParent)
      .Field("primaryListParent", &InboxScreen::primaryListParent)
      .Field("secondaryListParent", &InboxScreen::secondaryListParent)
      .Field("tertiaryListParent", &InboxScreen::tertiaryListParent)
      .Field("attachmentPanel", &InboxScreen::attachmentPanel)
      .Field("attachmentParent", &InboxScreen::attachmentParent)
      .Field("rowPrefab", &InboxScreen::rowPrefab)
      .Field("viewPrefab", &InboxScreen::viewPrefab)
      .Field("attachmentPrefab", &InboxScreen::attachmentPrefab)
      .Field("musicPlayer", &InboxScreen::musicPlayer)
      .Field("mediaList", &InboxScreen::mediaList)
      .Field("pictureViewer", &InboxScreen::pictureViewer)
      .Field("videoPlayer", &InboxScreen::videoPlayer)
      .Field("addressPrefix", &InboxScreen::addressPrefix)
      .Field("addressSuffix", &InboxScreen::addressSuffix)
      .Field("messages", &InboxScreen::messages)
      .Field("openView", &InboxScreen::openView)
      .Field("openTag", &InboxScreen::openTag)
      .Method("BuildList", &InboxScreen::BuildList)
      .Method("OpenAttachment", &InboxScreen::OpenAttachment);
}

ENGINE_REGISTER(InboxScreen)

void InboxScreen::Start() { BuildList(); }

Ref<Transform> InboxScreen::ListParent(MailFolder folder) const {
  switch (folder) {
    case MailFolder::Primary: return primaryListParent;
    case MailFolder::Secondary: return secondaryListParent;
    case MailFolder::Tertiary: return tertiaryListParent;
  }
  // Reached only when the folder holds a number outside the three enumerators, which an enum with
  // a fixed underlying type can do. Throwing stops BuildList at that entry.
  throw engine::IndexOutOfRangeException("Index was out of range.");
}

// The panel is optional, so a scene without one passes through. It is hidden and folded without
// animation, so that the previous mail's open state does not show when the next one is set up.
void InboxScreen::HidePanel() {
  if (!attachmentPanel) return;
  attachmentPanel->gameObject()->SetActive(false);
  attachmentPanel->CollapseImmediate();
}

// Rebuilds everything from `messages` and keeps no row from before, so it can be called again
// after each change. The view and attachment containers are emptied as well, which means a rebuild
// also closes the mail being read.
void InboxScreen::BuildList() {
  for (Transform* parent : {viewParent.get(), primaryListParent.get(), secondaryListParent.get(),
                            tertiaryListParent.get(), attachmentParent.get()})
    DestroyChildren(*Ref<Transform>(parent));
  openMail_ = nullptr;

  Ref<InboxScreen> self(this);
  for (const InboxMessage& message : messages) {
    const MailItem& mail = *message.mail;
    // The folder picks the container, so entries of one folder keep the order they have in
    // `messages`.
    Ref<GameObject> row = Place(rowPrefab, *ListParent(mail.folder), message.name);
    FillHead(*row, mail);
    SetLabel(*row, kSenderChild, mail.sender);
    SetLabel(*row, kSubjectChild, mail.subject);
    SetLabel(*row, kDateChild, mail.date);
    SetLabel(*row, kTimeChild, mail.time);

    Ref<InboxItemTag> tag = row->GetComponent<InboxItemTag>();
    tag->mail = message.mail;
    // The listener captures the tag, not the mail, because OpenMessage compares tags to recognise
    // a click on the row already open.
    row->GetComponent<engine::Button>()->onClick().AddListener(
        std::function<void()>([self, tag] { self->OpenMessage(tag); }));
  }
  HidePanel();
}

// Replaces the shown mail: the old view and buttons go first, then the new view is filled, and the
// attachment buttons come last.
void InboxScreen::OpenMessage(const Ref<InboxItemTag>& tag) {
  // A second click on the open row changes nothing. The extra test of openTag keeps two null
  // handles from counting as the same row.
  if (openTag.get() == tag.get() && openTag) return;
  if (openView) engine::Object::Destroy(openView);
  HidePanel();
  DestroyChildren(*attachmentParent);

  // This local handle keeps the mail referenced while `mail` is used below as a plain reference.
  const Ref<MailItem> mailRef = tag->mail;
  const MailItem& mail = *mailRef;
  Ref<GameObject> view = Place(viewPrefab, *viewParent, mail.name());
  openTag = tag;
  openView = view;
  openMail_ = mailRef;

  FillHead(*view, mail);
  SetLabel(*view, kSubjectChild, mail.subject);
  SetLabel(*view, kSenderChild, mail.sender);
  Ref<engine::Text> address = Label(*view, kAddressChild);
  address->set_text(addressPrefix + mail.address + addressSuffix);
  RebuildParentOf(*address);
  SetLabel(*view, kDateChild, mail.date);
  Ref<engine::Text> time = Label(*view, kTimeChild);
  time->set_text(mail.time);
  RebuildParentOf(*time);

  Ref<Transform> body = view->transform()->Find(kBodyChild);
  // A mail shows either its own prefab, placed under the custom body child, or the plain text
  // body. The text body is switched explicitly in both cases, so the state saved in the view
  // prefab does not matter.
  if (mail.customBody) {
    body->gameObject()->SetActive(false);
    Place(mail.bodyPrefab, *view->transform()->Find(kCustomBodyChild), mail.name());
  } else {
    body->gameObject()->SetActive(true);
    SetLabel(*view, kBodyTextPath, mail.body);
    // The body's height depends on the text just set, so it is laid out after the label is filled.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*engine::AsRect(body.get()));
  }

  Ref<InboxScreen> self(this);
  for (const MailAttachment& attachment : mail.attachments) {
    Ref<GameObject> button = Place(attachmentPrefab, *attachmentParent, attachment.name);
    Ref<StyledButton> styled = button->GetComponent<StyledButton>();
    styled->label = attachment.name;
    styled->Refresh();
    const int kind = static_cast<int>(attachment.kind);
    // Guards the four-entry icon table. A kind of 7, for example, leaves a button with a label but
    // no icon and no click action. The button stays in place, so the positions of later buttons
    // still match the attachment list.
    if (kind < 0 || kind > 3) continue;
    button->transform()->Find(kKindIcons[kind])->gameObject()->SetActive(true);
    Ref<Transform> t = button->transform();
    button->GetComponent<engine::Button>()->onClick().AddListener(std::function<void()>([self, t] {
      // Position among the live buttons: ones destroyed this frame are still children.
      int index = 0;
      // With two old buttons awaiting destruction and three new ones, the second new button has
      // sibling index 3. The loop skips positions 0 and 1, counts position 2 and gives index 1,
      // the second attachment.
      for (int i = 0; i < t->GetSiblingIndex(); ++i)
        if (!t->parent()->GetChild(i)->gameObject()->destroyPending()) ++index;
      self->OpenAttachment(index);
    }));
  }
  if (!mail.attachments.empty() && attachmentPanel) attachmentPanel->Expand();
}

void InboxScreen::OpenAttachment(int index) {
  // Holding the mail here keeps it referenced even if openMail_ changes before the hand-over runs.
  const Ref<MailItem> mail = openMail_;
  const MailAttachment& a = engine::At(mail->attachments, index);
  const std::string name = a.name;
  Ref<engine::MonoBehaviour> app;
  std::function<void()> handOver;
  // Each case opens the window first and only prepares the hand-over. The closures copy the
  // payload and name, since they may run frames later, when `a` is no longer available.
  switch (a.kind) {
    case AttachmentKind::Audio: {
      Ref<MusicPlayerScreen> music = musicPlayer;
      OpenWindowOf(*music->pageNavigator);
      app = music;
      // The library's cover is read when the closure runs, not when it is built, so it is looked
      // up only after the player has started.
      handOver = [music, clip = a.clip, name, mail] { music->AddAndPlay(clip, music->library->cover, name, mail->sender); };
      break;
    }
    case AttachmentKind::Text: {
      Ref<MediaListScreen> notes = mediaList;
      OpenWindowOf(*notes->windowObject);
      app = notes;
      handOver = [notes, name, text = a.text] { notes->AddEntry(name, text); };
      break;
    }
    case AttachmentKind::Picture: {
      Ref<PictureViewer> viewer = pictureViewer;
      OpenWindowOf(*viewer->windowObject);
      app = viewer;
      handOver = [viewer, picture = a.picture, name, mail] {
        viewer->ShowPicture(picture, name, mail->sender);
        viewer->UpdateNavButtons();
      };
      break;
    }
    case AttachmentKind::Video: {
      Ref<VideoPlayerApp> video = videoPlayer;
      OpenWindowOf(*video->windowObject);
      app = video;
      handOver = [video, clip = a.video, name] { video->PlayVideo(clip, name); };
      break;
    }
  }
  // A window opened for the first time starts its application only before the next
  // frame's updates; handing over before that would meet it unset.
  if (app->started())
    handOver();
  else
    StartCoroutine(HandOverOnceStarted(app, std::move(handOver)));
}

// Both parameters are taken by value because the coroutine outlives the call that started it and
// needs its own copies.
engine::IEnumerator InboxScreen::HandOverOnceStarted(Ref<engine::MonoBehaviour> app, std::function<void()> handOver) {
  // Frame by frame: a handle captured in a yielded temporary is released twice by this
  // compiler's coroutines.
  while (app && !app->started()) co_yield nullptr;
  // The wait also ends when the application's handle turns null; the attachment is then dropped.
  if (app) handOver();
}

void InboxEntryRelay::Declare(engine::Declaration<InboxEntryRelay>& d) {
  d.Field("inbox", &InboxEntryRelay::inbox)
      .Field("mail", &InboxEntryRelay::mail)
      .Field("addOnStart", &InboxEntryRelay::addOnStart)
      .Method("AddToInbox", &InboxEntryRelay::AddToInbox);
}

ENGINE_REGISTER(InboxEntryRelay)

void InboxEntryRelay::Start() {
  // Both references are checked even when addOnStart is off, so an incomplete setup is logged at
  // start rather than at the first call.
  if (!inbox) {
    engine::Debug::LogError(kNoInbox, this);
    return;
  }
  if (!mail) {
    engine::Debug::LogError(kNoMail, this);
    return;
  }
  if (addOnStart) AddToInbox();
}

// Each call adds another entry, also for a mail already listed, and its row gets the default entry
// name. It does not matter whether the inbox has started: its own BuildList later clears the rows
// and makes them again from `messages`.
void InboxEntryRelay::AddToInbox() {
  InboxMessage message;
  message.mail = mail;
  inbox->messages.push_back(std::move(message));
  inbox->BuildList();
}

}  // namespace game
