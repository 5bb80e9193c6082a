#pragma once
// The interface language, one of two, chosen once and kept: across scene loads by the
// first instance (later copies destroy themselves) and across runs in the save-file
// store. Captions of the loaded scenes follow it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/data/scene_manager.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class LocalizedCaption;

// An item's caption in both languages, looked up by key.
struct CaptionEntry {
  std::string key;
  std::string alternateText;  // the second language
  std::string firstText;

  // The text of the chosen language; needs the LanguageSelector instance.
  std::string GetText() const;

  static void Declare(engine::Declaration<CaptionEntry>& d);
};

class LanguageSelector : public engine::MonoBehaviour {
  ENGINE_OBJECT(LanguageSelector, engine::MonoBehaviour)

 public:
  static constexpr const char* kFirstCode = "en";
  static constexpr const char* kSecondCode = "es";
  // The save-file key of the choice.
  static constexpr const char* kLanguageKey = "language";

  std::string languageCode;
  std::vector<engine::Ref<LocalizedCaption>> captions;
  std::vector<CaptionEntry> captionEntries;

  static inline engine::Ref<LanguageSelector> instance;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // 0 the first language, 1 the second; any other index only refreshes `captions`.
  void SetLanguage(int index);
  void SetFirstLanguage();
  void SetSecondLanguage();
  void Apply();
  // One caption, as Apply does for each.
  void ApplyTo(LocalizedCaption& caption) const;
  // True unless the first language is chosen (so also before any choice).
  bool IsAlternateLanguage() const;
  std::optional<CaptionEntry> FindEntry(const std::string& key) const;
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

  static void Declare(engine::Declaration<LanguageSelector>& d);

 private:
  void Choose(const char* code);
  void RefreshCaptions();
  // False when the file read at the start could not be read nor moved aside: storing a
  // choice would destroy it.
  bool KeepUnreadableFile();

  bool keepBeforeStoring_ = false;
};

}  // namespace game
