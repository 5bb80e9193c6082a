/*
 * Checks a desktop user profile whose password and recovery answer are stored in PlayerPrefs as
 * salted Argon2id texts. The tests cover hashing and parsing those texts, converting older plain
 * values, choosing between the setup and startup screens, resetting a password by recovery answer,
 * and showing profile fields. The account reads its preferences when it starts, on the first
 * World::Step, so tests of stored data write it before that step. Password attempts go through the
 * lock screen's input field, and their outcome is read from the unlock and wrong-password events.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "desktop_fixture.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/input_field.h"
#include "game/desktop/shell/animated_panel_toggle.h"
#include "game/desktop/shell/profile_field.h"
#include "game/desktop/shell/secret_hash.h"
#include "game/desktop/shell/user_account_setup.h"

namespace desktoptest {
namespace {

using K = UserAccountSetup::Keys;
using S = UserAccountSetup::States;

// Returns the first line of a fixture without its line end. A file that cannot be opened gives an
// empty string and no error here, so the failure shows up in the caller.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(GAME_SOURCE_DIR) + "/tests/fixtures/secrets/" + name);
  std::string line;
  std::getline(in, line);
  return line;
}

// A profile with its setup, lock and desktop screens, a lock-screen password field and a
// startup screen; nothing starts until Step.
struct Profile {
  World world;
  Ref<UserAccountSetup> account;
  Ref<StartupScreen> startup;
  Ref<InputField> passwordInput;
  int unlocked = 0, wrong = 0;

  Profile() {
    // Preferences outlive a scene, so they are cleared before any component of this one exists.
    PlayerPrefs::DeleteAll();
    auto go = GameObject::Create("Profile");
    account = go->AddComponent<UserAccountSetup>();
    auto setup = GameObject::Create("Setup");
    account->setupAnimator = AddAnimator(*setup, {"Idle", S::kSetupShow});
    auto lock = GameObject::Create("Lock");
    account->lockAnimator = AddAnimator(*lock, {"Idle", S::kLocked, S::kUnlocked, S::kPasswordRequested,
                                                S::kPasswordAccepted, S::kPrompt});
    auto desktop = GameObject::Create("Desktop");
    account->desktopAnimator = AddAnimator(*desktop, {"Idle", S::kDesktopShown, S::kDesktopHidden});
    passwordInput = GameObject::Create("PasswordInput")->AddComponent<InputField>();
    account->passwordInput = passwordInput;
    auto screen = GameObject::Create("Startup");
    AddAnimator(*screen, {"Idle", StartupScreen::kShowState, StartupScreen::kHideState});
    startup = screen->AddComponent<StartupScreen>();
    startup->animator = screen->GetComponent<Animator>();
    startup->nextScreen = account;
    // The listeners capture this and write to the counters, so a Profile must not be copied or
    // moved.
    account->onUnlock.AddListener(std::function<void()>([this] { ++unlocked; }));
    account->onWrongPassword.AddListener(std::function<void()>([this] { ++wrong; }));
  }

  // Tries a password on the lock screen and tells whether this attempt unlocked. It compares the
  // counter before and after, so it also works when an earlier attempt has already unlocked. The
  // field must be empty afterwards whether the attempt succeeded or failed.
  bool Check(const std::string& typed) {
    const int before = unlocked;
    passwordInput->set_text(typed);
    account->CheckPassword();
    EXPECT_EQ(passwordInput->text(), "") << "typed text kept";
    return unlocked > before;
  }
};

TEST(SecretHash, StoredFormsAreSaltedAndVerifyOnlyTheExactText) {
  Profile p;
  p.world.Step();
  // The same password is set twice, so a difference between the stored texts can come only from
  // the salt.
  p.account->SetPassword("abcd");
  const std::string first = PlayerPrefs::GetString(p.account->Key(K::kPassword));
  p.account->SetPassword("abcd");
  const std::string second = PlayerPrefs::GetString(p.account->Key(K::kPassword));
  EXPECT_NE(first, "abcd");
  EXPECT_TRUE(SecretHash::HasMarker(first));
  EXPECT_NE(first, second);  // a fresh salt each time
  EXPECT_TRUE(SecretHash::WithinBounds(first));

  p.account->FinishSetup();
  EXPECT_TRUE(p.account->hasPassword);
  // A change of case, an added space, a missing letter and an empty text: input is neither trimmed
  // nor case-folded before the comparison.
  for (const char* typed : {"ABCD", "abcd ", "abc", ""}) {
    EXPECT_FALSE(p.Check(typed)) << typed;
  }
  // Each of the four failed attempts raises the event exactly once.
  EXPECT_EQ(p.wrong, 4);
  EXPECT_TRUE(p.Check("abcd"));
  p.world.Step();
  EXPECT_TRUE(InState(p.account->lockAnimator, S::kPasswordAccepted));
  EXPECT_TRUE(InState(p.account->desktopAnimator, S::kDesktopShown));
  // The lock screen stays active while its accepted animation plays; 61 frames are just over one
  // second.
  p.world.Step(61);
  EXPECT_FALSE(p.account->lockAnimator->gameObject()->activeSelf());
}

// The text comes from another Argon2 implementation, so verifying it shows that the stored format
// and the parameters in it are read the standard way, and not just that the code accepts its own
// output.
TEST(SecretHash, ATextMadeByDebiansArgon2ToolVerifies) {
  const std::string phc = Fixture("argon2_abcd.phc");
  ASSERT_TRUE(SecretHash::HasMarker(phc));
  EXPECT_TRUE(SecretHash::Verify(phc, "abcd"));
  EXPECT_FALSE(SecretHash::Verify(phc, "abce"));
}

// Each is refused without running the hash, so even the 4 GiB claim returns at once.
TEST(SecretHash, MalformedOrCostlyStoredFormsVerifyNothing) {
  const std::string good = Fixture("argon2_abcd.phc");
  // The salt and hash of the valid text. Rows built with it differ from a good one in their
  // parameters alone, so a refusal cannot come from a damaged salt or hash. If the fixture were
  // missing, find would return npos and substr would throw.
  const std::string tail = good.substr(good.find("$Zml4"));
  // The m parameter counts KiB, so 65537 is one more than 64 MiB. The rows for a leading zero and
  // for swapped parameters carry affordable costs and are refused for their spelling alone.
  const std::string cases[] = {
      Fixture("huge_memory.phc"),                       // 4 GiB
      "$argon2id$v=19$m=65537,t=2,p=1" + tail,          // just over the memory bound
      "$argon2id$v=19$m=4096,t=5,p=1" + tail,           // too many passes
      "$argon2id$v=19$m=4096,t=2,p=4" + tail,           // lanes
      "$argon2id$v=19$m=4096,t=0,p=1" + tail,           // no pass
      "$argon2id$v=16$m=4096,t=2,p=1" + tail,           // old version
      "$argon2id$v=19$m=99999999999,t=2,p=1" + tail,    // overflowing digits
      "$argon2id$v=19$m=04096,t=2,p=1" + tail,          // leading zero
      "$argon2id$v=19$t=2,m=4096,p=1" + tail,           // order
      "$argon2id$v=19$m=4096,t=2,p=1$Zml4",             // no hash
      "$argon2id$v=19$m=4096,t=2,p=1$Zml4dHVyZXNhbHQwMTIz$",  // empty hash
      good + "=",                                       // padding
      good + std::string(300, 'A'),                     // too long
      "$argon2id$",
      "$argon2id$abcd",  // a plain value that begins with the marker
  };
  // The time limit covers both calls for every row, so a single row that reached the costly hash
  // could show up here.
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& c : cases) {
    EXPECT_FALSE(SecretHash::WithinBounds(c)) << c;
    EXPECT_FALSE(SecretHash::Verify(c, "abcd")) << c;
  }
  // Far below one hash: nothing was run.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  // The unmodified text passes the same check, so the refusals above come from what each row
  // changed.
  EXPECT_TRUE(SecretHash::WithinBounds(good));
}

TEST(UserProfile, PlainValuesOfAnEarlierVersionAreConvertedAtStart) {
  Profile p;
  // The account has not started yet, so the keys are built from the default prefix that it will
  // use.
  const std::string prefix = UserAccountSetup::kDefaultKeyPrefix;
  PlayerPrefs::SetInt(prefix + K::kSetupComplete, 1);
  PlayerPrefs::SetString(prefix + K::kPassword, "1234");
  PlayerPrefs::SetString(prefix + K::kRecoveryPrompt, "Favourite colour");
  PlayerPrefs::SetString(prefix + K::kRecoveryAnswer, "blue");
  // The form gets no account, error animator or panel toggle. It finds the account by itself, and
  // a successful Submit works without the other two.
  auto form = GameObject::Create("Reset")->AddComponent<PasswordResetForm>();
  form->answerInput = GameObject::Create("Answer")->AddComponent<InputField>();
  form->newPasswordInput = GameObject::Create("New")->AddComponent<InputField>();
  form->confirmInput = GameObject::Create("Confirm")->AddComponent<InputField>();
  p.world.Step();

  const std::string stored = PlayerPrefs::GetString(prefix + K::kPassword);
  const std::string answer = PlayerPrefs::GetString(prefix + K::kRecoveryAnswer);
  EXPECT_TRUE(SecretHash::HasMarker(stored)) << stored;
  EXPECT_TRUE(SecretHash::HasMarker(answer)) << answer;
  // The value held in memory must be the converted text too, not the plain one read from the
  // preferences.
  EXPECT_EQ(p.account->password, stored);
  EXPECT_TRUE(p.startup->enabled());  // a completed profile shows the startup screen

  // Attempts after the conversion show that the hash was made from the old plain password.
  EXPECT_FALSE(p.Check("123"));
  EXPECT_TRUE(p.Check("1234"));

  // The answer was converted as well, yet the original word must still allow a reset.
  form->answerInput->set_text("blue");
  form->newPasswordInput->set_text("wxyz");
  form->confirmInput->set_text("wxyz");
  form->Submit();
  EXPECT_EQ(form->answerInput->text(), "");
  EXPECT_TRUE(p.Check("wxyz"));
}

TEST(UserProfile, FirstStartShowsTheSetupAndAnOutOfRangeAvatarFallsBackToTheFirst) {
  Profile p;
  auto library = ScriptableObject::CreateInstance<AvatarLibrary>();
  // Two avatars make 0 and 1 the valid indexes, so the 5 stored further down is out of range.
  library->avatars.resize(2);
  library->avatars[0].sprite = Sprite::Create(nullptr, engine::Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f));
  library->avatars[1].sprite = Sprite::Create(nullptr, engine::Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f));
  p.account->avatarLibrary = library;
  p.world.Step();
  EXPECT_FALSE(p.startup->enabled());
  EXPECT_FALSE(p.startup->gameObject()->activeSelf());
  EXPECT_TRUE(InState(p.account->setupAnimator, S::kSetupShow));
  // Reading with a default of -1 proves that the first start really stored 0.
  EXPECT_EQ(PlayerPrefs::GetInt(p.account->Key(K::kAvatar), -1), 0);

  PlayerPrefs::SetInt(p.account->Key(K::kAvatar), 5);  // the library has shrunk since
  // The fallback is also written back, so the invalid index does not return on the next load.
  p.account->LoadProfile();
  EXPECT_EQ(p.account->avatarIndex, 0);
  EXPECT_EQ(PlayerPrefs::GetInt(p.account->Key(K::kAvatar), -1), 0);
  EXPECT_EQ(p.account->avatar.get(), library->avatars[0].sprite.get());
}

TEST(PasswordReset, LengthBoundsConfirmationAndAnswerDecide) {
  Profile p;
  auto panelGo = GameObject::Create("Panel");
  AddAnimator(*panelGo, {"Idle", AnimatedPanelToggle::kShowState, AnimatedPanelToggle::kHideState});
  auto panel = panelGo->AddComponent<AnimatedPanelToggle>();
  // Start mode 1 would deactivate the panel at its first start, and the form sits on the same
  // object.
  panel->startMode = 0;
  auto form = panelGo->AddComponent<PasswordResetForm>();
  form->errorAnimator = AddAnimator(*GameObject::Create("Error"), {"Idle", PasswordResetForm::kErrorState});
  form->panelToggle = panel;
  form->answerInput = GameObject::Create("Answer")->AddComponent<InputField>();
  form->newPasswordInput = GameObject::Create("New")->AddComponent<InputField>();
  form->confirmInput = GameObject::Create("Confirm")->AddComponent<InputField>();
  p.account->SetRecoveryPrompt("Pet");
  p.account->SetRecoveryAnswer("rex");
  p.world.Step();

  struct Case {
    std::string answer, fresh, confirm;
    bool accepted;
  };
  // Lengths 4 and 16 are the accepted ends; 3 and 17 fail although answer and confirmation match.
  // The last two rows have a valid length and break one other rule each: the confirmation differs
  // in a letter, or the answer differs in case.
  const Case cases[] = {
      {"rex", "abc", "abc", false},
      {"rex", "abcd", "abcd", true},
      {"rex", std::string(16, 'q'), std::string(16, 'q'), true},
      {"rex", std::string(17, 'q'), std::string(17, 'q'), false},
      {"rex", "abcd", "abce", false},
      {"Rex", "abcd", "abcd", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fresh + "/" + c.confirm + "/" + c.answer);
    // An accepted reset hides the panel, so it is shown again for every row. Putting the error
    // animator back to Idle makes sure that an error state seen below belongs to this row's
    // Submit.
    panel->Show();
    form->errorAnimator->Play("Idle");
    p.world.Step();
    form->answerInput->set_text(c.answer);
    form->newPasswordInput->set_text(c.fresh);
    form->confirmInput->set_text(c.confirm);
    form->Submit();
    p.world.Step();
    EXPECT_EQ(InState(form->errorAnimator, PasswordResetForm::kErrorState), !c.accepted);
    EXPECT_EQ(panel->isShown, !c.accepted);
    // A refused form keeps what was typed so that it can be corrected; an accepted one leaves no
    // password or answer behind in its fields.
    EXPECT_EQ(form->newPasswordInput->text(), c.accepted ? "" : c.fresh);
    EXPECT_EQ(form->answerInput->text(), c.accepted ? "" : c.answer);
    if (c.accepted) {
      EXPECT_TRUE(p.account->hasPassword);
      // The new password must open the lock at once, without a restart of the account.
      EXPECT_TRUE(p.Check(c.fresh));
    }
  }
}

TEST(ProfileField, KindsShowTheProfileAndThePasswordOnlyAsAFixedMask) {
  Profile p;
  p.world.Step();
  p.account->SetFirstName("Ann");
  p.account->SetPassword("secret");
  struct Case {
    ProfileFieldKind kind;
    const char* shown;
  };
  // No last name is set, so the full name keeps the joining space: "Ann ". The mask has eight
  // stars for the six letters of "secret", so it does not give away the length.
  for (const Case& c : {Case{ProfileFieldKind::FullName, "Ann "}, Case{ProfileFieldKind::FirstName, "Ann"},
                        Case{ProfileFieldKind::LastName, ""}, Case{ProfileFieldKind::Password, "********"}}) {
    auto go = GameObject::Create("Field");
    auto text = go->AddComponent<Text>();
    auto field = go->AddComponent<ProfileField>();
    field->kind = static_cast<int>(c.kind);
    // Each field is created after the account has started and fills its text on its own first
    // frame.
    p.world.Step();
    EXPECT_EQ(text->text(), c.shown);
  }
}

}  // namespace
}  // namespace desktoptest
