#pragma once
// The computer's voice assistant: it waits for an activation keyword, wakes (its panel
// unfolds, a sound plays, a greeting shows), listens a short time for one of its answer
// keywords, fires that answer's event and folds again. It can also take free dictation
// into a transcript. What it hears stays out of the log unless `debugLog` is set, and
// `statusText` always says what it listens for.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/input/speech.h"
#include "engine/ui/text.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class CollapsiblePanel;

struct VoiceAnswerEntry {
  std::string keyword;
  engine::UnityEvent<> onAnswer;

  static void Declare(engine::Declaration<VoiceAnswerEntry>& d);
};

class VoiceAssistant : public engine::MonoBehaviour {
  ENGINE_OBJECT(VoiceAssistant, engine::MonoBehaviour)

 public:
  static constexpr const char* kDefaultActivationKeyword = "hello computer";
  static constexpr const char* kStatusPrefix = "Listening for: ";
  static constexpr const char* kStatusSeparator = ", ";
  static constexpr const char* kDictationSeparator = "\n";
  static constexpr const char* kTimeoutRoutine = "AnswerTimeout";

  std::vector<std::string> activationKeywords{kDefaultActivationKeyword};
  std::vector<VoiceAnswerEntry> answers;
  std::vector<std::string> answerKeywords;
  std::vector<std::string> greetings;
  engine::UnityEvent<> onActivated;
  engine::UnityEvent<> onClosed;
  engine::Ref<CollapsiblePanel> panel;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Text> replyText;
  bool listenOnStart = true;
  bool debugLog = false;
  float answerTimeout = 4.0f;
  engine::Ref<engine::AudioClip> activationClip;
  engine::Ref<engine::AudioClip> closeClip;
  std::shared_ptr<engine::DictationRecognizer> dictation;
  std::shared_ptr<engine::KeywordRecognizer> activationRecognizer;
  std::shared_ptr<engine::KeywordRecognizer> answerRecognizer;
  std::string statusText;
  std::string recognizedText;
  bool keepSpeechSystem = false;

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void ReloadKeywords();
  void Activate();
  void Close();
  void StartDictation();
  void StopDictation();

  void OnActivationPhrase(const engine::PhraseRecognizedEventArgs& args);
  void OnAnswerPhrase(const engine::PhraseRecognizedEventArgs& args);
  engine::IEnumerator AnswerTimeout(float seconds);

  static void Declare(engine::Declaration<VoiceAssistant>& d);

 private:
  void StartActivationListening();
  void StopActivationListening();
  void StartAnswerListening();
  void StopAnswerListening();
  // Back to waiting, unless an activation recogniser already waits.
  void ResumeWaiting();
  void NoteHeard(const engine::PhraseRecognizedEventArgs& args);
  void OnSpeechSystemStatusChanged(engine::SpeechSystemStatus status);
  std::shared_ptr<engine::KeywordRecognizer> Listen(const std::vector<std::string>& keywords,
                                                    void (VoiceAssistant::*handler)(const engine::PhraseRecognizedEventArgs&));
  bool activationRunning() const { return activationRecognizer && activationRecognizer->IsRunning(); }
  bool answerRunning() const { return answerRecognizer && answerRecognizer->IsRunning(); }

  // The phrase system was shut down for a dictation and comes back when it ends.
  bool shutDownForDictation_ = false;
  bool subscribed_ = false;
};

}  // namespace game
