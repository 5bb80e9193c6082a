// The say line: the player speaking a keyword, heard by the recognisers that list it at
// their confidence, logged when none does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/input/speech.h"

using namespace engine;

namespace {

TEST(SayLine, APhraseReachesTheRecognisersThatListItAtTheirConfidenceOrIsLogged) {
  World world;
  Log::SetCapture(true);
  std::vector<std::string> heard;
  auto listen = [&](ConfidenceLevel min, const char* who) {
    auto r = KeywordRecognizer::Create({"over here"}, min);
    // who is captured by value and points to a string literal, so it stays valid after listen
    // returns; heard lives as long as the test.
    r->OnPhraseRecognized.Add(Delegate<const PhraseRecognizedEventArgs&>(
        [&heard, who](const PhraseRecognizedEventArgs& a) { heard.push_back(std::string(who) + " " + a.text); },
        nullptr, who[0]));
    r->Start();
    return r;
  };
  auto strict = listen(ConfidenceLevel::High, "strict");
  auto usual = listen(ConfidenceLevel::Medium, "usual");
  struct Case {
    const char* line;
    std::vector<std::string> heard;
    bool logged;
  };
  // Without a confidence word the phrase counts as high and reaches both listeners. Medium meets
  // just the lower bar, and low meets neither, so the line is logged. The capital O shows that
  // matching is case sensitive.
  const Case cases[] = {
      {"0 say \"over here\"", {"strict over here", "usual over here"}, false},
      {"0 say \"over here\" medium", {"usual over here"}, false},
      {"0 say \"over here\" low", {}, true},
      {"0 say \"Over here\"", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The recognisers and the World are shared by all rows, so what was heard and logged is reset
    // for each one.
    heard.clear();
    Log::Clear();
    // Every script starts at 0, and a single step must deliver it even though the World has
    // already run for some frames.
    InputService::Current()->PlayScript(ParseInputScript(c.line, "keywords.txt"));
    world.Step();
    EXPECT_EQ(heard, c.heard);
    // The log entry names the script file and line, so an unheard phrase can be traced to its
    // source.
    EXPECT_EQ(Log::Contains(LogType::Info, "keywords.txt:1"), c.logged);
  }
  Log::SetCapture(false);
}

TEST(SayLine, BadLinesAreReportedWithFileAndLine) {
  struct Case {
    const char* line;
    const char* message;
  };
  // A missing phrase and a surplus word give the same usage message, while a wrong confidence word
  // is quoted back.
  const Case cases[] = {
      {"1 say", "keywords.txt:1: expected '<time> say \"<phrase>\" [low|medium|high]'"},
      {"1 say \"hi\" rejected", "keywords.txt:1: unknown confidence 'rejected'; expected low, medium or high"},
      {"1 say \"hi\" high again", "keywords.txt:1: expected '<time> say \"<phrase>\" [low|medium|high]'"},
  };
  for (const Case& c : cases) {
    try {
      ParseInputScript(c.line, "keywords.txt");
      ADD_FAILURE() << c.line;
    } catch (const ParseError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
