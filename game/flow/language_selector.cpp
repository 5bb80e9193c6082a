#include "game/flow/language_selector.h"

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/io/file.h"
#include "game/flow/localized_caption.h"
#include "game/flow/save_file_store.h"

namespace game {

namespace {

[[maybe_unused]] const bool kReset =
    (engine::World::RegisterStaticReset([] { LanguageSelector::instance = nullptr; }), true);

// The start stores the first language over a file it could not read; the file is kept
// beside it instead of being lost.
void KeepUnreadable(const std::string& path) {
  for (int i = 0; i < 1000; ++i) {
    const std::string aside = path + ".unreadable" + (i == 0 ? "" : "." + std::to_string(i));
    if (engine::File::Exists(aside)) continue;
    try {
      engine::File::Move(path, aside);
      engine::Debug::LogWarning("The unreadable language file was kept as '" + aside + "'.");
    } catch (const engine::IOException& e) {
      engine::Debug::LogWarning(std::string("The unreadable language file could not be kept: ") + e.what());
    }
    return;
  }
}

}  // namespace

std::string CaptionEntry::GetText() const {
  return LanguageSelector::instance->IsAlternateLanguage() ? alternateText : firstText;
}

void CaptionEntry::Declare(engine::Declaration<CaptionEntry>& d) {
  d.Field("key", &CaptionEntry::key)
      .Field("alternateText", &CaptionEntry::alternateText)
      .Field("firstText", &CaptionEntry::firstText);
}

void LanguageSelector::Awake() {
  if (instance == nullptr) {
    instance = engine::Ref<LanguageSelector>(this);
    engine::Object::DontDestroyOnLoad(gameObject());
  } else if (instance.get() != this) {
    engine::Object::Destroy(gameObject());
  }
}

void LanguageSelector::OnEnable() {
  engine::SceneManager::sceneLoaded().Add({this, &LanguageSelector::OnSceneLoaded});
}

void LanguageSelector::OnDisable() {
  engine::SceneManager::sceneLoaded().Remove({this, &LanguageSelector::OnSceneLoaded});
}

void LanguageSelector::Start() {
  // A later copy starts in the frame before its destruction; it must not choose.
  if (instance.get() != this) return;
  languageCode = SaveFileStore::LoadString(kLanguageKey);
  const std::string path = SaveFileStore::PathOf(kLanguageKey);
  if (languageCode.empty() && engine::File::Exists(path)) KeepUnreadable(path);
  SetLanguage(languageCode != kFirstCode && languageCode == kSecondCode ? 1 : 0);
}

void LanguageSelector::SetLanguage(int index) {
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
  try {
    SaveFileStore::SaveString(kLanguageKey, languageCode);
  } catch (const engine::IOException& e) {
    engine::Debug::LogError(std::string("The language choice could not be stored: ") + e.what(), this);
  }
  Apply();
}

void LanguageSelector::Apply() {
  for (auto& caption : captions)
    if (caption) ApplyTo(*caption);  // one destroyed since the last search is skipped
}

void LanguageSelector::ApplyTo(LocalizedCaption& caption) const {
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
