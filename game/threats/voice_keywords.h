#pragma once
// Words the player says aloud: each component keeps a table from keyword to reaction, in
// the order the keywords were added, and a keyword recogniser over those keywords. Only
// the listener feeds the killer; the two toggles show what was heard.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
class KeywordRecognizer;
struct PhraseRecognizedEventArgs;
class Text;
}  // namespace engine

namespace game {

class KillerAI;

// Keyword to reaction, in insertion order; a repeated keyword is the runtime's argument error.
class KeywordTable {
 public:
  void Add(const std::string& keyword, std::function<void()> reaction);
  std::vector<std::string> Keywords() const;
  // Logs the heard text, then runs its reaction when it is a key (exact match).
  void Dispatch(const engine::PhraseRecognizedEventArgs& heard) const;
  // A recogniser over the keys that dispatches here, started.
  std::shared_ptr<engine::KeywordRecognizer> Listen(const void* owner);
  size_t size() const { return entries_.size(); }

 private:
  std::vector<std::pair<std::string, std::function<void()>>> entries_;
};

class VoiceKeywordListener : public engine::MonoBehaviour {
  ENGINE_OBJECT(VoiceKeywordListener, engine::MonoBehaviour)

 public:
  static constexpr int kSlots = 15;
  static const char* const kKeywords[kSlots];
  static const char* const kCaptions[kSlots];

  engine::Ref<engine::Text> caption;
  std::shared_ptr<engine::KeywordRecognizer> recogniser;
  engine::Ref<engine::GameObject> shownObject;
  std::string achievementId;
  engine::Ref<KillerAI> killer;
  KeywordTable table;

  // Table, recogniser and achievement state; Start finds the killer.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Reached from scene data: the killer hears the player, nothing else.
  void AlertKiller();

  static void Declare(engine::Declaration<VoiceKeywordListener>& d);

 private:
  void React(int slot);
};

class VoiceCommandToggle : public engine::MonoBehaviour {
  ENGINE_OBJECT(VoiceCommandToggle, engine::MonoBehaviour)

 public:
  static const char* const kKeywords[3];

  engine::Ref<engine::Text> label;
  std::shared_ptr<engine::KeywordRecognizer> recogniser;
  engine::Ref<engine::GameObject> commonObject;
  std::string achievementId;
  KeywordTable table;
  engine::Ref<engine::GameObject> object1, object2, object3;

  void Start() override;
  void OnDestroy() override;

  static void Declare(engine::Declaration<VoiceCommandToggle>& d);
};

class VoiceCommandToggle2 : public engine::MonoBehaviour {
  ENGINE_OBJECT(VoiceCommandToggle2, engine::MonoBehaviour)

 public:
  static const char* const kKeywords[3];

  engine::Ref<engine::Text> label;
  std::shared_ptr<engine::KeywordRecognizer> recogniser;
  engine::Ref<engine::GameObject> commonObject;
  std::string achievementIdA, achievementIdB;
  KeywordTable table;
  engine::Ref<engine::GameObject> object1, object2, object3;

  void Start() override;
  void OnDestroy() override;

  static void Declare(engine::Declaration<VoiceCommandToggle2>& d);
};

}  // namespace game
