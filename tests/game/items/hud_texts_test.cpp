// The timed HUD message's fade by frame time, the hint trigger, and the two language
// controls.
#include "game/items/hud_texts.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "game/flow/localized_caption.h"
#include "game/flow/main_menu.h"
#include "items_fixture.h"

namespace items_test {

namespace {

// Inherits the whole items level; these tests mainly need the LanguageSelector that the fixture's
// SetUp creates, which they reach through LanguageSelector::instance.
class HudTextsTest : public ItemsFixture {
 protected:
  static Ref<Text> TextObject(const std::string& name) {
    auto go = GameObject::Create(name);
    return go->AddComponent<Text>();
  }
};

TEST_F(HudTextsTest, TheTimedMessageFadesInHoldsAndHidesInTheChosenLanguage) {
  auto message = GameObject::Create("Message")->AddComponent<TimedHudMessage>();
  message->messageText = TextObject("Text");
  // Hidden first, so the active state checked after Show can only come from Show itself.
  message->messageText->gameObject()->SetActive(false);
  LanguageSelector::instance->SetLanguage(1);
  world.Step();
  message->Show();
  EXPECT_TRUE(message->messageText->gameObject()->activeSelf());
  EXPECT_EQ(message->messageText->text(), TimedHudMessage::kAlternateText);
  // Sixty frames make one second. Each frame closes 0.75/60 = 0.0125 of the gap to full alpha, so
  // the bounds below leave room for a frame more or less.
  world.Step(60);
  const float alpha = message->messageText->color().a;
  EXPECT_GT(alpha, 0.4f);  // 1 - (1 - 0.75/60)^60, about 0.53
  EXPECT_LT(alpha, 0.6f);
  // Fade in to 0.9 takes about 3 s, then 1 s held, then about 2.2 s out.
  world.Step(60 * 5);
  // This is 360 frames, 6 s, after Show. The phases add up to about 3 + 1 + 2.2 = 6.2 s, so the
  // text is almost transparent but its object is still active.
  EXPECT_TRUE(message->messageText->gameObject()->activeSelf());
  // At 9 s in total the fade out is well over, and the object itself must be inactive, not just
  // transparent.
  world.Step(60 * 3);
  EXPECT_FALSE(message->messageText->gameObject()->activeSelf());
}

TEST_F(HudTextsTest, TheHintFiresOnceForItsTagAndAStopBeforeFiveSecondsKeepsItHidden) {
  struct Case {
    const char* name;
    const char* tag;
    bool stopEarly;
    bool shown;
  };
  // Each case builds its own zone, hint text and walker, so a hint that has already fired has no
  // effect on the next case.
  for (const Case c : {Case{"player", "Player", false, true}, Case{"other tag", "Untagged", false, false},
                       Case{"stopped", "Player", true, false}}) {
    SCOPED_TRACE(c.name);
    auto triggerObject = GameObject::Create("Hint zone");
    auto zone = triggerObject->AddComponent<BoxCollider>();
    zone->set_isTrigger(true);
    auto hint = triggerObject->AddComponent<TimedHintTrigger>();
    hint->hintText = TextObject("Hint");
    hint->hintText->gameObject()->SetActive(false);
    auto walker = GameObject::Create("Walker");
    walker->set_tag(c.tag);
    auto walkerCollider = walker->AddComponent<BoxCollider>();
    world.Step();
    // Called directly, so the case depends on the walker's tag and not on the physics finding an
    // overlap.
    hint->OnTriggerEnter(*walkerCollider);
    // The zone's collider is switched off once the right tag has entered, which is what makes the
    // hint fire once. The std::string makes this compare characters, not two pointers.
    EXPECT_EQ(zone->enabled(), c.tag != std::string("Player"));
    if (c.stopEarly) {
      world.Step(120);
      hint->Stop();
    }
    // Both paths reach 306 frames, 5.1 s after the entry: a stopped case has already used 120 of
    // them before Stop.
    world.Step(60 * 5 + 6 - (c.stopEarly ? 120 : 0));
    EXPECT_EQ(hint->hintText->gameObject()->activeSelf(), c.shown);
    if (c.shown) {
      EXPECT_EQ(hint->hintText->text(), TimedHintTrigger::kLine1);
    }
    // Now 486 frames, 8.1 s, after the entry, when the second line has replaced the first.
    world.Step(60 * 3);
    if (c.shown) {
      EXPECT_EQ(hint->hintText->text(), TimedHintTrigger::kLine2);
    }
    // At 684 frames, 11.4 s, the hint is hidden again. The two cases that showed nothing must
    // still be hidden too.
    world.Step(60 * 3 + 18);
    EXPECT_FALSE(hint->hintText->gameObject()->activeSelf());
  }
}

TEST_F(HudTextsTest, SelectingTheChosenLanguageStillClicksAndAppliesItAgain) {
  library->uiClipA = Clip("click A");
  auto menuObject = GameObject::Create("Menu");
  auto menuSource = menuObject->AddComponent<AudioSource>();
  menuObject->AddComponent<MainMenu>();
  auto captionObject = GameObject::Create("Caption");
  captionObject->AddComponent<Text>();
  auto caption = captionObject->AddComponent<LocalizedCaption>();
  caption->firstText = "first";
  caption->secondText = "second";
  Ref<LanguageButton> buttons[2];
  for (int i : {0, 1}) {
    buttons[i] = GameObject::Create("Flag")->AddComponent<LanguageButton>();
    buttons[i]->languageIndex = i;
    buttons[i]->selectedMark = GameObject::Create("Selected");
    buttons[i]->unselectedMark = GameObject::Create("Unselected");
  }
  // The buttons point at each other, so selecting one can also switch the marks of the other.
  buttons[0]->otherButton = buttons[1];
  buttons[1]->otherButton = buttons[0];
  LanguageSelector::instance->SetLanguage(0);
  world.Step();
  // A text that no language gives: it can only change if Select applies language 0 again although
  // it is already chosen.
  caption->text->set_text("stale");
  // Silences the source, so that isPlaying below can only be due to the click of Select.
  menuSource->Stop();

  buttons[0]->Select();
  EXPECT_EQ(caption->text->text(), "first");
  EXPECT_TRUE(menuSource->isPlaying());
  EXPECT_EQ(menuSource->clip()->name(), "click A");
  EXPECT_EQ(menuSource->volume(), 0.25f);
  EXPECT_TRUE(buttons[0]->selectedMark->activeSelf());
  EXPECT_FALSE(buttons[0]->unselectedMark->activeSelf());
  EXPECT_TRUE(buttons[1]->unselectedMark->activeSelf());
  EXPECT_FALSE(buttons[1]->selectedMark->activeSelf());

  // Refresh acts only on the button of the current language.
  buttons[1]->ShowSelected();
  // The language is still 0, so this leaves the marks forced on button 1 as they are. The Refresh
  // of button 0 then puts them right through its otherButton link.
  buttons[1]->Refresh();
  EXPECT_TRUE(buttons[1]->selectedMark->activeSelf());
  buttons[0]->Refresh();
  EXPECT_FALSE(buttons[1]->selectedMark->activeSelf());
}

TEST_F(HudTextsTest, TheDropdownStartsAtTheCurrentLanguageAndSetsTheChosenOne) {
  LanguageSelector::instance->SetLanguage(1);
  auto go = GameObject::Create("Dropdown");
  auto dropdown = go->AddComponent<Dropdown>();
  // The options go in before the LanguageDropdown is added, so index 1 already names an entry when
  // the control takes over the current language.
  dropdown->AddOptions({"English", "Español"});
  go->AddComponent<LanguageDropdown>();
  world.Step();
  EXPECT_EQ(dropdown->value(), 1);
  // Changing the value is enough to switch the language; no frame has to pass in between.
  dropdown->set_value(0);
  EXPECT_FALSE(LanguageSelector::instance->IsAlternateLanguage());
}

}  // namespace

}  // namespace items_test
