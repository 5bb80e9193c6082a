#pragma once
// Speech recognition as the engine offers it on Windows, with no microphone behind it:
// recognisers are fed by tests and by input-script lines.
//
//   2.0 speech "hello computer" low      a phrase heard with a confidence (high, medium,
//                                        low, rejected; high when left out)
//   3.0 dictation hypothesis "what is"   a dictation's running guess
//   3.5 dictation result "what is the time" [confidence]
//   4.0 dictation complete TimeoutExceeded
//   4.5 dictation error "no audio" 5     an error text and its code
//
// A phrase reaches every running keyword recogniser whose keywords hold its text exactly
// and whose minimum confidence admits it. As on the platform, keyword recognisers hear
// nothing while a dictation runs. Starting a keyword recogniser starts the phrase system;
// shutting the system down stops every keyword recogniser, and a restart starts again the
// ones the shutdown stopped. Recognisers are shared objects: a handler may release the
// recogniser that called it. The stand-in logs no recognised text.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/world.h"

namespace engine {

// Lower is surer; a recogniser reports phrases at its minimum or surer.
enum class ConfidenceLevel { High = 0, Medium = 1, Low = 2, Rejected = 3 };
enum class SpeechSystemStatus { Stopped, Running, Failed };
enum class DictationCompletionCause {
  Complete,
  AudioQualityFailure,
  Canceled,
  TimeoutExceeded,
  PauseLimitExceeded,
  NetworkFailure,
  MicrophoneUnavailable,
  UnknownError
};
const char* ToString(ConfidenceLevel level);
const char* ToString(SpeechSystemStatus status);
const char* ToString(DictationCompletionCause cause);
// By the enum's name, or for confidence also the script's lower-case word; false when unknown.
bool ParseConfidenceLevel(const std::string& word, ConfidenceLevel* out);
bool ParseDictationCompletionCause(const std::string& word, DictationCompletionCause* out);

struct PhraseRecognizedEventArgs {
  ConfidenceLevel confidence = ConfidenceLevel::High;
  std::string text;
};

class PhraseRecognizer {
 public:
  virtual ~PhraseRecognizer();
  PhraseRecognizer(const PhraseRecognizer&) = delete;
  PhraseRecognizer& operator=(const PhraseRecognizer&) = delete;

  void Start();
  void Stop();
  bool IsRunning() const { return running_; }
  // Stops it for good: it hears nothing and cannot start again.
  void Dispose();
  bool disposed() const { return disposed_; }

  Event<const PhraseRecognizedEventArgs&> OnPhraseRecognized;

 protected:
  PhraseRecognizer() = default;

 private:
  friend class SpeechService;
  bool running_ = false;
  bool disposed_ = false;
  bool stoppedByShutdown_ = false;
};

class KeywordRecognizer : public PhraseRecognizer {
 public:
  // ArgumentException for an empty list or an empty (the platform's null) keyword.
  static std::shared_ptr<KeywordRecognizer> Create(std::vector<std::string> keywords,
                                                   ConfidenceLevel minimumConfidence = ConfidenceLevel::Medium);
  const std::vector<std::string>& Keywords() const { return keywords_; }
  ConfidenceLevel minimumConfidence() const { return minimumConfidence_; }
  bool Hears(const std::string& text, ConfidenceLevel confidence) const;

 private:
  KeywordRecognizer(std::vector<std::string> keywords, ConfidenceLevel minimumConfidence)
      : keywords_(std::move(keywords)), minimumConfidence_(minimumConfidence) {}
  std::vector<std::string> keywords_;
  ConfidenceLevel minimumConfidence_;
};

class DictationRecognizer {
 public:
  static std::shared_ptr<DictationRecognizer> Create();
  ~DictationRecognizer();
  DictationRecognizer(const DictationRecognizer&) = delete;
  DictationRecognizer& operator=(const DictationRecognizer&) = delete;

  void Start();
  void Stop();
  void Dispose();
  SpeechSystemStatus Status() const { return status_; }

  Event<const std::string&, ConfidenceLevel> DictationResult;
  Event<const std::string&> DictationHypothesis;
  Event<DictationCompletionCause> DictationComplete;
  Event<const std::string&, int> DictationError;

 private:
  DictationRecognizer() = default;
  friend class SpeechService;
  SpeechSystemStatus status_ = SpeechSystemStatus::Stopped;
  bool disposed_ = false;
};

// The engine-wide phrase recognition system of the current world.
class PhraseRecognitionSystem {
 public:
  static bool isSupported();
  static SpeechSystemStatus Status();
  static void Shutdown();
  static void Restart();
  static Event<SpeechSystemStatus>& OnStatusChanged();
};

// What a test reads back: every recogniser made, in order.
struct RecognizerRecord {
  bool dictation = false;
  std::vector<std::string> keywords;
  ConfidenceLevel minimumConfidence = ConfidenceLevel::Medium;
  int frame = 0;
};

class SpeechService : public EngineService {
 public:
  // The current world's speech state; InvalidOperationException without a world.
  static SpeechService& Current();

  bool isSupported = true;
  SpeechSystemStatus status() const { return status_; }
  Event<SpeechSystemStatus> statusChanged;
  const std::vector<RecognizerRecord>& created() const { return created_; }
  // Keyword recognisers alive and running now.
  int RunningKeywordRecognizers() const;
  bool DictationRunning() const;

  // Feeding; the number of recognisers reached.
  int Hear(const std::string& text, ConfidenceLevel confidence);
  int DictationHypothesis(const std::string& text);
  int DictationResult(const std::string& text, ConfidenceLevel confidence = ConfidenceLevel::Medium);
  int DictationComplete(DictationCompletionCause cause);
  int DictationError(const std::string& text, int code);

  void Shutdown();
  void Restart();

  // Internal: recognisers announce themselves.
  void Added(const std::shared_ptr<KeywordRecognizer>& r);
  void Added(const std::shared_ptr<DictationRecognizer>& r);
  void Started(PhraseRecognizer& r);

 private:
  void SetStatus(SpeechSystemStatus s);
  template <class R>
  static std::vector<std::shared_ptr<R>> Live(const std::vector<std::weak_ptr<R>>& list);

  SpeechSystemStatus status_ = SpeechSystemStatus::Stopped;
  std::vector<std::weak_ptr<KeywordRecognizer>> keyword_;
  std::vector<std::weak_ptr<DictationRecognizer>> dictation_;
  std::vector<RecognizerRecord> created_;
};

}  // namespace engine
