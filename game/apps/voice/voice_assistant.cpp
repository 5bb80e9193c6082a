/*
 * Moves between two keyword recognisers, one waiting for activation and one for an answer, with
 * free dictation as a separate mode. A heard activation phrase disposes the first, starts the
 * second and sets a timeout; an answer, the timeout or Close ends the second and goes back to
 * waiting through ResumeWaiting. Listen builds both recognisers and resets the two public texts.
 * Dictation shuts the shared phrase system down first, and StopDictation brings it back if this
 * object was the one that stopped it.
 */
#include "game/apps/voice/voice_assistant.h"

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/declare.h"
#include "game/desktop/kit/collapsible_panel.h"

namespace game {

using namespace engine;

namespace {

// Puts the separator before all words but the first, so "a" and "b" give "a, b" and an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& words, const char* separator) {
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i) out += separator;
    out += words[i];
  }
  return out;
}

}  // namespace

void VoiceAnswerEntry::Declare(Declaration<VoiceAnswerEntry>& d) {
  d.Field("keyword", &VoiceAnswerEntry::keyword).Field("onAnswer", &VoiceAnswerEntry::onAnswer);
}

// AnswerTimeout is registered under the constant that starts and stops it by name.
void VoiceAssistant::Declare(Declaration<VoiceAssistant>& d) {
  d.Field("activationKeywords", &VoiceAssistant::activationKeywords)
      .Field("answers", &VoiceAssistant::answers)
      .Field("answerKeywords", &VoiceAssistant::answerKeywords)
      .Field("greetings", &VoiceAssistant::greetings)
      .Field("onActivated", &VoiceAssistant::onActivated)
      .Field("onClosed", &VoiceAssistant::onClosed)
      .Field("panel", &VoiceAssistant::panel)
      .Field("audioSource", &VoiceAssistant::audioSource)
      .Field("replyText", &VoiceAssistant::replyText)
      .Field("listenOnStart", &VoiceAssistant::listenOnStart)
      .Field("debugLog", &VoiceAssistant::debugLog)
      .Field("answerTimeout", &VoiceAssistant::answerTimeout)
      .Field("activationClip", &VoiceAssistant::activationClip)
      .Field("closeClip", &VoiceAssistant::closeClip)
      .ReadOnly("statusText", &VoiceAssistant::statusText)
      .ReadOnly("recognizedText", &VoiceAssistant::recognizedText)
      .Field("keepSpeechSystem", &VoiceAssistant::keepSpeechSystem)
      .Method("ReloadKeywords", &VoiceAssistant::ReloadKeywords)
      .Method("Activate", &VoiceAssistant::Activate)
      .Method("Close", &VoiceAssistant::Close)
      .Method("StartDictation", &VoiceAssistant::StartDictation)
      .Method("StopDictation", &VoiceAssistant::StopDictation)
      .Routine(kTimeoutRoutine, &VoiceAssistant::AnswerTimeout);
}

ENGINE_REGISTER(VoiceAssistant)

void VoiceAssistant::Start() {
  PhraseRecognitionSystem::OnStatusChanged().Add({this, &VoiceAssistant::OnSpeechSystemStatusChanged});
  // Remembered so that OnDestroy doesn't remove a handler for an object whose Start never ran.
  subscribed_ = true;
  for (const VoiceAnswerEntry& a : answers) answerKeywords.push_back(a.keyword);
  if (listenOnStart) StartActivationListening();
}

// Adds the answers' keywords to the list and makes a new activation recogniser. An answer
// recogniser already running isn't remade; the next StartAnswerListening passes the longer list.
void VoiceAssistant::ReloadKeywords() {
  for (const VoiceAnswerEntry& a : answers) answerKeywords.push_back(a.keyword);
  if (listenOnStart) StartActivationListening();
}

void VoiceAssistant::OnDisable() {
  // With keepSpeechSystem set, recognisers and dictation run on while this object is disabled.
  if (keepSpeechSystem) return;
  // Only what is ours stops: the phrase system serves the level's other listeners too.
  if (activationRunning()) StopActivationListening();
  // This also folds the panel and plays the closing sound, hence the check that an answer is being
  // awaited.
  if (answerRunning()) StopAnswerListening();
  if (dictation) StopDictation();
}

void VoiceAssistant::OnDestroy() {
  // The phrase system's event is left alone when there is no current world any more.
  if (subscribed_ && World::CurrentOrNull())
    PhraseRecognitionSystem::OnStatusChanged().Remove({this, &VoiceAssistant::OnSpeechSystemStatusChanged});
  subscribed_ = false;
  // The recognisers call back into this object through a plain pointer, so they have to be
  // disposed before it is gone.
  if (activationRecognizer) activationRecognizer->Dispose();
  if (answerRecognizer) answerRecognizer->Dispose();
  if (dictation) dictation->Dispose();
}

// Connects the handler before starting, so an early phrase isn't missed. Clearing recognizedText
// limits it to what the new recogniser hears. With the default activation keyword, statusText
// becomes "Listening for: hello computer".
std::shared_ptr<KeywordRecognizer> VoiceAssistant::Listen(
    const std::vector<std::string>& keywords, void (VoiceAssistant::*handler)(const PhraseRecognizedEventArgs&)) {
  std::shared_ptr<KeywordRecognizer> r = KeywordRecognizer::Create(keywords, ConfidenceLevel::Low);
  r->OnPhraseRecognized.Add({this, handler});
  recognizedText.clear();
  r->Start();
  statusText = std::string(kStatusPrefix) + Joined(keywords, kStatusSeparator);
  return r;
}

void VoiceAssistant::StartActivationListening() {
  // A new recogniser replaces the one waiting, so it never listens twice.
  if (activationRecognizer) activationRecognizer->Dispose();
  activationRecognizer = Listen(activationKeywords, &VoiceAssistant::OnActivationPhrase);
}

void VoiceAssistant::StopActivationListening() {
  if (activationRecognizer) activationRecognizer->Dispose();
  // Emptying the pointer makes activationRunning false, which lets ResumeWaiting start a new
  // recogniser.
  activationRecognizer.reset();
  if (debugLog) Debug::Log("Voice assistant: activation listening stopped", this);
}

void VoiceAssistant::StartAnswerListening() {
  if (audioSource) audioSource->PlayOneShot(activationClip);
  // The upper bound is excluded, so three greetings give 0, 1 or 2.
  const int pick = Random::Range(0, static_cast<int>(greetings.size()));
  replyText->set_text(At(greetings, pick));
  // Disposes a recogniser left from an earlier activation, so two don't answer the same phrase.
  if (answerRecognizer) answerRecognizer->Dispose();
  answerRecognizer = Listen(answerKeywords, &VoiceAssistant::OnAnswerPhrase);
}

// The common end of an answer round. Folding and sound don't depend on a recogniser being there,
// and going back to waiting is left to the caller, because OnDisable must not start listening
// again.
void VoiceAssistant::StopAnswerListening() {
  if (panel) panel->Collapse();
  if (audioSource) audioSource->PlayOneShot(closeClip);
  if (answerRecognizer) answerRecognizer->Dispose();
  answerRecognizer.reset();
  if (debugLog) Debug::Log("Voice assistant: answer listening stopped", this);
}

void VoiceAssistant::ResumeWaiting() {
  if (listenOnStart && !activationRunning()) StartActivationListening();
}

// Wakes the assistant without a spoken keyword. It neither fires onActivated nor starts the
// timeout, so listening goes on until an answer is heard or Close is called, or the object is
// disabled.
void VoiceAssistant::Activate() {
  panel->Expand();
  StopActivationListening();
  StartAnswerListening();
}

// The panel begins to fold before the onClosed listeners run.
void VoiceAssistant::Close() {
  panel->Collapse();
  onClosed.Invoke();
  // Folds and sounds even when no answer recogniser was made.
  StopAnswerListening();
  ResumeWaiting();
}

void VoiceAssistant::NoteHeard(const PhraseRecognizedEventArgs& args) {
  recognizedText += args.text + " (" + engine::ToString(args.confidence) + ")\n";
  if (debugLog) Debug::Log("Voice assistant heard '" + args.text + "' with " + engine::ToString(args.confidence) + " confidence", this);
}

void VoiceAssistant::OnActivationPhrase(const PhraseRecognizedEventArgs& args) {
  if (panel) panel->Expand();
  // Noted before onActivated fires, so its listeners can read the phrase; StartAnswerListening
  // clears the text again.
  NoteHeard(args);
  if (audioSource) audioSource->PlayOneShot(activationClip);
  onActivated.Invoke();
  StopActivationListening();
  StartAnswerListening();
  // Started last, so the time allowed, 4 seconds by default, counts from when the answer
  // recogniser is listening.
  StartCoroutine(kTimeoutRoutine, answerTimeout);
}

void VoiceAssistant::OnAnswerPhrase(const PhraseRecognizedEventArgs& args) {
  // Stopped first, or the timeout would later fire onClosed and end a round that was already
  // answered.
  StopCoroutine(kTimeoutRoutine);
  NoteHeard(args);
  for (size_t i = 0; i < answers.size(); ++i)
    if (answers[i].keyword == args.text) {
      // A copy: a listener may edit the answers.
      const UnityEvent<> fire = answers[i].onAnswer;
      // The search goes on after a match, so several answers sharing a keyword all fire, in list
      // order. The text has to match exactly, including case.
      fire.Invoke();
    }
  StopAnswerListening();
  ResumeWaiting();
}

// Runs to its end when no answer came in time. Unlike an answered round, this one fires onClosed.
IEnumerator VoiceAssistant::AnswerTimeout(float seconds) {
  co_yield WaitForSeconds(seconds);
  onClosed.Invoke();
  StopAnswerListening();
  ResumeWaiting();
}

void VoiceAssistant::StartDictation() {
  // Dictation and phrase recognition can't run at the same time on Windows, so the phrase system
  // has to stop first.
  if (PhraseRecognitionSystem::Status() != SpeechSystemStatus::Stopped) {
    PhraseRecognitionSystem::Shutdown();
    // Set only when this call did the shutdown. A second StartDictation finds the system stopped
    // and leaves the flag as it is, so the restart still follows.
    shutDownForDictation_ = true;
  }
  if (dictation) dictation->Dispose();
  dictation = DictationRecognizer::Create();
  // Finished phrases build the transcript in recognizedText, one per line.
  dictation->DictationResult.Add(Delegate<const std::string&, ConfidenceLevel>(
      [this](const std::string& text, ConfidenceLevel) { recognizedText += text + kDictationSeparator; }, this, 1));
  // Hypotheses are interim guesses, so they go to statusText and stay out of the transcript.
  dictation->DictationHypothesis.Add(Delegate<const std::string&>(
      [this](const std::string& text) { statusText += text + kDictationSeparator; }, this, 2));
  dictation->DictationComplete.Add(Delegate<DictationCompletionCause>(
      [this](DictationCompletionCause cause) {
        if (debugLog && cause != DictationCompletionCause::Complete)
          Debug::LogError(std::string("Voice assistant: dictation ended: ") + engine::ToString(cause), this);
      },
      this, 3));
  dictation->DictationError.Add(Delegate<const std::string&, int>(
      [this](const std::string& error, int code) {
        if (debugLog) Debug::LogError("Voice assistant: dictation error " + error + " (" + std::to_string(code) + ")", this);
      },
      this, 4));
  dictation->Start();
  // Drops the last keyword round's phrases and its "Listening for" line.
  recognizedText.clear();
  statusText.clear();
}

void VoiceAssistant::StopDictation() {
  if (dictation) dictation->Dispose();
  // The dictation is let go before the phrase system restarts, since the two exclude each other.
  // If something else has already restarted the system, the status check skips the call.
  dictation.reset();
  if (debugLog) Debug::Log("Voice assistant: dictation stopped", this);
  // The level's keyword listeners hear again once the dictation is over.
  if (shutDownForDictation_ && PhraseRecognitionSystem::Status() == SpeechSystemStatus::Stopped)
    PhraseRecognitionSystem::Restart();
  // Cleared in either case, so a later StopDictation without a shutdown of its own doesn't restart
  // the system.
  shutDownForDictation_ = false;
}

void VoiceAssistant::OnSpeechSystemStatusChanged(SpeechSystemStatus status) {
  if (debugLog) Debug::Log(std::string("Voice assistant: speech system ") + engine::ToString(status), this);
}

}  // namespace game
