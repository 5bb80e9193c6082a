/*
 * Simulates speech recognition: phrases come from input script lines or direct calls and are
 * handed to the running keyword or dictation recognisers. Each script line kind has a parser,
 * which checks the words and stores them in an InputEvent, and a deliverer, which later passes
 * them to the world's SpeechService. The service holds recognisers weakly and tracks whether the
 * phrase system runs; keyword recognisers hear nothing while it is stopped or while a dictation
 * runs. Recognisers register when created, so they need a current world with the service at that
 * moment to be reached at all.
 */
#include "engine/input/speech.h"

#include <algorithm>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_script.h"

namespace engine {

namespace {

// Counted in bytes, so text with multi-byte characters reaches the limit with fewer characters.
constexpr size_t kMaxPhraseBytes = 1000;

// Expects the phrase and an optional confidence, which is High when left out.
bool ParseSpeechLine(const std::vector<std::string>& words, InputEvent& e, std::string* error) {
  if (words.empty() || words.size() > 2) {
    *error = "expected '<time> speech \"<phrase>\" [high|medium|low|rejected]'";
    return false;
  }
  if (words[0].size() > kMaxPhraseBytes) {
    *error = "a phrase of over 1000 bytes";
    return false;
  }
  ConfidenceLevel level = ConfidenceLevel::High;
  if (words.size() == 2 && !ParseConfidenceLevel(words[1], &level)) {
    *error = "unknown confidence '" + EchoInput(words[1]) + "'";
    return false;
  }
  e.text = words[0];
  // Stored in the spelling of ToString(), whatever form the script used, so that the deliverer can
  // parse it back.
  e.args = {ToString(level)};
  return true;
}

void DeliverSpeechLine(const InputEvent& e) {
  ConfidenceLevel level = ConfidenceLevel::High;
  // The result needs no check, because the parser stored a level name that this function accepts.
  ParseConfidenceLevel(e.args[0], &level);
  SpeechService::Current().Hear(e.text, level);
}

// "say" is the player speaking a keyword: only the three levels a keyword can be heard at.
bool ParseSayLine(const std::vector<std::string>& words, InputEvent& e, std::string* error) {
  // Tested before the shared parser, which would also let through "rejected" and capitalised forms
  // such as "High".
  if (words.size() == 2 && words[1] != "low" && words[1] != "medium" && words[1] != "high") {
    *error = "unknown confidence '" + EchoInput(words[1]) + "'; expected low, medium or high";
    return false;
  }
  if (!ParseSpeechLine(words, e, error)) {
    // Replaces the shared parser's usage text, which describes a speech line; its other messages
    // fit both kinds and are kept.
    if (words.empty() || words.size() > 2) *error = "expected '<time> say \"<phrase>\" [low|medium|high]'";
    return false;
  }
  return true;
}

void DeliverSayLine(const InputEvent& e) {
  ConfidenceLevel level = ConfidenceLevel::High;
  ParseConfidenceLevel(e.args[0], &level);
  // Zero also comes back when the phrase system is stopped or a dictation is running, not just
  // when no keyword matches.
  if (SpeechService::Current().Hear(e.text, level) == 0)
    Debug::Log("No running keyword recogniser heard \"" + EchoInput(e.text) + "\" (" + e.file + ":" +
               std::to_string(e.line) + ")");
}

// "dictation hypothesis|result <text> [confidence]", "dictation complete <cause>",
// "dictation error <text> <code>".
bool ParseDictationLine(const std::vector<std::string>& words, InputEvent& e, std::string* error) {
  const std::string usage =
      "expected '<time> dictation hypothesis|result \"<text>\"', 'dictation complete <cause>' or "
      "'dictation error \"<text>\" <code>'";
  if (words.size() < 2) {
    *error = usage;
    return false;
  }
  const std::string& what = words[0];
  e.name = what;
  // The words after the first become the arguments, so args[0] is the text or the cause and
  // args[1], if given, the confidence or the error code.
  e.args.assign(words.begin() + 1, words.end());
  if (what == "hypothesis" || what == "result") {
    if (words[1].size() > kMaxPhraseBytes) {
      *error = "a phrase of over 1000 bytes";
      return false;
    }
    ConfidenceLevel level = ConfidenceLevel::Medium;
    if (what == "result" && words.size() == 3) {
      if (!ParseConfidenceLevel(words[2], &level)) {
        *error = "unknown confidence '" + EchoInput(words[2]) + "'";
        return false;
      }
      // Rewritten in the ToString() spelling, as for speech lines.
      e.args[1] = ToString(level);
      return true;
    }
    // A hypothesis takes no confidence, so one with a third word falls through to the usage error.
    if (words.size() == 2) return true;
  } else if (what == "complete" && words.size() == 2) {
    // Parsed here only to refuse a bad word early; the deliverer parses the stored word again.
    DictationCompletionCause cause;
    if (ParseDictationCompletionCause(words[1], &cause)) return true;
    *error = "unknown completion cause '" + EchoInput(words[1]) + "'";
    return false;
  } else if (what == "error" && words.size() == 3) {
    if (words[1].size() > kMaxPhraseBytes) {
      *error = "an error text of over 1000 bytes";
      return false;
    }
    try {
      size_t used = 0;
      // The error code travels in the event's integer field finger. stoi stops at the first
      // character that is not part of the number, so the length is compared: "12ab" uses 2 of 4
      // characters and is refused. Text that is no number, or is too large for an int, throws and
      // ends in the same message.
      e.finger = std::stoi(words[2], &used);
      if (used == words[2].size()) return true;
    } catch (const std::exception&) {
    }
    *error = "bad error code '" + EchoInput(words[2]) + "'";
    return false;
  }
  *error = usage;
  return false;
}

void DeliverDictationLine(const InputEvent& e) {
  SpeechService& s = SpeechService::Current();
  if (e.name == "hypothesis") {
    s.DictationHypothesis(e.args[0]);
  } else if (e.name == "result") {
    // A result without a confidence counts as Medium, unlike speech and say lines, which default
    // to High.
    ConfidenceLevel level = ConfidenceLevel::Medium;
    if (e.args.size() > 1) ParseConfidenceLevel(e.args[1], &level);
    s.DictationResult(e.args[0], level);
  } else if (e.name == "complete") {
    DictationCompletionCause cause = DictationCompletionCause::Complete;
    ParseDictationCompletionCause(e.args[0], &cause);
    s.DictationComplete(cause);
  } else {
    // The parser admits four words only, so what remains here is an error line.
    s.DictationError(e.args[0], e.finger);
  }
}

// Runs during static initialisation, so the service factory and the three line kinds are
// registered without an explicit call.
[[maybe_unused]] const bool kRegistered = [] {
  World::AddServiceFactory([](World&) { return std::make_unique<SpeechService>(); });
  RegisterInputScriptLineKind("speech", {ParseSpeechLine, DeliverSpeechLine});
  RegisterInputScriptLineKind("say", {ParseSayLine, DeliverSayLine});
  RegisterInputScriptLineKind("dictation", {ParseDictationLine, DeliverDictationLine});
  return true;
}();

// The platform raises recognition events on its own thread: a handler's failure is
// logged there and does not reach whoever fed the phrase.
template <class F>
void Guarded(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  }
}

// Returns null without a world or without the service, which lets recognisers be created and
// started outside a world.
SpeechService* CurrentOrNull() {
  World* w = World::CurrentOrNull();
  return w ? w->GetService<SpeechService>() : nullptr;
}

}  // namespace

const char* ToString(ConfidenceLevel level) {
  switch (level) {
    case ConfidenceLevel::High: return "High";
    case ConfidenceLevel::Medium: return "Medium";
    case ConfidenceLevel::Low: return "Low";
    case ConfidenceLevel::Rejected: return "Rejected";
  }
  // Reached only by a value outside the enumeration, for instance one made by a cast.
  return "?";
}

const char* ToString(SpeechSystemStatus status) {
  switch (status) {
    case SpeechSystemStatus::Stopped: return "Stopped";
    case SpeechSystemStatus::Running: return "Running";
    case SpeechSystemStatus::Failed: return "Failed";
  }
  return "?";
}

const char* ToString(DictationCompletionCause cause) {
  switch (cause) {
    case DictationCompletionCause::Complete: return "Complete";
    case DictationCompletionCause::AudioQualityFailure: return "AudioQualityFailure";
    case DictationCompletionCause::Canceled: return "Canceled";
    case DictationCompletionCause::TimeoutExceeded: return "TimeoutExceeded";
    case DictationCompletionCause::PauseLimitExceeded: return "PauseLimitExceeded";
    case DictationCompletionCause::NetworkFailure: return "NetworkFailure";
    case DictationCompletionCause::MicrophoneUnavailable: return "MicrophoneUnavailable";
    case DictationCompletionCause::UnknownError: return "UnknownError";
  }
  return "?";
}

// Accepts the lower-case word or the ToString() form. The index is cast to the level, so the words
// must stand in the order of the enumerators, counted from 0. On failure out is not touched.
bool ParseConfidenceLevel(const std::string& word, ConfidenceLevel* out) {
  static const char* const kWords[] = {"high", "medium", "low", "rejected"};
  for (int i = 0; i < 4; ++i) {
    const auto level = static_cast<ConfidenceLevel>(i);
    if (word == kWords[i] || word == ToString(level)) {
      *out = level;
      return true;
    }
  }
  return false;
}

bool ParseDictationCompletionCause(const std::string& word, DictationCompletionCause* out) {
  // Walks the values from 0 to UnknownError, so that one must stay last and the numbering must
  // have no gaps. A new cause also needs its case in ToString().
  for (int i = 0; i <= static_cast<int>(DictationCompletionCause::UnknownError); ++i) {
    const auto cause = static_cast<DictationCompletionCause>(i);
    if (word == ToString(cause)) {
      *out = cause;
      return true;
    }
  }
  return false;
}

// --- recognisers ---

PhraseRecognizer::~PhraseRecognizer() = default;

// Starting a running recogniser again does nothing more, but a disposed one throws.
void PhraseRecognizer::Start() {
  if (disposed_) throw InvalidOperationException("The recognizer has been disposed.");
  stoppedByShutdown_ = false;
  if (running_) return;
  // Set before the service is told, because that may raise a status event whose handlers should
  // already see this recogniser running.
  running_ = true;
  if (SpeechService* s = CurrentOrNull()) s->Started(*this);
}

void PhraseRecognizer::Stop() {
  running_ = false;
  // Forgets an earlier shutdown, so a later Restart() does not revive a recogniser that was
  // stopped on purpose.
  stoppedByShutdown_ = false;
}

void PhraseRecognizer::Dispose() {
  Stop();
  // Final: Start() throws from now on and Restart() passes the recogniser over.
  disposed_ = true;
}

std::shared_ptr<KeywordRecognizer> KeywordRecognizer::Create(std::vector<std::string> keywords,
                                                             ConfidenceLevel minimumConfidence) {
  if (keywords.empty()) throw ArgumentException("At least one keyword must be specified.");
  for (const std::string& k : keywords)
    if (k.empty()) throw ArgumentNullException("Keyword must not be null.");
  std::shared_ptr<KeywordRecognizer> r(new KeywordRecognizer(std::move(keywords), minimumConfidence));
  // The service keeps only a weak reference, so the caller must hold the returned pointer for as
  // long as the recogniser should hear. Without a service it is still created, but no phrase
  // reaches it.
  if (SpeechService* s = CurrentOrNull()) s->Added(r);
  return r;
}

// A smaller number means more confidence. With a minimum of Medium, 1, a High phrase passes as 0
// <= 1 and a Low one fails as 2 > 1. The text must equal a keyword exactly, case included.
bool KeywordRecognizer::Hears(const std::string& text, ConfidenceLevel confidence) const {
  return static_cast<int>(confidence) <= static_cast<int>(minimumConfidence_) &&
         std::find(keywords_.begin(), keywords_.end(), text) != keywords_.end();
}

std::shared_ptr<DictationRecognizer> DictationRecognizer::Create() {
  std::shared_ptr<DictationRecognizer> r(new DictationRecognizer());
  if (SpeechService* s = CurrentOrNull()) s->Added(r);
  return r;
}

DictationRecognizer::~DictationRecognizer() = default;

void DictationRecognizer::Start() {
  if (disposed_) throw InvalidOperationException("The recognizer has been disposed.");
  // Makes no call to the service, which reads this status itself; from here on Hear() reaches no
  // keyword recogniser.
  status_ = SpeechSystemStatus::Running;
}

void DictationRecognizer::Stop() { status_ = SpeechSystemStatus::Stopped; }

void DictationRecognizer::Dispose() {
  Stop();
  disposed_ = true;
}

// --- the phrase system ---

bool PhraseRecognitionSystem::isSupported() {
  SpeechService* s = CurrentOrNull();
  // Without a service this and Status() give a plain answer, while the three calls below throw.
  return s && s->isSupported;
}
SpeechSystemStatus PhraseRecognitionSystem::Status() {
  SpeechService* s = CurrentOrNull();
  return s ? s->status() : SpeechSystemStatus::Stopped;
}
void PhraseRecognitionSystem::Shutdown() { SpeechService::Current().Shutdown(); }
void PhraseRecognitionSystem::Restart() { SpeechService::Current().Restart(); }
Event<SpeechSystemStatus>& PhraseRecognitionSystem::OnStatusChanged() { return SpeechService::Current().statusChanged; }

SpeechService& SpeechService::Current() {
  SpeechService* s = CurrentOrNull();
  if (!s) throw InvalidOperationException("The world has no speech service.");
  return *s;
}

// Turns the weak list into owning pointers and skips the dead ones. Callers loop over this copy,
// so handlers may create or release recognisers without upsetting the loop or destroying the one
// being called.
template <class R>
std::vector<std::shared_ptr<R>> SpeechService::Live(const std::vector<std::weak_ptr<R>>& list) {
  std::vector<std::shared_ptr<R>> out;
  out.reserve(list.size());
  for (const auto& w : list)
    if (auto r = w.lock()) out.push_back(std::move(r));
  return out;
}

void SpeechService::Added(const std::shared_ptr<KeywordRecognizer>& r) {
  // Dead entries are dropped whenever a new recogniser arrives, which keeps the list from growing
  // with each one ever made.
  std::erase_if(keyword_, [](const auto& w) { return w.expired(); });
  keyword_.push_back(r);
  // This record copies the keywords and the creation frame, so it does not depend on the
  // recogniser staying alive.
  created_.push_back({false, r->Keywords(), r->minimumConfidence(), Time::frameCount()});
}

void SpeechService::Added(const std::shared_ptr<DictationRecognizer>& r) {
  std::erase_if(dictation_, [](const auto& w) { return w.expired(); });
  dictation_.push_back(r);
  created_.push_back({true, {}, ConfidenceLevel::Medium, Time::frameCount()});
}

// Starting any keyword recogniser brings a stopped system up, and through Restart() also resumes
// those that a shutdown had stopped.
void SpeechService::Started(PhraseRecognizer&) {
  if (status_ != SpeechSystemStatus::Running) Restart();
}

void SpeechService::SetStatus(SpeechSystemStatus s) {
  if (s == status_) return;
  // Stored before the event, so a handler that asks for the status gets the new one. Setting the
  // same status again raises nothing.
  status_ = s;
  statusChanged.Invoke(s);
}

// Marks only recognisers that were running, so Restart() brings back those and no others. All are
// stopped before the status event goes out.
void SpeechService::Shutdown() {
  for (const auto& r : Live(keyword_))
    if (r->running_) {
      r->running_ = false;
      r->stoppedByShutdown_ = true;
    }
  SetStatus(SpeechSystemStatus::Stopped);
}

// Clears each mark as it resumes a recogniser, so a second call finds none left to resume.
void SpeechService::Restart() {
  for (const auto& r : Live(keyword_))
    if (r->stoppedByShutdown_ && !r->disposed_) {
      r->stoppedByShutdown_ = false;
      r->running_ = true;
    }
  SetStatus(SpeechSystemStatus::Running);
}

int SpeechService::RunningKeywordRecognizers() const {
  int n = 0;
  for (const auto& r : Live(keyword_)) n += r->running_ ? 1 : 0;
  return n;
}

bool SpeechService::DictationRunning() const {
  for (const auto& r : Live(dictation_))
    if (r->status_ == SpeechSystemStatus::Running) return true;
  return false;
}

// Returns how many recognisers matched and were called. A running dictation takes precedence over
// keywords, so the answer is then 0.
int SpeechService::Hear(const std::string& text, ConfidenceLevel confidence) {
  if (DictationRunning() || status_ != SpeechSystemStatus::Running) return 0;
  int reached = 0;
  const PhraseRecognizedEventArgs args{confidence, text};
  // A handler may stop, release or make recognisers: each one keeps to the list it was
  // in, and is asked again whether it still runs.
  for (const auto& r : Live(keyword_)) {
    if (!r->running_ || !r->Hears(text, confidence)) continue;
    // Counted before the handler runs, so a recogniser whose handler throws still counts as
    // reached.
    ++reached;
    Guarded([&] { r->OnPhraseRecognized.Invoke(args); });
  }
  return reached;
}

namespace {
// Calls f for every recogniser still running when its turn comes; one stopped by an earlier
// handler is left out and not counted. An exception from f is logged and the loop goes on.
template <class F>
int EachRunningDictation(const std::vector<std::shared_ptr<DictationRecognizer>>& live, F f) {
  int reached = 0;
  for (const auto& r : live)
    if (r->Status() == SpeechSystemStatus::Running) {
      ++reached;
      Guarded([&] { f(*r); });
    }
  return reached;
}
}  // namespace

int SpeechService::DictationHypothesis(const std::string& text) {
  return EachRunningDictation(Live(dictation_), [&](DictationRecognizer& r) { r.DictationHypothesis.Invoke(text); });
}

int SpeechService::DictationResult(const std::string& text, ConfidenceLevel confidence) {
  return EachRunningDictation(Live(dictation_),
                              [&](DictationRecognizer& r) { r.DictationResult.Invoke(text, confidence); });
}

int SpeechService::DictationComplete(DictationCompletionCause cause) {
  // The session is over: the recogniser stops before its handlers hear why.
  return EachRunningDictation(Live(dictation_), [&](DictationRecognizer& r) {
    // As this comes first, the recogniser stays stopped even if a handler throws, and a handler
    // may call Start() to begin a new session.
    r.status_ = SpeechSystemStatus::Stopped;
    r.DictationComplete.Invoke(cause);
  });
}

int SpeechService::DictationError(const std::string& text, int code) {
  return EachRunningDictation(Live(dictation_), [&](DictationRecognizer& r) {
    // A failed recogniser no longer counts as running, so it gets no more dictation events until
    // Start(), and keywords can be heard again if no other dictation runs.
    r.status_ = SpeechSystemStatus::Failed;
    r.DictationError.Invoke(text, code);
  });
}

}  // namespace engine
