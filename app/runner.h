#pragma once
// The headless game runner behind `play`: loads a scene, replays an input script, runs a
// fixed number of frames and prints the log as it happens.
#include <ostream>
#include <string>
#include <vector>

#include "engine/io/application.h"

namespace app {

// A value printed at the end (and at --show-at times):
// "Object/Path:Component.field", or "Object/Path.field" for the object's own fields.
struct ShowSpec {
  std::string text;  // as given, for the output
  std::string path;
  std::string component;  // empty for the object's own fields
  std::string field;
};

struct PlayOptions {
  std::string scene = "MainMenu";
  int frames = -1;  // when set, wins over seconds
  double seconds = 10.0;
  double dt = 1.0 / 60.0;
  int seed = 0;
  std::string input;
  std::string data;    // empty: the per-user folder
  std::string assets;  // empty: the data folder baked in at build time
  std::vector<ShowSpec> shows;
  std::vector<double> showAt;
  bool renderLog = false;            // every frame's draws
  std::vector<double> renderLogAt;   // or only the frames at these times
  std::string micFile;                  // a sound file played as the microphone
  std::vector<std::string> micDevices;  // real capture devices by name
  int logLevel = 0;                     // engine::LogType: lower records are not printed
  std::string clock;                    // the local clock's start, HH:MM:SS or YYYY-MM-DD HH:MM:SS; empty: its default
  engine::RuntimePlatform platform = engine::ApplicationConfig{}.platform;
  bool help = false;
};

// Arguments without the program name. False with a message for a bad command line.
bool ParsePlayOptions(const std::vector<std::string>& args, PlayOptions* options, std::string* error);
// A platform by the engine's name of it ("WindowsPlayer"); false for any other text.
bool ParsePlatform(const std::string& text, engine::RuntimePlatform* platform);
bool ParseShowSpec(const std::string& text, ShowSpec* spec, std::string* error);
std::string PlayUsage();
// Where saved data goes without --data: $XDG_DATA_HOME (or ~/.local/share) / horror-game.
std::string DefaultDataDir();
std::string DefaultAssetsDir();

// Exit codes: 0 done (or the game's own quit code), 2 bad command line, scene, input
// script or --show, 1 anything else that stopped the run.
int RunPlay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
