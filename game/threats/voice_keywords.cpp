/*
 * Spoken keywords are turned into reactions through a table that each component fills as it wakes
 * or starts. Listen opens a recogniser over the table's keys, and every recognised phrase comes
 * back through Dispatch to the matching reaction. Reactions change the scene first and unlock
 * achievements last, so an exception on a missing reference leaves the achievement untouched. The
 * recogniser's handler points into the component's own table, which is why each component disposes
 * of its recogniser in OnDestroy.
 */
#include "game/threats/voice_keywords.h"

#include <algorithm>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/input/speech.h"
#include "engine/ui/text.h"
#include "game/flow/steam_achievements.h"
#include "game/threats/killer_ai.h"
#include "game/threats/player_capture_handler.h"

namespace game {

namespace {

// Serves both as the caption for the listener's first keyword and as a phrase the second toggle
// listens for, so editing it changes what the player must say as well as what is shown.
constexpr const char* kSharedText = "stay quiet";

// Accepts an empty pointer. Dispose is called explicitly because reset only gives up this
// reference, and the pointer may be shared.
void DisposeOf(std::shared_ptr<engine::KeywordRecognizer>& r) {
  if (r) r->Dispose();
  r.reset();
}

// The toggles' reaction, up to their achievements.
void ShowHeard(const engine::Ref<engine::Text>& label, const engine::Ref<engine::GameObject>& common,
               const engine::Ref<engine::GameObject>& object, const char* keyword) {
  // Checks are interleaved with effects: a missing object is noticed only after the label has
  // changed, but before either object is switched on.
  if (!label) throw engine::NullReferenceException("The heard keyword has no label.");
  label->set_text(keyword);
  if (!common || !object) throw engine::NullReferenceException("A keyword's object is missing.");
  common->SetActive(true);
  object->SetActive(true);
}

}  // namespace

// ---- KeywordTable -----------------------------------------------------------------------------

void KeywordTable::Add(const std::string& keyword, std::function<void()> reaction) {
  // The scan runs before anything is stored, so a rejected duplicate leaves the table as it was.
  for (const auto& e : entries_)
    if (e.first == keyword) throw engine::ArgumentException("An item with the same key has already been added.");
  entries_.emplace_back(keyword, std::move(reaction));
}

std::vector<std::string> KeywordTable::Keywords() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.first);
  return out;
}

void KeywordTable::Dispatch(const engine::PhraseRecognizedEventArgs& heard) const {
  engine::Debug::Log("Heard \"" + heard.text + "\"");
  for (const auto& e : entries_)
    if (e.first == heard.text) {
      // Runs inside the loop over the entries, so a reaction must not add to this table: growth
      // would invalidate the iteration.
      e.second();
      return;
    }
}

// The keys are copied at this point, so keywords added afterwards are not listened for. The
// handler captures this table's address, so the table must neither move nor die while the
// recogniser can still call it.
std::shared_ptr<engine::KeywordRecognizer> KeywordTable::Listen(const void* owner) {
  auto r = engine::KeywordRecognizer::Create(Keywords());
  // Subscribing before Start means no phrase can arrive without a handler.
  r->OnPhraseRecognized.Add({[this](const engine::PhraseRecognizedEventArgs& a) { Dispatch(a); }, owner});
  r->Start();
  return r;
}

// ---- VoiceKeywordListener ---------------------------------------------------------------------

const char* const VoiceKeywordListener::kKeywords[kSlots] = {
    "help",       "hello",       "over here",  "come here", "i am here",     "hey",       "where are you", "come get me",
    "catch me",   "find me",     "run",        "killer",    "behind you",    "look here", "i see you"};
// Paired with kKeywords by index: slot 11 joins "killer" to "He heard his name." Reordering one
// array means reordering the other, and a list shorter than kSlots would leave null captions.
const char* const VoiceKeywordListener::kCaptions[kSlots] = {
    kSharedText,          "Not so loud.",       "He is coming.",        "Footsteps, closer.", "He knows where you are.",
    "Something stirs.",   "He is listening.",   "You called him.",      "He heard that.",     "Too loud.",
    "Hide, now.",         "He heard his name.", "Do not look back.",    "He turns your way.", "He sees you too."};

void VoiceKeywordListener::Awake() {
  // slot is captured by value, so each reaction keeps its own index after the loop ends.
  for (int slot = 0; slot < kSlots; ++slot) table.Add(kKeywords[slot], [this, slot] { React(slot); });
  recogniser = table.Listen(this);
  SteamAchievements::LogState(achievementId);
}

void VoiceKeywordListener::Start() { killer = engine::FindObjectOfType<KillerAI>(); }

// Ends recognition before the table member is destroyed, since the handler points at it.
void VoiceKeywordListener::OnDestroy() { DisposeOf(recogniser); }

void VoiceKeywordListener::AlertKiller() {
  // The player is searched for on every call, while the killer is the one found in Start.
  auto player = engine::FindObjectOfType<PlayerCaptureHandler>();
  if (!player) throw engine::NullReferenceException("The scene has no player capture handler.");
  if (!killer) throw engine::NullReferenceException("The keyword listener found no killer.");
  killer->HearNoise(player->transform(), false);
}

void VoiceKeywordListener::React(int slot) {
  // Comes first, so without a player or killer the exception leaves caption, object and
  // achievement alone.
  AlertKiller();
  if (!caption) throw engine::NullReferenceException("The keyword listener has no caption.");
  caption->set_text(kCaptions[slot]);
  if (!shownObject) throw engine::NullReferenceException("The keyword listener has no object to show.");
  shownObject->SetActive(true);
  SteamAchievements::Unlock(achievementId);
}

void VoiceKeywordListener::Declare(engine::Declaration<VoiceKeywordListener>& d) {
  using C = VoiceKeywordListener;
  d.Field("caption", &C::caption)
      .Field("shownObject", &C::shownObject)
      .Field("achievementId", &C::achievementId)
      .Field("killer", &C::killer)
      .Method("AlertKiller", &C::AlertKiller);
}

ENGINE_REGISTER(VoiceKeywordListener)

// ---- VoiceCommandToggle -----------------------------------------------------------------------

const char* const VoiceCommandToggle::kKeywords[3] = {"lights on", "open up", "show me"};

void VoiceCommandToggle::Start() {
  // The array is local, but the reactions copy it by value. Its pointers lead to the component's
  // fields, so the object is looked up when the phrase is heard, not when the table is built.
  const engine::Ref<engine::GameObject>* objects[3] = {&object1, &object2, &object3};
  for (int k = 0; k < 3; ++k)
    table.Add(kKeywords[k], [this, k, objects] {
      ShowHeard(label, commonObject, *objects[k], kKeywords[k]);
      SteamAchievements::Unlock(achievementId);
    });
  recogniser = table.Listen(this);
  SteamAchievements::LogState(achievementId);
}

void VoiceCommandToggle::OnDestroy() { DisposeOf(recogniser); }

void VoiceCommandToggle::Declare(engine::Declaration<VoiceCommandToggle>& d) {
  using C = VoiceCommandToggle;
  // The recogniser and table are not declared because Start builds them; the references ShowHeard
  // insists on are.
  d.Field("label", &C::label)
      .Field("commonObject", &C::commonObject)
      .Field("achievementId", &C::achievementId)
      .Field("object1", &C::object1)
      .Field("object2", &C::object2)
      .Field("object3", &C::object3);
}

ENGINE_REGISTER(VoiceCommandToggle)

// ---- VoiceCommandToggle2 ----------------------------------------------------------------------

const char* const VoiceCommandToggle2::kKeywords[3] = {"wake up", kSharedText, "good night"};

void VoiceCommandToggle2::Start() {
  const engine::Ref<engine::GameObject>* objects[3] = {&object1, &object2, &object3};
  for (int k = 0; k < 3; ++k)
    table.Add(kKeywords[k], [this, k, objects] {
      // Both achievements depend on this call returning: if it throws, neither is unlocked. The
      // keyword itself becomes the label's text.
      ShowHeard(label, commonObject, *objects[k], kKeywords[k]);
      SteamAchievements::Unlock(achievementIdA);
      SteamAchievements::Unlock(achievementIdB);
    });
  recogniser = table.Listen(this);
  SteamAchievements::LogState(achievementIdA);
  SteamAchievements::LogState(achievementIdB);
}

void VoiceCommandToggle2::OnDestroy() { DisposeOf(recogniser); }

void VoiceCommandToggle2::Declare(engine::Declaration<VoiceCommandToggle2>& d) {
  using C = VoiceCommandToggle2;
  d.Field("label", &C::label)
      .Field("commonObject", &C::commonObject)
      .Field("achievementIdA", &C::achievementIdA)
      .Field("achievementIdB", &C::achievementIdB)
      .Field("object1", &C::object1)
      .Field("object2", &C::object2)
      .Field("object3", &C::object3);
}

ENGINE_REGISTER(VoiceCommandToggle2)

}  // namespace game
