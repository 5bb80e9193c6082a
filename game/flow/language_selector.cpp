/*
 * Keeps the chosen language code and writes the matching texts and font sizes into the captions.
 * Start reads the stored code and hands it to SetLanguage, which searches for captions and calls
 * Choose; Choose stores the code and ends in Apply. A scene load renews the caption list without
 * applying anything. If the stored file was unreadable, KeepUnreadableFile stands between Choose
 * and the store until that file is out of the way.
 */
#include "game/flow/language_selector.h"

#include <filesystem>

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/io/file.h"
#include "engine/io/keep_aside.h"
#include "game/flow/localized_caption.h"
#include "game/flow/save_file_store.h"
#include "game/flow/keep_first.h"

namespace game {

namespace {

[[maybe_unused]] const bool kReset =
    (engine::World::RegisterStaticReset([] { LanguageSelector::instance = nullptr; }), true);

}  // namespace

std::string CaptionEntry::GetText() const {
  return LanguageSelector::instance->IsAlternateLanguage() ? alternateText : firstText;
}

void CaptionEntry::Declare(engine::Declaration<CaptionEntry>& d) {
  d.Field("key", &CaptionEntry::key)
      .Field("alternateText", &CaptionEntry::alternateText)
      .Field("firstText", &CaptionEntry::firstText);
}

void LanguageSelector::Awake() { KeepFirstInstance(instance, *this); }

void LanguageSelector::OnEnable() {
  engine::SceneManager::sceneLoaded().Add({this, &LanguageSelector::OnSceneLoaded});
}

void LanguageSelector::OnDisable() {
  engine::SceneManager::sceneLoaded().Remove({this, &LanguageSelector::OnSceneLoaded});
}

void LanguageSelector::Start() {
  // A later copy starts in the frame before its destruction; it must not choose.
  if (instance.get() != this) return;
  const auto read = SaveFileStore::Read(SaveFileStore::kStringKind, kLanguageKey);
  // Read leaves its text in a shared static, so it is copied before another read can replace it.
  languageCode = SaveFileStore::currentString;
  // A folder in the file's place cannot be replaced, so there is nothing to keep.
  keepBeforeStoring_ = read == SaveFileStore::ReadResult::Unreadable &&
                       !engine::Directory::Exists(SaveFileStore::PathOf(kLanguageKey));
  // Only the second code gives 1; the first code, an empty text or an unknown one gives 0. The
  // call also stores the result, so even a first run writes the file.
  SetLanguage(languageCode != kFirstCode && languageCode == kSecondCode ? 1 : 0);
}

void LanguageSelector::SetLanguage(int index) {
  // Has to come before Choose, whose Apply walks this list. SetFirstLanguage and SetSecondLanguage
  // skip the search and use the list as it stands.
  RefreshCaptions();
  if (index == 0) {
    Choose(kFirstCode);
  } else if (index == 1) {
    Choose(kSecondCode);
  }
}

void LanguageSelector::SetFirstLanguage() { Choose(kFirstCode); }
void LanguageSelector::SetSecondLanguage() { Choose(kSecondCode); }

void LanguageSelector::Choose(const char* code) {
  languageCode = code;
  // A choice that cannot be stored still shows; it is simply not remembered.
  if (KeepUnreadableFile()) {
    try {
      SaveFileStore::SaveString(kLanguageKey, languageCode);
    } catch (const engine::IOException& e) {
      engine::Debug::LogError(std::string("The language choice could not be stored: ") + e.what(), this);
    }
  }
  Apply();
}

bool LanguageSelector::KeepUnreadableFile() {
  if (!keepBeforeStoring_) return true;
  const std::string path = SaveFileStore::PathOf(kLanguageKey);
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // something to keep.
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    try {
      const std::string aside = engine::KeepUnreadableAside(path);
      engine::Debug::LogWarning("The unreadable language file was kept as '" + aside + "'.");
    } catch (const engine::IOException& e) {
      engine::Debug::LogError(std::string("The unreadable language file could not be kept, so the language "
                                          "choice is not stored over it: ") + e.what(), this);
      // keepBeforeStoring_ stays set, so the next choice tries again to move the file.
      return false;
    }
  }
  // Reached once the file is aside or no longer there; later choices are then stored directly.
  keepBeforeStoring_ = false;
  return true;
}

void LanguageSelector::Apply() {
  for (auto& caption : captions)
    if (caption) ApplyTo(*caption);  // one destroyed since the last search is skipped
}

void LanguageSelector::ApplyTo(LocalizedCaption& caption) const {
  // With a code that is neither of the two, such as the empty one before Start, the caption keeps
  // its text, although IsAlternateLanguage already answers true.
  if (languageCode == kFirstCode) {
    caption.text->set_text(caption.firstText);
    caption.text->set_fontSize(caption.firstFontSize);
  } else if (languageCode == kSecondCode) {
    caption.text->set_text(caption.secondText);
    caption.text->set_fontSize(caption.secondFontSize);
  }
}

bool LanguageSelector::IsAlternateLanguage() const { return languageCode != kFirstCode; }

std::optional<CaptionEntry> LanguageSelector::FindEntry(const std::string& key) const {
  // With duplicate keys the first entry wins. The caller gets a copy, which later changes to the
  // list do not touch.
  for (const CaptionEntry& e : captionEntries)
    if (e.key == key) return e;
  return std::nullopt;
}

void LanguageSelector::OnSceneLoaded(engine::Scene, engine::LoadSceneMode) { RefreshCaptions(); }

void LanguageSelector::RefreshCaptions() { captions = engine::FindObjectsOfType<LocalizedCaption>(false); }

void LanguageSelector::Declare(engine::Declaration<LanguageSelector>& d) {
  d.Field("languageCode", &LanguageSelector::languageCode)
      .Field("captions", &LanguageSelector::captions)
      .Field("captionEntries", &LanguageSelector::captionEntries)
      .Method("SetLanguage", &LanguageSelector::SetLanguage)
      .Method("SetFirstLanguage", &LanguageSelector::SetFirstLanguage)
      .Method("SetSecondLanguage", &LanguageSelector::SetSecondLanguage)
      .Method("Apply", &LanguageSelector::Apply);
}

ENGINE_REGISTER(LanguageSelector)

}  // namespace game
