/*
 * Drives the inbox inside the fully loaded desktop scene, from a click on a mail row to the window
 * that shows its attachment. Each test starts from a fresh scene whose inbox was opened through
 * scripted input; after that, clicks fire button events directly and a world step lets the other
 * components react. The checks read the live interface objects and the state of the receiving
 * music, video, notes and picture screens. Children already marked for destruction are left out of
 * the counts, because a rebuild and its check can fall within one frame.
 */
#include "game/apps/inbox/inbox_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "game/apps/music/music_player_screen.h"
#include "game/apps/notes/media_list_screen.h"
#include "game/apps/pictures/picture_viewer.h"
#include "game/apps/video/video_player_app.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/kit/collapsible_panel.h"
#include "game/desktop/shell/page_navigator.h"
#include "support/log_problems.h"
#include "support/restartable_run.h"

namespace {

using namespace engine;
using namespace game;

// The shipped computer's inbox: three mails in three folders.
class InboxTest : public testing_support::RestartableRun {
 protected:
  // Runs before the test body and leaves the inbox open. The log is cleared before the scene
  // loads, so problems raised while loading count against tests that check the log at their end.
  void OnRestart() override {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    Log::Clear();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("DesktopDemo", &error)) << error;
    // Into the screen view, which wakes the desktop; the inbox's window starts hidden and
    // builds its list when it first opens.
    InputService::Current()->PlayScript(ParseInputScript(
        "0.5 key down E\n0.6 key up E\n1.0 click Computer/DesktopCanvas/Taskbar/InboxButton\n", "inbox"));
    // The scripted click comes at 1.0 seconds, so running to 1.2 leaves time for the window to
    // open and build its rows before they are looked up.
    world->RunUntil([] { return Time::unscaledTime() >= 1.2f; }, 200);
    inbox = Find("Desktop/InboxWindow")->GetComponent<InboxScreen>();
    ASSERT_TRUE(inbox);
  }
  // Through the transforms, which reach hidden windows too.
  static Ref<GameObject> Find(const std::string& path) {
    return GameObject::Find("Computer")->transform()->Find("DesktopCanvas/" + path)->gameObject();
  }
  // A destroyed object stays in its parent's child list until the destruction is carried out, so a
  // plain child count would mix old rows or buttons with new ones. The order of the children is
  // kept, which the index-based lookups depend on.
  static std::vector<Ref<GameObject>> Live(const Transform& parent) {
    std::vector<Ref<GameObject>> out;
    for (int i = 0; i < parent.childCount(); ++i)
      if (!parent.GetChild(i)->gameObject()->destroyPending()) out.push_back(parent.GetChild(i)->gameObject());
    return out;
  }
  // Uses at() so that a missing row throws and fails the test instead of reading past the end.
  Ref<GameObject> Row(const std::string& list, int i) const { return Live(*Find("Desktop/InboxWindow/" + list)->transform()).at(static_cast<size_t>(i)); }
  // Raises the button's event without the pointer, so neither the position on screen nor a
  // covering window matters. The handlers have run when this returns, but work left for a later
  // frame still needs a step.
  static void Click(const Ref<GameObject>& go) { go->GetComponent<Button>()->onClick().Invoke(); }
  std::vector<Ref<GameObject>> Buttons() const { return Live(*inbox->attachmentParent); }
  // Joins the names of all active icons, so a button showing two at once gives a string that
  // matches neither single name, and one showing none gives an empty string.
  static std::string ShownIcons(const Ref<GameObject>& button) {
    std::string out;
    for (const char* icon : InboxScreen::kKindIcons)
      if (button->transform()->Find(icon)->gameObject()->activeSelf()) out += icon;
    return out;
  }
  static std::string TextOf(const Ref<GameObject>& root, const char* path) {
    return root->transform()->Find(path)->GetComponent<Text>()->text();
  }

  Ref<InboxScreen> inbox;
};

TEST_F(InboxTest, EachMailHasARowInItsFolderAndTheViewShowsTheClickedOne) {
  const struct {
    const char* list;
    const char* name;
    const char* sender;
    // The initial stands in for a missing picture: "Security Desk" has no avatar and shows "S",
    // "Dana Ortiz" has one and shows no letter, and the mail without a sender shows neither.
    const char* initial;
  } rows[] = {{"PrimaryList", "ShiftHandover", "Dana Ortiz", ""},
              {"SecondaryList", "CameraFootage", "Security Desk", "S"},
              {"TertiaryList", "Newsletter", "", ""}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_EQ(Live(*Find(std::string("Desktop/InboxWindow/") + r.list)->transform()).size(), 1u);
    Ref<GameObject> row = Row(r.list, 0);
    EXPECT_EQ(row->name(), r.name);
    EXPECT_EQ(TextOf(row, InboxScreen::kSenderChild), r.sender);
    EXPECT_EQ(TextOf(row, InboxScreen::kInitialChild), r.initial);
    EXPECT_EQ(row->transform()->Find(InboxScreen::kAvatarChild)->gameObject()->activeSelf(),
              std::string(r.name) == "ShiftHandover");
  }
  // No mail has been opened yet, so the panel has to start hidden and not merely be hidden by a
  // later mail without attachments.
  EXPECT_FALSE(inbox->attachmentPanel->gameObject()->activeSelf());

  Click(Row("PrimaryList", 0));
  world->Step();
  Ref<GameObject> view = inbox->openView;
  ASSERT_TRUE(view);
  EXPECT_EQ(view->name(), "ShiftHandover");
  EXPECT_EQ(TextOf(view, InboxScreen::kAddressChild), "<dana.ortiz@millbrook-security.example>");
  EXPECT_NE(TextOf(view, InboxScreen::kBodyTextPath).find("Don't go down there alone."), std::string::npos);
  EXPECT_EQ(Buttons().size(), 3u);
  EXPECT_TRUE(inbox->attachmentPanel->gameObject()->activeSelf());

  // The same row again changes nothing; a mail without attachments hides the panel.
  Click(Row("PrimaryList", 0));
  world->Step();
  // Compares the object itself, not its name: a view that was closed and rebuilt for the same mail
  // would fail here.
  EXPECT_EQ(inbox->openView, view);
  Click(Row("TertiaryList", 0));
  world->Step();
  EXPECT_EQ(inbox->openView->name(), "Newsletter");
  EXPECT_TRUE(Buttons().empty());
  EXPECT_FALSE(inbox->attachmentPanel->gameObject()->activeSelf());
  EXPECT_EQ(testing_support::LogProblems(), "");
}

// Opened right after the three-attachment mail (even within one frame), the two-attachment
// mail has exactly two buttons, each with its own icon and action.
TEST_F(InboxTest, ButtonsFollowTheNewMailsAttachments) {
  Click(Row("PrimaryList", 0));
  world->Step();
  Click(Row("SecondaryList", 0));
  // Read without a step after the second click, while the three old buttons may still be children
  // awaiting destruction. Two are expected, not five.
  const std::vector<Ref<GameObject>> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->name(), "Hallway camera");
  EXPECT_EQ(ShownIcons(buttons[0]), "VideoIcon");
  EXPECT_EQ(buttons[1]->name(), "Alarm recording");
  EXPECT_EQ(ShownIcons(buttons[1]), "AudioIcon");
  EXPECT_EQ(TextOf(buttons[1], "Label"), "Alarm recording");

  // The video window opens now; its player, first started this frame, gets the clip then.
  Click(buttons[0]);
  Ref<VideoPlayerApp> video = inbox->videoPlayer;
  EXPECT_TRUE(video->windowObject->GetComponent<AppWindow>()->isOpen);
  world->Step();
  EXPECT_EQ(video->player->clip(), Resources::Load<VideoClip>("Media/Videos/HallwayTape"));
  // Opening an attachment leaves the mail and its buttons in place, so the others can still be
  // clicked.
  EXPECT_EQ(Buttons().size(), 2u);
  EXPECT_EQ(testing_support::LogProblems(), "");
}

// Each click hands the clip over again: two transient songs, with the library's cover,
// the attachment's name and the mail's sender.
TEST_F(InboxTest, AnAudioAttachmentClickedTwicePlaysTwoHandedOverSongs) {
  Click(Row("SecondaryList", 0));
  world->Step();
  Ref<MusicPlayerScreen> music = inbox->musicPlayer;
  music->pageNavigator->GetComponentInParent<AppWindow>(true)->Open();
  world->Step();
  // The playlist already has contents of its own, so the count is taken after the music window has
  // opened and the checks cover only what the clicks append.
  const size_t before = music->currentPlaylist->songs.size();
  Click(Buttons().at(1));
  world->Step();
  Click(Buttons().at(1));
  world->Step();
  EXPECT_TRUE(music->pageNavigator->GetComponentInParent<AppWindow>(true)->isOpen);
  const SongRecordList& songs = music->currentPlaylist->songs;
  ASSERT_EQ(songs.size(), before + 2);
  for (size_t i = before; i < songs.size(); ++i) {
    EXPECT_TRUE(songs[i]->transient);
    EXPECT_EQ(songs[i]->clip, Resources::Load<AudioClip>("Audio/chase_b"));
    EXPECT_EQ(songs[i]->cover, music->library->cover);
    EXPECT_EQ(songs[i]->title, "Alarm recording");
    EXPECT_EQ(songs[i]->artist, "Security Desk");
  }
  // The newest song becomes the current one: with n songs before, the clicks append at n and n +
  // 1, and the index ends at n + 1.
  EXPECT_EQ(music->currentIndex, static_cast<int>(songs.size()) - 1);
}

TEST_F(InboxTest, TextAndPictureAttachmentsReachTheNotesAndThePictureViewer) {
  Click(Row("PrimaryList", 0));
  world->Step();
  Click(Buttons().at(1));
  world->Step();
  EXPECT_TRUE(inbox->mediaList->windowObject->GetComponent<AppWindow>()->isOpen);
  Click(Buttons().at(2));
  world->Step();
  Ref<PictureViewer> viewer = inbox->pictureViewer;
  EXPECT_TRUE(viewer->windowObject->GetComponent<AppWindow>()->isOpen);
  EXPECT_EQ(viewer->pictureImage->sprite(), Resources::Load<Sprite>("Media/Pictures/OldMill"));
  EXPECT_EQ(viewer->titleLabel->text(), "Gate photo");
  EXPECT_EQ(viewer->captionLabel->text(), "Dana Ortiz");
  EXPECT_EQ(testing_support::LogProblems(), "");
}

// A relay adds a row per call (the same mail twice makes two rows) and the rebuild
// closes the open mail; one without inbox or mail reports it and adds nothing.
TEST_F(InboxTest, RelaysAddRowsAndReportMissingReferences) {
  // Opens a mail with attachments first, so that the later rebuild has a view, buttons and a panel
  // to close.
  Click(Row("SecondaryList", 0));
  world->Step();
  GameObject& host = *GameObject::Create("Relays");
  Ref<InboxEntryRelay> relay = host.AddComponent<InboxEntryRelay>();
  relay->inbox = inbox;
  relay->mail = Resources::Load<MailItem>("Mail/Newsletter");
  Ref<InboxEntryRelay> noInbox = host.AddComponent<InboxEntryRelay>();
  noInbox->mail = relay->mail;
  noInbox->addOnStart = true;
  Ref<InboxEntryRelay> noMail = host.AddComponent<InboxEntryRelay>();
  noMail->inbox = inbox;
  noMail->addOnStart = true;
  // Capture has to be on before the step, because the relays start during it and report their
  // missing references then.
  Log::SetCapture(true);
  world->Step();
  EXPECT_TRUE(Log::Contains(LogType::Error, InboxEntryRelay::kNoInbox));
  EXPECT_TRUE(Log::Contains(LogType::Error, InboxEntryRelay::kNoMail));
  EXPECT_EQ(inbox->messages.size(), 3u);  // addOnStart off adds nothing either

  relay->AddToInbox();
  relay->AddToInbox();
  world->Step();
  // One shipped newsletter plus two relay calls make three rows.
  EXPECT_EQ(Live(*inbox->tertiaryListParent).size(), 3u);
  EXPECT_FALSE(inbox->openView);
  EXPECT_TRUE(Buttons().empty());
  EXPECT_FALSE(inbox->attachmentPanel->gameObject()->activeSelf());

  // Index 1 is a row that a relay added, so this shows that added rows open their mail just as the
  // shipped row does.
  Click(Live(*inbox->tertiaryListParent).at(1));
  world->Step();
  ASSERT_TRUE(inbox->openView);
  EXPECT_EQ(inbox->openView->name(), "Newsletter");
}

}  // namespace
