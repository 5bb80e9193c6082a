/*
 * Covers what a notification sender shows and what becomes of it: plain popups, popups with answer
 * buttons, their sound, once-only senders and popups that close by themselves. The fixture
 * supplies a scene, a complete notification corner, an icon and a clip. A test takes a started
 * sender, sets its texts or buttons and calls Show or ShowWithButtons. The popups are there when
 * the call returns, while sounds and animator states are checked after a further Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/ui_test_fixture.h"
#include "game/desktop/shell/animator_state_toggles.h"
#include "game/desktop/shell/notification_popup.h"
#include "notification_fixture.h"

namespace notificationtest {
namespace {

// Matches by clip name over the whole log, whichever source played it.
int PlaysOf(const std::string& clip) {
  int n = 0;
  for (auto& r : AudioSource::playLog())
    if (r.clip == clip) ++n;
  return n;
}

class NotificationTest : public ::testing::Test {
 protected:
  // The scene runs in frames of 0.1 s, on which the timer test bases its counts.
  NotificationTest() : scene(0.1), corner(Ref<Transform>(scene.root())) {
    // Once-only senders leave marks in the preferences, and a mark from an earlier test would
    // remove a sender of the same name.
    PlayerPrefs::DeleteAll();
    AudioSource::ClearPlayLog();
    icon = Sprite::Create(nullptr, engine::Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f));
    chime = AudioClip::Create("chime", 4410, 1, 44100);
  }
  // Runs after each test of the fixture, so a problem reported by the scene fails a test whose own
  // checks passed.
  void TearDown() override { EXPECT_EQ(uitest::UiScene::Problems(), ""); }

  Ref<NotificationSender> Sender(const std::string& name = "MessageSender") {
    Ref<NotificationSender> s = corner.AddSender(name, [&](NotificationSender& n) {
      n.icon = icon;
      n.sound = chime;
      n.iconColor = Color(0.2f, 0.4f, 0.6f, 1.0f);
    });
    // Lets the sender start, so that it has its audio source before the test uses it.
    scene.world.Step();
    return s;
  }
  // Each click appends the label, so the vector shows the order of the clicks as well as their
  // number. Only the pointer is kept, so the vector must outlive the last click.
  NotificationButton Answer(const std::string& label, bool closes, std::vector<std::string>* clicks) {
    NotificationButton b;
    b.label = label;
    b.icon = icon;
    b.closesPopup = closes;
    b.onClick.AddListener(std::function<void()>([clicks, label] { clicks->push_back(label); }));
    return b;
  }
  // Buttons stand in the row in record order, so `i` is also the index in the sender's `buttons`
  // at the time of showing.
  static Ref<Button> ButtonAt(const Ref<GameObject>& popup, int i) {
    Ref<Transform> row = popup->transform()->Find(NotificationArea::kButtonRowChild);
    return row->GetChild(i)->gameObject()->GetComponent<Button>();
  }

  // Members are built in the order declared here, and the corner takes its parent from the scene,
  // so the scene has to stay first.
  uitest::UiScene scene;
  NotificationCorner corner;
  Ref<Sprite> icon;
  Ref<AudioClip> chime;
};

TEST_F(NotificationTest, ShowGivesOnePopupWithTheTextsTheTintedIconAndOneSound) {
  Ref<NotificationSender> s = Sender();
  // Neither the fixture nor AddSender assigns a source, so the sender has picked up the corner's
  // by itself.
  ASSERT_TRUE(s->audioSource == corner.audio.get());
  s->title = "Anna";
  s->body = "Are you still up?";
  s->Show();
  auto popups = corner.Popups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(NotificationCorner::TextOf(popups[0], NotificationArea::kTitleChild), "Anna");
  EXPECT_EQ(NotificationCorner::TextOf(popups[0], NotificationArea::kBodyChild), "Are you still up?");
  Ref<Image> image = popups[0]->transform()->Find(NotificationArea::kIconChild)->gameObject()->GetComponent<Image>();
  EXPECT_TRUE(image->sprite() == icon.get());
  EXPECT_EQ(image->color(), Color(0.2f, 0.4f, 0.6f, 1.0f));
  // The area refers to the parts of the popup it has just shown, not to those of the prefab.
  EXPECT_TRUE(corner.area->popupIcon == image.get());
  EXPECT_TRUE(corner.ButtonPopups().empty());
  scene.world.Step();
  EXPECT_EQ(PlaysOf("chime"), 1);
  EXPECT_FLOAT_EQ(popups[0]->GetComponent<Animator>()->GetFloat(NotificationArea::kAnimatorParameter), 0.5f);
  EXPECT_TRUE(popups[0]->activeInHierarchy());
}

TEST_F(NotificationTest, TheDefaultTintIsFour255s) {
  // Built directly, without a GameObject, which is enough to read the defaults of its fields.
  NotificationSender defaults;
  EXPECT_EQ(defaults.iconColor, Color(255, 255, 255, 255));
  EXPECT_TRUE(defaults.playSound);
  EXPECT_EQ(defaults.popupStyle, NotificationPopupStyle::WithButtons);
  NotificationButton b;
  EXPECT_EQ(b.label, NotificationSender::kDefaultButtonLabel);
}

TEST_F(NotificationTest, TwoShowsInOneFrameGiveTwoPopupsAndTheAreaPointsAtTheSecond) {
  Ref<NotificationSender> s = Sender();
  s->title = "First";
  s->body = "one";
  s->Show();
  // The texts are read at each Show, so changing them now leaves the first popup as it was.
  s->title = "Second";
  s->body = "two";
  s->Show();
  auto popups = corner.Popups();
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(NotificationCorner::TextOf(popups[0], NotificationArea::kTitleChild), "First");
  EXPECT_EQ(NotificationCorner::TextOf(popups[1], NotificationArea::kTitleChild), "Second");
  EXPECT_EQ(corner.area->popupTitle->text(), "Second");
  EXPECT_EQ(corner.area->popupBody->text(), "two");
  scene.world.Step();
  // One sound per Show, even when both fall in the same frame.
  EXPECT_EQ(PlaysOf("chime"), 2);
}

TEST_F(NotificationTest, TheButtonPopupGetsOneButtonPerRecordInOrder) {
  std::vector<std::string> clicks;
  Ref<NotificationSender> s = Sender("StoreSender");
  s->buttons = {Answer("Open", true, &clicks), Answer("Later", false, &clicks)};
  s->title = "Download finished";
  s->buttonPopupText = "Notes is ready";
  s->ShowWithButtons();
  EXPECT_TRUE(corner.Popups().empty());  // alsoShowPlainPopup is off
  auto popups = corner.ButtonPopups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(NotificationCorner::TextOf(popups[0], NotificationArea::kTitleChild), "Download finished");
  EXPECT_EQ(NotificationCorner::TextOf(popups[0], NotificationArea::kTextChild), "Notes is ready");
  Ref<Transform> row = popups[0]->transform()->Find(NotificationArea::kButtonRowChild);
  ASSERT_EQ(row->childCount(), 2);
  EXPECT_TRUE(corner.area->buttonRow == row.get());
  const char* labels[] = {"Open", "Later"};
  for (int i = 0; i < 2; ++i) {
    Ref<GameObject> b = row->GetChild(i)->gameObject();
    for (const char* n : NotificationArea::kButtonLabelChildren) EXPECT_EQ(NotificationCorner::TextOf(b, n), labels[i]);
    // Both records carry an icon, so the hidden icons come from the flag and not from a missing
    // sprite.
    for (const char* n : NotificationArea::kButtonIconChildren)
      EXPECT_FALSE(b->transform()->Find(n)->gameObject()->activeSelf()) << "icons hidden without showButtonIcons";
  }
  // Buttons are made in record order, which leaves the last record's label here.
  EXPECT_EQ(s->currentLabel, "Later");
  scene.world.Step();
  EXPECT_EQ(PlaysOf("chime"), 1);
}

TEST_F(NotificationTest, ButtonIconsAreShownWhenAskedAndThePlainPopupComesToo) {
  std::vector<std::string> clicks;
  Ref<NotificationSender> s = Sender();
  s->showButtonIcons = true;
  s->alsoShowPlainPopup = true;
  s->buttons = {Answer("Reply", false, &clicks)};
  s->title = "Ben";
  s->body = "Hi";
  s->ShowWithButtons();
  // One call gives one popup of each kind, each under its own parent.
  ASSERT_EQ(corner.Popups().size(), 1u);
  ASSERT_EQ(corner.ButtonPopups().size(), 1u);
  Ref<GameObject> b = ButtonAt(corner.ButtonPopups()[0], 0)->gameObject();
  for (const char* n : NotificationArea::kButtonIconChildren) {
    Ref<GameObject> i = b->transform()->Find(n)->gameObject();
    EXPECT_TRUE(i->activeSelf());
    EXPECT_TRUE(i->GetComponent<Image>()->sprite() == icon.get());
  }
  scene.world.Step();
  EXPECT_EQ(PlaysOf("chime"), 1);  // one sound for both popups
}

TEST_F(NotificationTest, AClosingAnswerInvokesItsEventAndThenClosesThePopup) {
  std::vector<std::string> clicks;
  Ref<NotificationSender> s = Sender();
  s->buttons = {Answer("Keep", false, &clicks), Answer("Dismiss", true, &clicks)};
  s->ShowWithButtons();
  Ref<GameObject> popup = corner.ButtonPopups().at(0);
  Ref<Animator> anim = popup->GetComponent<Animator>();
  // The sender's records can change afterwards; the popup keeps what it was shown with.
  s->buttons.clear();

  ButtonAt(popup, 0)->onClick().Invoke();
  // The animator needs a frame to change state; without this Step, finding no close state would
  // prove nothing.
  scene.world.Step();
  EXPECT_EQ(clicks, std::vector<std::string>{"Keep"});
  EXPECT_FALSE(InAnimatorState(*anim, NotificationArea::kPopupCloseState));

  ButtonAt(popup, 1)->onClick().Invoke();
  // The listener has run by the time Invoke returns, while the close state is looked for only
  // after the next frame.
  EXPECT_EQ(clicks, (std::vector<std::string>{"Keep", "Dismiss"}));
  scene.world.Step();
  EXPECT_TRUE(InAnimatorState(*anim, NotificationArea::kPopupCloseState));
}

TEST_F(NotificationTest, AnotherPopupStyleSkipsTheButtonPopup) {
  Ref<NotificationSender> s = Sender();
  s->popupStyle = static_cast<NotificationPopupStyle>(1);
  s->ShowWithButtons();
  EXPECT_TRUE(corner.ButtonPopups().empty());
  scene.world.Step();
  // The sound does not depend on the style: it plays although no button popup appears.
  EXPECT_EQ(PlaysOf("chime"), 1);
}

TEST_F(NotificationTest, AOnceOnlySenderGoesAwayOnlyAfterItsButtonPopup) {
  auto once = [&](NotificationSender& n) { n.onceOnly = true; };
  // onceOnly has to be set before the sender starts, so these tests configure it through AddSender
  // instead of using Sender.
  Ref<NotificationSender> a = corner.AddSender("Welcome", once);
  scene.world.Step();
  a->Show();
  // A plain Show does not use up the one time, so no mark is stored and the next start keeps the
  // sender.
  EXPECT_FALSE(PlayerPrefs::HasKey("Welcome" + std::string(NotificationSender::kOnceOnlySuffix)));
  // A later start of the same sender (the next run of the game).
  Object::DestroyImmediate(a->gameObject());
  a = corner.AddSender("Welcome", once);
  scene.world.Step();
  ASSERT_TRUE(a);
  a->ShowWithButtons();
  // The button popup does store the mark. Its key is made from the sender's name, so the next
  // "Welcome" removes itself when it starts while "Other" stays.
  EXPECT_EQ(PlayerPrefs::GetInt(a->OnceOnlyKey()), 1);
  Object::DestroyImmediate(a->gameObject());
  a = corner.AddSender("Welcome", once);
  scene.world.Step();
  EXPECT_FALSE(a);
  // Another sender is not affected.
  Ref<NotificationSender> other = corner.AddSender("Other", once);
  scene.world.Step();
  EXPECT_TRUE(other);
}

TEST_F(NotificationTest, WithoutAnAudioSourceNothingIsPlayedAndNothingFails) {
  // A second corner beside the fixture's, which does have a source. A sender that took any source
  // it could find in the scene would be caught by the count of 0 below.
  NotificationCorner quiet(Ref<Transform>(scene.root()), false);
  Ref<NotificationSender> s = quiet.AddSender("Quiet", [&](NotificationSender& n) { n.sound = chime; });
  scene.world.Step();
  s->Show();
  s->ShowWithButtons();
  scene.world.Step();
  // Popups lists plain popups only, so the single entry comes from Show and not from
  // ShowWithButtons.
  EXPECT_EQ(quiet.Popups().size(), 1u);
  EXPECT_EQ(PlaysOf("chime"), 0);
}

TEST_F(NotificationTest, AMissingPrefabPartFailsWithANamedNullReference) {
  Ref<NotificationSender> s = Sender();
  // Taken out of the prefab, so the next copy lacks the part.
  Object::DestroyImmediate(corner.area->popupPrefab->transform()->Find(NotificationArea::kBodyChild)->gameObject());
  try {
    s->Show();
    FAIL() << "no failure";
  } catch (const NullReferenceException& e) {
    // The message has to contain the missing child's name, so that a broken prefab can be told
    // from other null references.
    EXPECT_NE(std::string(e.what()).find(NotificationArea::kBodyChild), std::string::npos) << e.what();
  }
}

TEST_F(NotificationTest, ClearAllRemovesEveryPopup) {
  Ref<NotificationSender> s = Sender();
  s->Show();
  s->Show();
  s->ShowWithButtons();
  corner.area->ClearAll();
  // Gives the destroyed popups a frame to leave their parents before they are counted.
  scene.world.Step();
  EXPECT_TRUE(corner.Popups().empty());
  EXPECT_TRUE(corner.ButtonPopups().empty());
}

TEST_F(NotificationTest, AddButtonAppendsARecordThatForwardsToTheGivenEvent) {
  Ref<NotificationSender> s = Sender();
  int hits = 0;
  UnityEvent<> given;
  given.AddListener(std::function<void()>([&hits] { ++hits; }));
  s->AddButton("Go", icon, given, true);
  s->AddDefaultButton();
  ASSERT_EQ(s->buttons.size(), 2u);
  EXPECT_EQ(s->buttons[0].label, "Go");
  EXPECT_TRUE(s->buttons[0].closesPopup);
  EXPECT_EQ(s->buttons[1].label, NotificationSender::kNewButtonLabel);
  s->ShowWithButtons();
  // The click goes through the record's own event and from there to the listener of `given`.
  ButtonAt(corner.ButtonPopups().at(0), 0)->onClick().Invoke();
  EXPECT_EQ(hits, 1);
}

TEST_F(NotificationTest, APopupWithATimerClosesItselfAndIsRemoved) {
  // Added to the prefab, so that each popup copied from it brings a timer of its own.
  Ref<NotificationPopup> timer = corner.area->popupPrefab->AddComponent<NotificationPopup>();
  timer->showTime = 1.0f;
  timer->removeDelay = 0.5f;
  Ref<NotificationSender> s = Sender();
  s->Show();
  Ref<GameObject> popup = corner.Popups().at(0);
  // Counted in frames of 0.1 s from Show: 9 end at 0.9 s, before the show time of 1 s. 3 more
  // reach 1.2 s, when the popup is closing but still exists, and 6 more reach 1.8 s, past the
  // removal at 1.0 + 0.5 = 1.5 s.
  scene.world.Step(9);
  EXPECT_FALSE(InAnimatorState(*popup->GetComponent<Animator>(), NotificationArea::kPopupCloseState));
  scene.world.Step(3);
  ASSERT_TRUE(popup);
  EXPECT_TRUE(InAnimatorState(*popup->GetComponent<Animator>(), NotificationArea::kPopupCloseState));
  scene.world.Step(6);
  EXPECT_FALSE(popup);
  EXPECT_TRUE(corner.area->popupPrefab);  // the template stays
}

}  // namespace
}  // namespace notificationtest
