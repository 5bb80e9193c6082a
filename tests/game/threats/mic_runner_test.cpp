// The runner with a sound file as the microphone, in the first level with the killer.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"

namespace {

// Runs the first level through app::RunPlay and judges each run by its exit code and printed text.
// Play supplies the arguments common to the runs, among them two show times on either side of the
// shout, 1.9 s and 2.1 s, and each test appends its own microphone options. Has then looks in the
// captured text for the property values printed at those times.
const std::string kRoot = GAME_SOURCE_DIR;
const std::string kShout = kRoot + "/tests/fixtures/audio/silence_then_shout.wav";  // the shout at 2 s

struct PlayRun {
  int code = 0;
  std::string out, err;
};

// Both streams are captured afresh for each call. The data directory is the same for every call,
// so whatever a run leaves there is present for the next one.
PlayRun Play(std::vector<std::string> extra) {
  std::vector<std::string> args = {"--assets", kRoot + "/data", "--data", ::testing::TempDir() + "/mic_runner",
                                   "--scene",  "Level1",        "--seconds", "2.5",
                                   "--show-at", "1.9",          "--show-at", "2.1",
                                   "--show", "Killer:KillerInvestigateState.enabled",
                                   "--show", "Microphone/Noise Indicator.activeSelf"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::ostringstream out, err;
  PlayRun r;
  r.code = app::RunPlay(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

TEST(MicRunner, TheKillerInvestigatesThePlayerAtTheShout) {
  PlayRun r = Play({"--mic-file", kShout});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "t=1.900] show Killer:KillerInvestigateState.enabled = false")) << r.out;
  EXPECT_TRUE(Has(r.out, "t=1.900] show Microphone/Noise Indicator.activeSelf = false"));
  EXPECT_TRUE(Has(r.out, "t=2.100] show Killer:KillerInvestigateState.enabled = true"));
  EXPECT_TRUE(Has(r.out, "t=2.100] show Microphone/Noise Indicator.activeSelf = true"));
  EXPECT_TRUE(Has(r.out, "info: Microphone level: "));
}

TEST(MicRunner, OptionsAndBadFilesTable) {
  // An empty list checks nothing; inErr is searched in the error text, the other two in the normal
  // output.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::vector<std::string> inOut, notInOut, inErr;
  };
  const std::vector<Case> cases = {
      {"the log level hides information lines",
       {"--mic-file", kShout, "--log-level", "warning"},
       0,
       {"t=2.100] show Killer:KillerInvestigateState.enabled = true"},
       {"info: "},
       {}},
      {"a missing file is reported and the level runs without a microphone",
       {"--mic-file", kRoot + "/tests/fixtures/audio/none.wav"},
       0,
       {"warning: No microphone found", "t=2.100] show Killer:KillerInvestigateState.enabled = false"},
       {},
       {"none.wav", "running without it"}},
      {"a bad log level", {"--log-level", "loud"}, 2, {}, {}, {"--log-level loud: expected info, warning or error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayRun r = Play(c.args);
    // A wrong code does not end the test, so the texts of this case and the later cases are still
    // checked.
    EXPECT_EQ(r.code, c.code) << r.err;
    for (const auto& s : c.inOut) EXPECT_TRUE(Has(r.out, s)) << s;
    for (const auto& s : c.notInOut) EXPECT_FALSE(Has(r.out, s)) << s;
    for (const auto& s : c.inErr) EXPECT_TRUE(Has(r.err, s)) << s << "\n" << r.err;
  }
}

TEST(MicRunner, AMicLineOfTheInputScriptMakesAScriptedMicrophoneAndSetsItsLevel) {
  const std::string script = ::testing::TempDir() + "/mic_runner_input.txt";
  {
    // The inner block closes the file at its end, which writes the line out before Play has the
    // script read.
    std::ofstream f(script);
    // The level changes at 2.0 s, between the two show times, so the same run shows the state off
    // and then on.
    f << "2.0 mic Headset 0.01\n";
  }
  PlayRun r = Play({"--input", script});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(Has(r.out, "No microphone found"));
  EXPECT_TRUE(Has(r.out, "t=1.900] show Killer:KillerInvestigateState.enabled = false")) << r.out;
  EXPECT_TRUE(Has(r.out, "t=2.100] show Killer:KillerInvestigateState.enabled = true"));
}

}  // namespace
