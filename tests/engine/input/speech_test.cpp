/*
 * Feeds pretended phrases and dictation text to the speech service and checks who hears them. Hear
 * offers a phrase to the running keyword recognisers and returns how many it reached, while
 * handlers write into local vectors that the tests compare. Further tests cover the system-wide
 * shutdown and restart, dictation taking over from keywords, and handlers that throw or release
 * their own recogniser. The script tests drive the same service from parsed text lines, and check
 * the message for each malformed line.
 */
#include "engine/input/speech.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"

using namespace engine;

namespace {

class SpeechTest : public ::testing::Test {
 protected:
  // Members are initialised from top to bottom, so the world exists before the current speech
  // service is looked up.
  World world;
  SpeechService& speech = SpeechService::Current();

  // A started recogniser that writes what it heard into `heard`.
  std::shared_ptr<KeywordRecognizer> Listening(std::vector<std::string> words, ConfidenceLevel min,
                                               std::vector<std::string>* heard) {
    auto r = KeywordRecognizer::Create(std::move(words), min);
    // The handler keeps the bare `heard` pointer, so the vector must outlive the last phrase. The
    // tests declare it before the recogniser for that reason's sake: locals are destroyed in
    // reverse order. An entry reads like "open/High".
    r->OnPhraseRecognized.Add(Delegate<const PhraseRecognizedEventArgs&>(
        [heard](const PhraseRecognizedEventArgs& a) { heard->push_back(a.text + "/" + ToString(a.confidence)); },
        nullptr, static_cast<int>(heard->size())));
    r->Start();
    return r;
  }
};

// A phrase counts when its text equals a keyword exactly and its confidence is at least the
// minimum. With a Medium minimum, High and Medium pass and Low does not; Rejected fails even
// against Low.
TEST_F(SpeechTest, APhraseReachesTheRecognisersThatHoldItAtTheirConfidence) {
  struct Case {
    const char* phrase;
    ConfidenceLevel heardAt;
    ConfidenceLevel minimum;
    bool reached;
  };
  const Case cases[] = {
      {"open", ConfidenceLevel::High, ConfidenceLevel::Medium, true},
      {"open", ConfidenceLevel::Medium, ConfidenceLevel::Medium, true},
      {"open", ConfidenceLevel::Low, ConfidenceLevel::Medium, false},
      {"open", ConfidenceLevel::Low, ConfidenceLevel::Low, true},
      {"open", ConfidenceLevel::Rejected, ConfidenceLevel::Low, false},
      {"Open", ConfidenceLevel::High, ConfidenceLevel::Low, false},  // exact text only
      {"open ", ConfidenceLevel::High, ConfidenceLevel::Low, false},
      {"close", ConfidenceLevel::High, ConfidenceLevel::Low, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> heard;
    auto r = Listening({"open", "close"}, c.minimum, &heard);
    EXPECT_EQ(speech.Hear(c.phrase, c.heardAt), c.reached ? 1 : 0) << c.phrase << ToString(c.heardAt);
    EXPECT_EQ(heard.size(), c.reached ? 1u : 0u) << c.phrase;
    // Disposed in each round, so the next Hear counts only that round's recogniser; a leftover one
    // could turn an expected 1 into 2.
    r->Dispose();
  }
}

TEST_F(SpeechTest, AnEmptyListOrKeywordIsAnArgumentErrorAndNothingIsMade) {
  EXPECT_THROW(KeywordRecognizer::Create({}), ArgumentException);
  EXPECT_THROW(KeywordRecognizer::Create({"yes", ""}), ArgumentNullException);
  // Neither failed call leaves an entry behind, so the good call below must produce the first and
  // only one.
  EXPECT_TRUE(speech.created().empty());
  auto r = KeywordRecognizer::Create({"yes", "no"}, ConfidenceLevel::Low);
  // ASSERT rather than EXPECT, because the lines below index element 0.
  ASSERT_EQ(speech.created().size(), 1u);
  EXPECT_EQ(speech.created()[0].keywords, (std::vector<std::string>{"yes", "no"}));
  EXPECT_EQ(speech.created()[0].minimumConfidence, ConfidenceLevel::Low);
}

TEST_F(SpeechTest, ShutdownStopsEveryRecogniserAndRestartBringsBackThoseItStopped) {
  std::vector<SpeechSystemStatus> statuses;
  // Added before anything starts, so that the first change to Running is recorded too.
  PhraseRecognitionSystem::OnStatusChanged().Add(
      Delegate<SpeechSystemStatus>([&](SpeechSystemStatus s) { statuses.push_back(s); }, nullptr));
  std::vector<std::string> heard;
  EXPECT_EQ(PhraseRecognitionSystem::Status(), SpeechSystemStatus::Stopped);
  auto level = Listening({"run"}, ConfidenceLevel::Medium, &heard);
  auto stopped = Listening({"run"}, ConfidenceLevel::Medium, &heard);
  // One of two recognisers stops while the other runs on, so the system status stays Running and
  // no change is reported.
  stopped->Stop();
  EXPECT_EQ(PhraseRecognitionSystem::Status(), SpeechSystemStatus::Running);

  PhraseRecognitionSystem::Shutdown();
  EXPECT_FALSE(level->IsRunning());
  EXPECT_EQ(speech.Hear("run", ConfidenceLevel::High), 0);
  PhraseRecognitionSystem::Restart();
  EXPECT_TRUE(level->IsRunning());
  EXPECT_FALSE(stopped->IsRunning());  // stopped by its owner, not by the shutdown
  // 1 and not 2: only `level` came back.
  EXPECT_EQ(speech.Hear("run", ConfidenceLevel::High), 1);
  // Three entries for the whole test: the first start, the shutdown and the restart. Starting the
  // second recogniser adds none, since the system was already running.
  EXPECT_EQ(statuses, (std::vector<SpeechSystemStatus>{SpeechSystemStatus::Running, SpeechSystemStatus::Stopped,
                                                       SpeechSystemStatus::Running}));
}

TEST_F(SpeechTest, KeywordsAreDeafWhileADictationRuns) {
  std::vector<std::string> heard;
  auto r = Listening({"run"}, ConfidenceLevel::Low, &heard);
  auto d = DictationRecognizer::Create();
  std::vector<std::string> results;
  d->DictationResult.Add(Delegate<const std::string&, ConfidenceLevel>(
      [&](const std::string& t, ConfidenceLevel) { results.push_back(t); }, nullptr));
  d->Start();
  // The keyword recogniser was started and not stopped, yet gets nothing as long as the dictation
  // runs.
  EXPECT_EQ(speech.Hear("run", ConfidenceLevel::High), 0);
  EXPECT_EQ(speech.DictationResult("run away"), 1);
  // Completion ends the dictation without a call to Stop, so the late text below reaches nobody
  // and the keyword recogniser hears again without a new Start.
  EXPECT_EQ(speech.DictationComplete(DictationCompletionCause::TimeoutExceeded), 1);
  EXPECT_EQ(d->Status(), SpeechSystemStatus::Stopped);
  EXPECT_EQ(speech.DictationResult("late"), 0);
  EXPECT_EQ(speech.Hear("run", ConfidenceLevel::High), 1);
  EXPECT_EQ(results, (std::vector<std::string>{"run away"}));
}

TEST_F(SpeechTest, AHandlerMayReleaseItsRecogniserAndMakeAnother) {
  std::shared_ptr<KeywordRecognizer> first = KeywordRecognizer::Create({"wake"}, ConfidenceLevel::Low);
  std::shared_ptr<KeywordRecognizer> second;
  int calls = 0;
  // The handler destroys the last outside reference to the object whose event is being raised, so
  // the service has to cope with its list of recognisers changing in the middle of Hear.
  first->OnPhraseRecognized.Add(Delegate<const PhraseRecognizedEventArgs&>(
      [&](const PhraseRecognizedEventArgs&) {
        ++calls;
        first.reset();  // the last owner lets go inside its own event
        second = KeywordRecognizer::Create({"wake"}, ConfidenceLevel::Low);
        second->Start();
      },
      nullptr));
  first->Start();
  EXPECT_EQ(speech.Hear("wake", ConfidenceLevel::High), 1);  // the new one waits for the next phrase
  EXPECT_EQ(calls, 1);
  // Only the second is left; the first stops counting once its owner has let go.
  EXPECT_EQ(speech.RunningKeywordRecognizers(), 1);
}

TEST_F(SpeechTest, AFailingHandlerIsLoggedAndTheOthersStillHear) {
  auto bad = KeywordRecognizer::Create({"go"}, ConfidenceLevel::Low);
  bad->OnPhraseRecognized.Add(Delegate<const PhraseRecognizedEventArgs&>(
      [](const PhraseRecognizedEventArgs&) { throw NullReferenceException("x"); }, nullptr));
  bad->Start();
  std::vector<std::string> heard;
  auto good = Listening({"go"}, ConfidenceLevel::Low, &heard);
  // The result counts recognisers reached, not handlers that succeeded, so the throwing one is
  // included. It was started first, and its exception must not end the round.
  EXPECT_EQ(speech.Hear("go", ConfidenceLevel::High), 2);
  EXPECT_EQ(heard.size(), 1u);
}

TEST(SpeechScript, LinesFeedTheRecognisers) {
  World world;
  auto r = KeywordRecognizer::Create({"hello computer"}, ConfidenceLevel::Low);
  std::vector<std::string> heard;
  r->OnPhraseRecognized.Add(Delegate<const PhraseRecognizedEventArgs&>(
      [&](const PhraseRecognizedEventArgs& a) { heard.push_back(a.text + "/" + ToString(a.confidence)); }, nullptr));
  r->Start();
  auto d = DictationRecognizer::Create();
  std::vector<std::string> said;
  d->DictationHypothesis.Add(
      Delegate<const std::string&>([&](const std::string& t) { said.push_back("guess " + t); }, nullptr));
  d->DictationComplete.Add(Delegate<DictationCompletionCause>(
      [&](DictationCompletionCause c) { said.push_back(std::string("end ") + ToString(c)); }, nullptr));
  d->DictationError.Add(Delegate<const std::string&, int>(
      [&](const std::string& t, int code) { said.push_back("error " + t + " " + std::to_string(code)); }, nullptr));
  // A speech line without a confidence word is heard as High. The error line is due only at 0.05,
  // and the final list shows that it must leave no "error no audio 5" behind.
  InputService::Current()->PlayScript(ParseInputScript(
      "0 speech \"hello computer\" low\n"
      "0 speech \"hello computer\"\n"
      "0.05 dictation error \"no audio\" 5\n",
      "voice.txt"));
  world.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"hello computer/Low", "hello computer/High"}));
  // Started only after the spoken lines have run, because a running dictation would have kept them
  // from the keyword recogniser.
  d->Start();
  InputService::Current()->PlayScript(ParseInputScript(
      "0 dictation hypothesis \"what\"\n0 dictation complete TimeoutExceeded\n", "voice.txt"));
  world.Step();
  world.Step();
  EXPECT_EQ(said, (std::vector<std::string>{"guess what", "end TimeoutExceeded"}));
}

TEST(SpeechScript, BadLinesAreScriptErrors) {
  // One byte over the limit of 1000, the shortest phrase that must be refused.
  const std::string longPhrase(1001, 'a');
  struct Case {
    std::string line;
    std::string message;
  };
  const Case cases[] = {
      {"1 speech \"hi\" sure", "voice.txt:1: unknown confidence 'sure'"},
      {"1 speech", "voice.txt:1: expected '<time> speech \"<phrase>\" [high|medium|low|rejected]'"},
      {"1 speech \"" + longPhrase + "\"", "voice.txt:1: a phrase of over 1000 bytes"},
      {"1 dictation complete Later", "voice.txt:1: unknown completion cause 'Later'"},
      {"1 dictation error \"x\" five", "voice.txt:1: bad error code 'five'"},
      {"1 dictation shout \"x\"",
       "voice.txt:1: expected '<time> dictation hypothesis|result \"<text>\"', 'dictation complete <cause>' or "
       "'dictation error \"<text>\" <code>'"},
  };
  for (const Case& c : cases) {
    try {
      ParseInputScript(c.line, "voice.txt");
      // Reached only when parsing did not throw. An exception of another type passes the catch
      // below and fails the test as well.
      ADD_FAILURE() << c.line;
    } catch (const ParseError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
