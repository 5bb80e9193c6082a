/*
 * Drives the command-line runner in process and compares its exit code and its two output streams
 * with exact text. Play is the common path: it adds a data folder, runs the arguments and returns
 * an Outcome, which the tests search for log lines. Those lines carry frame number and time, so
 * the expected values depend on the step of 60 frames a second, the seed and the scripted input.
 * One test starts the built executable instead and expects the same text from it.
 */
#include "app/runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/temp_dir.h"

namespace {

using engine::test::TempDir;
using engine::test::WriteBytes;

const std::string kSource = GAME_SOURCE_DIR;
// Built from kSource, and used in turn by kDemoArgs. Globals in one file are initialized in the
// order they are written, so these three must keep their order.
const std::string kDemoInput = kSource + "/data/input/demo.txt";

// The starting code of -1 is neither the 0 nor the 2 that the tests expect, so an unset result
// cannot pass for a real one.
struct Outcome {
  int code = -1;
  std::string out, err;
};

// Takes the arguments by value, so adding the folder leaves the caller's list untouched and
// kDemoArgs can be used again. The caller owns the folder, which lets several runs share one.
Outcome Play(std::vector<std::string> args, const TempDir& data) {
  args.insert(args.begin(), {"--data", data.str()});
  std::ostringstream out, err;
  Outcome r;
  r.code = app::RunPlay(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::vector<std::string> kDemoArgs = {"--scene", "Demo", "--seed",  "3",
                                            "--input", kDemoInput,
                                            "--show",  "Spinner:DemoSpinner.speed",
                                            "--show",  "Dice:DemoDice.last",
                                            "--show",  "Canvas/ReverseButton:DemoButton.clicks",
                                            "--show",  "Spinner.activeSelf"};

TEST(Runner, PlaysTheDemoTheSameWayEveryTime) {
  TempDir data;
  Outcome first = Play(kDemoArgs, data);
  Outcome second = Play(kDemoArgs, data);
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.err, "");
  // The whole log must match, so a change in order, timing or random values between the two runs
  // shows up here.
  EXPECT_EQ(first.out, second.out);

  const std::string& out = first.out;
  // Finding the text at position 0 with rfind is a prefix test: the scene load has to be the very
  // first line.
  EXPECT_TRUE(out.rfind("[frame 0 t=0.000] scene loaded: Demo\n", 0) == 0) << out;
  EXPECT_TRUE(Has(out, "[frame 60 t=1.000] info: reversed, speed -45 (Spinner)\n")) << out;
  EXPECT_TRUE(Has(out, "[frame 180 t=3.000] info: typed \"hello\" (Console)\n")) << out;
  // The click is logged in the same frame as the reversal it causes, which turns the speed from
  // -45 back to 45.
  EXPECT_TRUE(Has(out, "[frame 240 t=4.000] info: button 'Reverse' clicked (1) (ReverseButton)\n")) << out;
  EXPECT_TRUE(Has(out, "[frame 240 t=4.000] info: reversed, speed 45 (Spinner)\n")) << out;
  // Frame 181 is 181/60 s, printed as 3.017.
  EXPECT_TRUE(Has(out, "[frame 181 t=3.017] info: lights out (Ticker)\n")) << out;
  // Escape at 6 s quits: nothing after that frame but the quit and the shows.
  EXPECT_TRUE(Has(out,
                  "[frame 360 t=6.000] info: Escape pressed, quitting (Console)\n"
                  "[frame 360 t=6.000] show Spinner:DemoSpinner.speed = 45\n"
                  "[frame 360 t=6.000] show Dice:DemoDice.last = 2\n"
                  "[frame 360 t=6.000] show Canvas/ReverseButton:DemoButton.clicks = 1\n"
                  "[frame 360 t=6.000] show Spinner.activeSelf = true\n"
                  "[frame 360 t=6.000] info: quitting after 3 ticks (Ticker)\n"))
      << out;
  EXPECT_FALSE(Has(out, "[frame 361 "));
}

TEST(Runner, TheExecutablePrintsWhatTheRunnerPrints) {
  TempDir data;
  Outcome inProcess = Play(kDemoArgs, data);
  // Single quotes keep the shell from splitting or expanding an argument. This holds as long as no
  // argument or path contains a single quote itself.
  std::string cmd = "'" + std::string(GAME_PLAY_BINARY) + "'";
  for (const std::string& a : kDemoArgs) cmd += " '" + a + "'";
  // The error stream is folded into the output, so anything the executable writes there breaks the
  // comparison below.
  cmd += " --data '" + data.str() + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  // Reads until fread returns 0, which empties the pipe before pclose waits for the process; a
  // child blocked on a full pipe would never end. Appending by count does not rely on a
  // terminating zero.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  EXPECT_EQ(pclose(p), 0);
  EXPECT_EQ(out, inProcess.out);
}

TEST(Runner, TheSeedDrivesRandomAndShowsPrintAtTheirTimes) {
  TempDir data;
  // The show times are given out of order, 2 before 1, and both must still print.
  Outcome a = Play(
      {"--scene", "Demo", "--frames", "130", "--seed", "0", "--show", "Dice:DemoDice.last", "--show-at", "2", "--show-at", "1"},
      data);
  Outcome b = Play({"--scene", "Demo", "--frames", "130", "--seed", "1", "--show", "Dice:DemoDice.last"}, data);
  ASSERT_EQ(a.code, 0) << a.err;
  EXPECT_TRUE(Has(a.out, "[frame 1 t=0.017] info: rolled 3 of 6 (Dice)\n")) << a.out;
  EXPECT_TRUE(Has(b.out, "[frame 1 t=0.017] info: rolled 6 of 6 (Dice)\n")) << b.out;
  EXPECT_TRUE(Has(a.out, "[frame 60 t=1.000] show Dice:DemoDice.last = 3\n")) << a.out;
  EXPECT_TRUE(Has(a.out, "[frame 120 t=2.000] show Dice:DemoDice.last = 3\n")) << a.out;
  // A last show comes at the end without being asked for: frame 130 is 130/60 s, printed as 2.167.
  EXPECT_TRUE(Has(a.out, "[frame 130 t=2.167] show Dice:DemoDice.last = 3\n")) << a.out;
}

// Lines of `text` that contain `part`.
std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // getline drops the newline, so the collected lines can be compared and cut without trimming.
  for (std::string line; std::getline(in, line);)
    if (Has(line, part)) out.push_back(line);
  return out;
}

TEST(Runner, TheRenderLogPrintsWhatEachFrameDrew) {
  TempDir data;
  Outcome every = Play({"--scene", "LightBeamDemo", "--frames", "2", "--render-log"}, data);
  ASSERT_EQ(every.code, 0) << every.err;
  // The demo's three beams, drawn by the camera in both frames.
  for (const char* frame : {"[frame 1 t=0.017] render ", "[frame 2 t=0.033] render "}) {
    SCOPED_TRACE(frame);
    const auto draws = LinesWith(every.out, std::string(frame) + "draw [Main Camera] -> '<screen>'");
    // The count has to be right before the lines are checked one by one, since a loop over an
    // empty list would pass.
    ASSERT_EQ(draws.size(), 3u) << every.out;
    for (const std::string& d : draws) EXPECT_TRUE(Has(d, "with shader 'Hidden/LightShaft/Beam'")) << d;
    EXPECT_EQ(LinesWith(every.out, std::string(frame) + "camera [Main Camera]").size(), 1u) << every.out;
  }

  // Only the frames named, each once however many times fall in it.
  Outcome some = Play({"--scene", "LightBeamDemo", "--frames", "4", "--render-log-at", "0.05", "--render-log-at",
                       "0.02", "--render-log-at", "0.03"},
                      data);
  ASSERT_EQ(some.code, 0) << some.err;
  // The three times give two frames: 0.02 and 0.03 both fall after frame 1 at 0.017 and so belong
  // to frame 2 at 0.033, while 0.05 is frame 3.
  EXPECT_EQ(LinesWith(some.out, "] render camera").size(), 2u) << some.out;
  EXPECT_EQ(LinesWith(some.out, "[frame 2 t=0.033] render camera").size(), 1u) << some.out;
  EXPECT_EQ(LinesWith(some.out, "[frame 3 t=0.050] render camera").size(), 1u) << some.out;

  // A frame without draws still gets a line, so an empty log cannot be mistaken for a scene that
  // drew nothing.
  Outcome none = Play({"--scene", "Demo", "--frames", "1", "--render-log"}, data);
  EXPECT_TRUE(Has(none.out, "[frame 1 t=0.017] render: nothing drawn\n")) << none.out;
}

TEST(Runner, ShowsReadRunTimeStateThatSceneDataCannotSet) {
  TempDir data;
  // The shout at about 2 s sends the killer to the player.
  Outcome r = Play({"--scene", "Level1", "--mic-file", kSource + "/tests/fixtures/audio/silence_then_shout.wav",
                    "--seconds", "3", "--show-at", "1", "--show", "Killer:KillerAI.lastDestination", "--show",
                    "Killer:KillerAI.activeState", "--show", "Player:FirstPersonMotor.grounded", "--show",
                    "Player.position"},
                   data);
  ASSERT_EQ(r.code, 0) << r.err;
  // The readings at 1 s come before the shout and show the untouched state, so the values at 3 s
  // must result from it.
  EXPECT_TRUE(Has(r.out, "[frame 60 t=1.000] show Killer:KillerAI.lastDestination = [0, 0, 0]\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "[frame 60 t=1.000] show Killer:KillerAI.activeState = null\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "[frame 180 t=3.000] show Killer:KillerAI.activeState = \"KillerInvestigateState\"\n"))
      << r.out;
  EXPECT_TRUE(Has(r.out, "[frame 180 t=3.000] show Player:FirstPersonMotor.grounded = true\n")) << r.out;
  const auto at = LinesWith(r.out, "[frame 180 t=3.000] show Player.position = ");
  ASSERT_EQ(at.size(), 1u) << r.out;
  // Skips the three characters of the separator and keeps the printed position as text. Comparing
  // text with text avoids parsing and rounding the numbers.
  const std::string position = at[0].substr(at[0].find(" = ") + 3);
  EXPECT_TRUE(Has(r.out, "[frame 180 t=3.000] show Killer:KillerAI.lastDestination = " + position + "\n")) << r.out;

  // A scene that names a read-only value is refused like any unknown field.
  const std::string assets = data / "assets";
  std::filesystem::create_directories(assets + "/scenes");
  WriteBytes(assets + "/scenes/Set.json",
             R"({ "objects": [ { "id": 1, "name": "Killer", "components": [
                  { "id": 2, "type": "KillerAI", "fields": { "lastDestination": [1, 2, 3] } } ] } ] })");
  // Zero frames are enough, because the scene is refused while it loads.
  Outcome set = Play({"--assets", assets, "--scene", "Set", "--frames", "0"}, data);
  EXPECT_EQ(set.code, 2);
  EXPECT_TRUE(Has(set.err, "fields.lastDestination: unknown field of KillerAI")) << set.err;
}

TEST(Runner, ShowsTheEnginesRunSettingsAsOnePseudoObject) {
  TempDir data;
  Outcome r = Play({"--scene", "Level1", "--input", kSource + "/data/input/options_demo.txt", "--seconds", "2",
                    "--show", "@Settings.targetFrameRate", "--show", "@Settings.qualityLevel", "--show",
                    "@Settings.globalTextureMipmapLimit"},
                   data);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "show @Settings.targetFrameRate = 200\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "show @Settings.qualityLevel = 5\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "show @Settings.globalTextureMipmapLimit = 1\n")) << r.out;

  // The pseudo object checks its field names too: an unknown one gives exit code 2, as it does for
  // an object in the scene.
  Outcome bad = Play({"--scene", "Level1", "--frames", "1", "--show", "@Settings.vsync"}, data);
  EXPECT_EQ(bad.code, 2);
  EXPECT_TRUE(Has(bad.err, "no field 'vsync' on @Settings")) << bad.err;
}

TEST(Runner, HelpListsTheOptions) {
  TempDir data;
  Outcome r = Play({"--help"}, data);
  // Help is a normal result, so the code is 0 and the text goes to the output stream.
  EXPECT_EQ(r.code, 0);
  for (const char* option : {"--scene", "--frames", "--seconds", "--dt", "--seed", "--input", "--data",
                             "--assets", "--show", "--show-at", "--render-log", "--render-log-at"})
    EXPECT_TRUE(Has(r.out, option)) << option;
}

TEST(Runner, RefusesWhatItCannotRunWithAMessageAndExitCode2) {
  TempDir data;
  const std::string bad = data / "bad.txt";
  WriteBytes(bad, "# fine\n1 key down W\n2 jump\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each message is matched as a prefix, so some stop where a reason follows. An option written
  // with an equals sign is reported in the spaced form: --frames=-1 becomes --frames -1.
  const std::vector<Case> cases = {
      {{"--scene", "Nope"}, "play: cannot load scene 'Nope': "},
      {{"--bogus"}, "play: unknown option '--bogus'"},
      {{"--seed"}, "play: --seed needs a value"},
      {{"--frames", "ten"}, "play: --frames ten: expected a whole number of frames"},
      {{"--frames=-1"}, "play: --frames -1: expected a whole number of frames"},
      {{"--dt", "0"}, "play: --dt 0: expected seconds above 0"},
      {{"--frames", "1", "--seconds", "1"}, "play: give --frames or --seconds, not both"},
      {{"--input", data / "missing.txt"},
       "play: cannot read the input script '" + (data / "missing.txt") + "'"},
      {{"--input", bad}, "play: " + bad + ":3: unknown event kind 'jump'"},
      {{"--show", "Spinner"},
       "play: --show Spinner: expected Object/Path:Component.field or Object/Path.field"},
      {{"--show-at", "1"}, "play: --show-at needs at least one --show"},
      {{"--render-log-at", "soon"}, "play: --render-log-at soon: expected seconds, 0 or more"},
      {{"--render-log=1"}, "play: --render-log takes no value"},
      {{"--clock", "7:00:00"}, "play: --clock 7:00:00: expected a time of day as HH:MM:SS"},
      {{"--clock", "23:60:00"}, "play: --clock 23:60:00: expected a time of day as HH:MM:SS"},
      {{"--show", "Ghost:DemoSpinner.speed"}, "play: --show Ghost:DemoSpinner.speed: no object 'Ghost'"},
      {{"--show", "Spinner:Nope.speed"}, "play: --show Spinner:Nope.speed: unknown component type 'Nope'"},
      {{"--show", "Spinner:DemoTicker.ticks"},
       "play: --show Spinner:DemoTicker.ticks: 'Spinner' has no DemoTicker component"},
      {{"--show", "Spinner:DemoSpinner.sped"}, "play: --show Spinner:DemoSpinner.sped: "},
      {{"--show", "Spinner.sped"},
       "play: --show Spinner.sped: no field 'sped' on the object or its Transform"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // Fills in one frame and the Demo scene unless the case starts with that option, so the tested
    // argument is the one at fault. They go in at the front because a lone --seed must stay last;
    // anything after it would be taken as its value.
    if (c.args[0].rfind("--frames", 0) != 0) args.insert(args.begin(), {"--frames", "1"});
    if (c.args[0] != "--scene") args.insert(args.begin(), {"--scene", "Demo"});
    // Names the failing case in the report; a case may have a single argument, hence the size
    // check.
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    Outcome r = Play(args, data);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.rfind(c.message, 0) == 0) << r.err;
  }
}

// The chat box stamps its lines from the local clock: fixed by --clock, and at its
// default without it, so two runs print the same.
TEST(Runner, TheClockOptionSetsTheLocalClock) {
  TempDir data;
  const std::vector<std::string> args = {"--scene", "TextComponentsDemo", "--input",
                                         kSource + "/data/input/text_components_demo.txt", "--seconds", "1.2",
                                         "--show", "Canvas/Chat/Log:TextMeshProUGUI.text"};
  // Copies the list so that the second run uses the same arguments without the clock.
  std::vector<std::string> fixed = args;
  fixed.insert(fixed.end(), {"--clock", "23:59:59"});
  Outcome set = Play(fixed, data);
  ASSERT_EQ(set.code, 0) << set.err;
  EXPECT_TRUE(Has(set.out, "[23:59:59]</color> hello there")) << set.out;
  // The later line is stamped one second on, past midnight, so the clock moves with the run and
  // wraps from 23:59:59 to 00:00:00.
  EXPECT_TRUE(Has(set.out, "[00:00:00]</color> gr")) << set.out;
  Outcome byDefault = Play(args, data);
  EXPECT_TRUE(Has(byDefault.out, "[12:00:00]</color> hello there")) << byDefault.out;
}

}  // namespace
