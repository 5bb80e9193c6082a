/*
 * Turns command-line arguments into one headless run of the game. RunPlay parses the options and
 * the input script first, then builds a World, configures paths, clock, log listener and
 * microphones, loads the scene and steps frame by frame, printing due values and render or video
 * logs after each step. Guards declared outside the world undo the process-wide log and scene
 * hooks on every way out. Errors travel as a false result with a text in an error string, which
 * RunPlay prints and turns into an exit status.
 */
#include "app/runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>

#include "engine/audio/mic_devices/port_audio_microphone.h"
#include "engine/audio/mic_devices/wav_file_microphone.h"
#include "engine/audio/microphone.h"
#include "engine/core/game_object.h"
#include "engine/core/local_clock.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/inspect.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/io/application.h"
#include "engine/math/float_format.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_log.h"
#include "engine/video/video_player.h"

#ifndef GAME_DEFAULT_ASSETS_DIR
// Used only when the build does not define its own folder; being relative, it then depends on the
// working directory.
#define GAME_DEFAULT_ASSETS_DIR "data"
#endif

namespace app {

using namespace engine;

namespace {

constexpr const char* kGameFolder = "horror-game";
// The frame clock sums deltas: a time of 1.0 must be reached by sixty sixtieths.
constexpr double kTimeSlack = 1e-9;

// The whole text must be a number: "12x" stops early and fails, as do an empty string and a value
// too big for int. The target may already have been written on failure ("12x" leaves 12), so
// callers must go by the result.
bool ParseInt(const std::string& s, int* out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double* out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  // from_chars accepts "inf" and "nan"; isfinite keeps them out of the time arithmetic.
  return !s.empty() && ec == std::errc() && p == s.data() + s.size() && std::isfinite(*out);
}

std::string Stamp() {
  char buf[64];
  std::snprintf(buf, sizeof buf, "[frame %d t=%.3f]", Time::frameCount(), Time::unscaledTimeAsDouble());
  return buf;
}

// Uses the frame and time stored in the record, whereas Stamp reads the clock at the moment of
// printing.
std::string StampOf(const LogRecord& r) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "[frame %d t=%.3f]", r.frame, r.time);
  return buf;
}

// Inspected values as a reader wants them: floats as the engine prints them, lists and
// objects inline.
std::string FormatValue(const Json& j) {
  switch (j.type()) {
    // Narrowed back to float before printing: a float 0.1 held as a double would otherwise show as
    // 0.10000000149011612.
    case Json::value_t::number_float: return FormatFloat(static_cast<float>(j.get<double>()), "R");
    case Json::value_t::array: {
      std::string s = "[";
      for (size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + FormatValue(j[i]);
      return s + "]";
    }
    case Json::value_t::object: {
      std::string s = "{";
      bool first = true;
      for (auto& [k, v] : j.items()) {
        s += (first ? "" : ", ") + k + ": " + FormatValue(v);
        first = false;
      }
      return s + "}";
    }
    // Strings come out of dump in quotes, so an empty string is still visible in the output.
    default: return j.dump();
  }
}

// Active objects as GameObject.Find sees them, then inactive ones too, so a show can
// read the state of an object that was switched off.
Ref<GameObject> FindForShow(const std::string& path) {
  if (Ref<GameObject> go = GameObject::Find(path)) return go;
  std::string p = path;
  if (!p.empty() && p[0] == '/') p.erase(0, 1);
  size_t slash = p.find('/');
  // Without a slash, substr takes the whole text as the root name. For "A/B/C" the root is "A" and
  // "B/C" is looked up below it.
  std::string rootName = p.substr(0, slash);
  Ref<GameObject> found;
  World::Current().ForEachObject([&](GameObject& g) {
    // Only roots with the right name are tried. If one lacks the rest of the path, the walk goes
    // on to the next root of that name; the first match is kept.
    if (found || g.ParentObject() || g.name() != rootName) return;
    if (slash == std::string::npos) {
      found = Ref<GameObject>(&g);
    } else if (Ref<Transform> t = g.transformPtr()->Find(p.substr(slash + 1))) {
      found = t->gameObject();
    }
  });
  return found;
}

// The engine's run settings, read as the fields of a pseudo-object that no scene holds.
constexpr const char* kSettingsObject = "@Settings";

// A name added here should also go into the list in the error text and into PlayUsage.
bool ShowSetting(const std::string& field, std::string* value, std::string* error) {
  if (field == "targetFrameRate") *value = std::to_string(Application::targetFrameRate());
  else if (field == "qualityLevel") *value = std::to_string(QualitySettings::GetQualityLevel());
  else if (field == "globalTextureMipmapLimit") *value = std::to_string(QualitySettings::globalTextureMipmapLimit());
  else if (field == "timeScale") *value = FormatValue(Json(Time::timeScale()));
  else {
    *error = std::string("no field '") + field + "' on " + kSettingsObject +
             " (targetFrameRate, qualityLevel, globalTextureMipmapLimit, timeScale)";
    return false;
  }
  return true;
}

bool ShowValue(const ShowSpec& s, std::string* value, std::string* error) {
  // The settings name is special only without a component; "@Settings:Type.field" is looked up as
  // an ordinary object.
  if (s.path == kSettingsObject && s.component.empty()) return ShowSetting(s.field, value, error);
  Ref<GameObject> go = FindForShow(s.path);
  if (!go) {
    *error = "no object '" + s.path + "'";
    return false;
  }
  const Object* target = go.get();
  if (!s.component.empty()) {
    const TypeInfo* type = TypeRegistry::Find(s.component);
    // A registered type that is not a component is refused too, since GetComponent could not find
    // it on an object.
    if (!type || !type->isComponent) {
      *error = "unknown component type '" + s.component + "'";
      return false;
    }
    Ref<Component> c = go->GetComponent(*type);
    if (!c) {
      *error = "'" + s.path + "' has no " + s.component + " component";
      return false;
    }
    target = c.get();
  }
  // InspectField reports an unknown field by throwing. With a component named, its message is the
  // final error; without one, the object's Transform gets a second try below.
  try {
    *value = FormatValue(InspectField(*target, s.field));
    return true;
  } catch (const std::exception& e) {
    *error = e.what();
  }
  // An object's own fields include its transform's (position, rotation...).
  if (s.component.empty()) {
    try {
      *value = FormatValue(InspectField(*go->transformPtr(), s.field));
      return true;
    } catch (const std::exception&) {
      *error = "no field '" + s.field + "' on the object or its Transform";
    }
  }
  return false;
}

// Times from the command line, sorted: each falls due once, at the first frame whose
// time is at or past it.
class DueTimes {
 public:
  // Keeps a reference, so the vector must outlive this object and stay unchanged. The times must
  // be in ascending order, because only the next one is compared.
  explicit DueTimes(const std::vector<double>& times) : times_(times) {}
  bool Due() {
    bool due = false;
    // Consumes every time that has passed, so several in one frame count once: with 0.6 and 0.9
    // and frames of 0.5 s, both fall due at 1.0 and Due returns true a single time.
    while (next_ < times_.size() && times_[next_] <= Time::unscaledTimeAsDouble() + kTimeSlack) {
      ++next_;
      due = true;
    }
    return due;
  }

 private:
  const std::vector<double>& times_;
  size_t next_ = 0;
};

// Removes a log listener when the run ends, however it ends.
struct ListenerGuard {
  // Zero means that no listener was added yet, so an early return removes nothing.
  int id = 0;
  ~ListenerGuard() {
    if (id) Log::RemoveListener(id);
  }
};

// Real capture devices: PortAudio is started only here, when a run asks for them.
// "list" prints the names and adds none; a device that is not there is reported and the
// run goes on without it, as on a machine without a microphone.
void AddRealMicrophones(const std::vector<std::string>& names, std::ostream& out, std::ostream& err) {
  // Returning here keeps PortAudio untouched in runs that name no device.
  if (names.empty()) return;
  std::string error;
  for (const std::string& name : names) {
    if (name == "list") {
      auto found = PortAudioMicrophone::InputDeviceNames(&error);
      if (!error.empty()) err << "play: --mic-device: " << error << "\n";
      out << "input devices: " << found.size() << "\n";
      for (const auto& n : found) out << "  " << n << "\n";
      // "list" is only a query: the run still goes on, and other names given with it are opened as
      // usual.
      continue;
    }
    if (auto device = PortAudioMicrophone::Open(name, &error))
      Microphone::AddDevice(std::move(device));
    else
      err << "play: --mic-device " << name << ": " << error << "; running without it\n";
  }
}

}  // namespace

// The defaults quoted here are plain text apart from the two folders, so a changed default must be
// changed here as well.
std::string PlayUsage() {
  return "Usage: play [options]\n"
         "Runs the game headless: loads a scene, replays an input script, runs the frames and\n"
         "prints the log as it happens.\n"
         "\n"
         "  --scene NAME     scene to load from the assets' scenes/ folder (default MainMenu)\n"
         "  --frames N       frames to run\n"
         "  --seconds S      seconds of game time to run (default 10)\n"
         "  --dt SECONDS     fixed frame time (default 1/60)\n"
         "  --seed N         random seed (default 0)\n"
         "  --input FILE     input script (one timed event per line; see README.md)\n"
         "  --data DIR       saved preferences and save files (default " +
         DefaultDataDir() +
         ")\n"
         "  --assets DIR     folder with scenes/, prefabs/ and assets/ (default " +
         DefaultAssetsDir() +
         ")\n"
         "  --show SPEC      print a value at the end: Object/Path:Component.field, or\n"
         "                   Object/Path.field for the object's own (activeSelf, position...)\n"
         "                   @Settings.targetFrameRate, .qualityLevel or\n"
         "                   .globalTextureMipmapLimit, .timeScale for the engine's run settings\n"
         "  --show-at T      also print the --show values at T seconds (repeatable)\n"
         "  --render-log     print what every frame would have drawn\n"
         "  --render-log-at T  print what the frame at T seconds would have drawn (repeatable)\n"
         "  --mic-file WAV   a sound file played as the microphone, named after the file;\n"
         "                   input lines '<t> mic <name> <level>' set its gain\n"
         "  --mic-device NAME  record a real capture device (repeatable; 'list' prints them)\n"
         "  --platform NAME  the platform the game believes it runs on (default LinuxPlayer),\n"
         "                   e.g. WindowsPlayer for the Windows-only pause key\n"
         "  --log-level L    lowest log level printed: info (default), warning or error\n"
         "  --clock HH:MM:SS the local clock at the start (default 12:00:00); it advances\n"
         "                   with unscaled game time. \"YYYY-MM-DD HH:MM:SS\" sets the date\n"
         "                   too (default 2025-01-01)\n"
         "  --help           this text\n"
         "\n"
         "Exit status: 0 when the run ends, 2 for a bad option, scene, input script or --show.\n";
}

std::string DefaultDataDir() {
  namespace fs = std::filesystem;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty or relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask. With only
  // HOME=/home/me the result is /home/me/.local/share/horror-game.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / kGameFolder).string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / kGameFolder).string();
  // The error_code overload reports failure without throwing, so this last fallback still returns
  // a path.
  std::error_code ec;
  return (fs::temp_directory_path(ec) / kGameFolder).string();
}

std::string DefaultAssetsDir() { return GAME_DEFAULT_ASSETS_DIR; }

// Splits a spec into path, component and field, and writes the result only on success.
bool ParseShowSpec(const std::string& text, ShowSpec* spec, std::string* error) {
  ShowSpec s;
  s.text = text;
  std::string rest;
  if (size_t colon = text.find(':'); colon != std::string::npos) {
    s.path = text.substr(0, colon);
    rest = text.substr(colon + 1);
    // After the colon the first dot ends the component name, so the field may hold dots itself:
    // "Room/Lamp:Light.color.r" gives Light and "color.r".
    size_t dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
      *error = "--show " + text + ": expected Object/Path:Component.field";
      return false;
    }
    s.component = rest.substr(0, dot);
    s.field = rest.substr(dot + 1);
  } else {
    // Without a colon the last dot counts, so object names may contain dots:
    // "Room/Lamp.v2.position" is the field "position" of "Room/Lamp.v2".
    size_t dot = text.rfind('.');
    if (dot == std::string::npos || dot + 1 == text.size()) {
      *error = "--show " + text + ": expected Object/Path:Component.field or Object/Path.field";
      return false;
    }
    s.path = text.substr(0, dot);
    s.field = text.substr(dot + 1);
  }
  if (s.path.empty()) {
    *error = "--show " + text + ": no object path";
    return false;
  }
  *spec = std::move(s);
  return true;
}

bool ParsePlatform(const std::string& text, engine::RuntimePlatform* platform) {
  using P = engine::RuntimePlatform;
  // Names must match exactly, including case. A platform missing from this list is refused even if
  // the engine knows it.
  for (P p : {P::OSXEditor, P::OSXPlayer, P::WindowsPlayer, P::WindowsEditor, P::IPhonePlayer, P::Android,
              P::LinuxPlayer, P::LinuxEditor, P::WebGLPlayer})
    if (text == engine::RuntimePlatformName(p)) {
      *platform = p;
      return true;
    }
  return false;
}

// Fills a local copy and moves it out only at the end, so the caller's options are unchanged when
// parsing fails. A single-valued option given twice keeps its last value; --show, --show-at,
// --render-log-at and --mic-device collect theirs.
bool ParsePlayOptions(const std::vector<std::string>& args, PlayOptions* options, std::string* error) {
  PlayOptions o;
  bool sawFrames = false, sawSeconds = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasValue = false;
    // Accepts "--name=value", split at the first '=', so the value may contain more of them. The
    // original argument stays in args[i] for the error text.
    if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    if (name == "--help" || name == "-h") {
      o.help = true;
      // Parsing goes on after --help, so a bad option elsewhere on the line is still an error.
      continue;
    }
    if (name == "--render-log") {
      if (hasValue) {
        *error = "--render-log takes no value; --render-log-at T names a frame";
        return false;
      }
      o.renderLog = true;
      continue;
    }
    // An option that takes a value must be listed here and handled in the chain below; listed
    // alone, it would be accepted and ignored.
    static const char* const kWithValue[] = {"--scene", "--frames", "--seconds", "--dt",   "--seed",
                                             "--input", "--data",   "--assets",  "--show", "--show-at",
                                             "--mic-file", "--mic-device", "--log-level", "--render-log-at",
                                             "--clock", "--platform"};
    if (std::find_if(std::begin(kWithValue), std::end(kWithValue),
                     [&](const char* k) { return name == k; }) == std::end(kWithValue)) {
      *error = "unknown option '" + args[i] + "'";
      return false;
    }
    if (!hasValue) {
      if (i + 1 >= args.size()) {
        *error = name + " needs a value";
        return false;
      }
      // Takes the next argument whatever it looks like, even one that starts with dashes, and
      // moves the loop past it.
      value = args[++i];
    }
    // Writes the message and returns false, so that a check can report and leave in one return
    // statement.
    auto bad = [&](const std::string& what) {
      *error = name + " " + value + ": " + what;
      return false;
    };
    if (name == "--scene") {
      if (value.empty()) return bad("expected a scene name");
      o.scene = value;
    } else if (name == "--frames") {
      if (!ParseInt(value, &o.frames) || o.frames < 0)
        return bad("expected a whole number of frames, 0 or more");
      sawFrames = true;
    } else if (name == "--seconds") {
      if (!ParseDouble(value, &o.seconds) || o.seconds < 0) return bad("expected seconds, 0 or more");
      sawSeconds = true;
    } else if (name == "--dt") {
      if (!ParseDouble(value, &o.dt) || o.dt <= 0 || o.dt > 1.0)
        return bad("expected seconds above 0, at most 1");
    } else if (name == "--seed") {
      if (!ParseInt(value, &o.seed)) return bad("expected a whole number");
    } else if (name == "--input") {
      if (value.empty()) return bad("expected a file");
      o.input = value;
    } else if (name == "--data") {
      if (value.empty()) return bad("expected a folder");
      o.data = value;
    } else if (name == "--assets") {
      if (value.empty()) return bad("expected a folder");
      o.assets = value;
    } else if (name == "--show") {
      ShowSpec s;
      // ParseShowSpec writes a complete message of its own, so bad is not used here.
      if (!ParseShowSpec(value, &s, error)) return false;
      o.shows.push_back(std::move(s));
    } else if (name == "--show-at" || name == "--render-log-at") {
      double t = 0;
      if (!ParseDouble(value, &t) || t < 0) return bad("expected seconds, 0 or more");
      (name == "--show-at" ? o.showAt : o.renderLogAt).push_back(t);
    } else if (name == "--mic-file") {
      if (value.empty()) return bad("expected a sound file");
      o.micFile = value;
    } else if (name == "--mic-device") {
      if (value.empty()) return bad("expected a device name");
      o.micDevices.push_back(value);
    } else if (name == "--clock") {
      LocalTime t;
      LocalDateTime dt;
      // Only checks that one of the two forms fits; the text itself is kept, and RunPlay parses it
      // again when it sets the clock.
      if (!LocalClock::Parse(value.c_str(), &t) && !LocalClock::ParseDateTime(value.c_str(), &dt))
        return bad("expected a time of day as HH:MM:SS or a moment as YYYY-MM-DD HH:MM:SS");
      o.clock = value;
    } else if (name == "--platform") {
      if (!ParsePlatform(value, &o.platform)) return bad("expected a platform name such as WindowsPlayer or LinuxPlayer");
    } else if (name == "--log-level") {
      if (value == "info") o.logLevel = static_cast<int>(LogType::Info);
      else if (value == "warning") o.logLevel = static_cast<int>(LogType::Warning);
      else if (value == "error") o.logLevel = static_cast<int>(LogType::Error);
      else return bad("expected info, warning or error");
    }
  }
  // Help skips the checks across options, so "--help --show-at 1" prints the usage text.
  if (o.help) {
    *options = std::move(o);
    return true;
  }
  if (sawFrames && sawSeconds) {
    *error = "give --frames or --seconds, not both";
    return false;
  }
  if (!sawFrames) {
    // Rounds up so that the run covers the full time: 0.05 s at 0.02 is 2.5, so 3 frames. The
    // slack stops a quotient a hair above 600 from becoming 601.
    double n = std::ceil(o.seconds / o.dt - kTimeSlack);
    // Checked before the cast, since converting a double that does not fit into int is undefined
    // behaviour.
    if (n > std::numeric_limits<int>::max()) {
      *error = "--seconds " + std::to_string(o.seconds) + ": too many frames at this --dt";
      return false;
    }
    o.frames = static_cast<int>(std::max(0.0, n));
  }
  if (!o.showAt.empty() && o.shows.empty()) {
    *error = "--show-at needs at least one --show";
    return false;
  }
  // DueTimes relies on this ascending order; repeated times are dropped.
  for (auto* times : {&o.showAt, &o.renderLogAt}) {
    std::sort(times->begin(), times->end());
    times->erase(std::unique(times->begin(), times->end()), times->end());
  }
  *options = std::move(o);
  return true;
}

// Returns 2 for input that cannot be used, 1 for any other exception while the world runs, and
// otherwise the exit code of a quit the game asked for, or 0. Parsing is finished before any
// engine state is touched.
int RunPlay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PlayOptions o;
  std::string error;
  if (!ParsePlayOptions(args, &o, &error)) {
    err << "play: " << error << "\n"
        << "Try 'play --help'.\n";
    return 2;
  }
  if (o.help) {
    out << PlayUsage();
    return 0;
  }

  std::vector<InputEvent> script;
  if (!o.input.empty()) {
    try {
      script = LoadInputScript(o.input);
    } catch (const ParseError& e) {
      err << "play: " << e.what() << "\n";
      return 2;
    } catch (const std::exception& e) {
      err << "play: cannot read the input script '" << o.input << "': " << e.what() << "\n";
      return 2;
    }
  }

  // Microphone levels go to the microphone rather than the input state.
  std::vector<InputEvent> micLevels;
  // The predicate also copies each microphone event out before it is erased, so both lists keep
  // the order of the script.
  std::erase_if(script, [&](const InputEvent& e) {
    if (e.kind != InputEventKind::Mic) return false;
    micLevels.push_back(e);
    return true;
  });

  // The minimum level is shared by the whole process; the guard puts the old one back on every
  // return, so a second run in the same process starts unaffected.
  struct LogLevelGuard {
    LogType before = Log::minimumLevel();
    ~LogLevelGuard() { Log::SetMinimumLevel(before); }
  } logLevelGuard;
  Log::SetMinimumLevel(static_cast<LogType>(o.logLevel));

  // Declared before the world so that what the world logs as it goes is still printed.
  ListenerGuard logGuard;
  // Never read: its address identifies the delegate, since two lambdas cannot be compared, and
  // Remove needs something to match on.
  int loadKey = 0;
  struct SceneListenerGuard {
    Delegate<Scene, LoadSceneMode> d;
    ~SceneListenerGuard() { SceneManager::sceneLoaded().Remove(d); }
  } sceneGuard{Delegate<Scene, LoadSceneMode>(
      [&out](Scene s, LoadSceneMode) { out << Stamp() << " scene loaded: " << s.name() << "\n"; }, &loadKey)};

  try {
    World world(WorldOptions{o.dt, o.seed});
    std::string dataDir = o.data.empty() ? DefaultDataDir() : o.data;
    // Has its own handler so that a data folder that cannot be used is reported against --data
    // with status 2, instead of reaching the outer handler and its status 1.
    try {
      Application::Reset();
      ApplicationConfig config;
      config.persistentDataPath = dataDir;
      config.platform = o.platform;
      // Laid out as a desktop build: the data folder is named after the product.
      config.dataPath = (std::filesystem::path(dataDir) / (config.productName + "_Data")).string();
      Application::Configure(config);
      Application::SetPlaying(true);
    } catch (const std::exception& e) {
      err << "play: --data " << dataDir << ": " << e.what() << "\n";
      return 2;
    }
    Resources::SetRoot(o.assets.empty() ? DefaultAssetsDir() : o.assets);
    // Both forms are tried and the one that parses is applied: a time of day alone leaves the date
    // as it was.
    if (LocalTime t; LocalClock::Parse(o.clock.c_str(), &t)) LocalClock::Set(t);
    if (LocalDateTime t; LocalClock::ParseDateTime(o.clock.c_str(), &t)) LocalClock::SetDateTime(t);

    logGuard.id = Log::AddListener([&out](const LogRecord& r) {
      out << StampOf(r) << " " << LogTypeName(r.type) << ": " << r.text;
      if (!r.context.empty()) out << " (" << r.context << ")";
      out << "\n";
    });
    // Added before the scene is loaded, so the first scene is reported too.
    SceneManager::sceneLoaded().Add(sceneGuard.d);

    // Devices are in place before the scene starts, so its recorders find them.
    if (!o.micFile.empty()) {
      // Input script lines address the device by this name, which keeps the extension:
      // "sounds/hiss.wav" is "hiss.wav".
      const std::string name = std::filesystem::path(o.micFile).filename().string();
      if (auto device = WavFileMicrophone::Open(o.micFile, name, &error))
        Microphone::AddDevice(std::move(device));
      else  // read as missing: the game runs without that microphone
        err << "play: --mic-file: " << error << "; running without it\n";
    }
    AddRealMicrophones(o.micDevices, out, err);
    for (const InputEvent& e : micLevels) {
      // Runs after the file and the real devices were added, so a level goes to one of those if
      // the name matches; only an unknown name creates a scripted device.
      if (!Microphone::FindDevice(e.name)) Microphone::AddDevice(std::make_unique<ScriptedMicrophoneDevice>(e.name));
      Microphone::ScheduleLevel(e.time, e.name, e.x);
    }

    if (!SceneManager::LoadSceneNow(o.scene, &error)) {
      err << "play: cannot load scene '" << o.scene << "': " << error << "\n";
      return 2;
    }
    if (InputService* input = world.GetService<InputService>()) input->PlayScript(std::move(script));

    DueTimes showTimes(o.showAt), renderLogTimes(o.renderLogAt);
    // Stops at the first value that cannot be read; the false result ends the run with status 2.
    auto printShows = [&]() -> bool {
      for (const ShowSpec& s : o.shows) {
        std::string value;
        if (!ShowValue(s, &value, &error)) {
          err << "play: --show " << s.text << ": " << error << "\n";
          return false;
        }
        out << Stamp() << " show " << s.text << " = " << value << "\n";
      }
      return true;
    };
    // True also when nothing is due; only a failed show makes it false.
    auto showsDue = [&]() -> bool { return !showTimes.Due() || printShows(); };

    // A frame's draws print after the frame, once however many times fall in it.
    auto printRenderLog = [&] {
      const bool due = renderLogTimes.Due();
      // With --render-log every frame prints, so times from --render-log-at add nothing to the
      // output.
      if (!due && !o.renderLog) return;
      // Taken once so that all draws of the frame carry the same stamp.
      const std::string stamp = Stamp();
      const auto& frame = RenderLog::frame();
      if (frame.empty()) out << stamp << " render: nothing drawn\n";
      for (const RenderCommand& c : frame) out << stamp << " render " << RenderLog::Describe(c) << "\n";
    };

    // What the video players did in the frame, after it.
    size_t videoLogPrinted = 0;
    auto printVideoLog = [&] {
      const auto& log = VideoPlayer::log();
      // The log keeps growing over the run; the index remembers how far it was printed, so each
      // entry appears once.
      for (; videoLogPrinted < log.size(); ++videoLogPrinted)
        out << Stamp() << " video " << log[videoLogPrinted].player << ": " << VideoPlayer::Describe(log[videoLogPrinted]) << "\n";
    };

    // Serves --show-at 0 before the first step, with the scene just loaded. Render times are not
    // looked at here, so --render-log-at 0 falls due after the first frame.
    bool ok = showsDue();
    // A quit request is tested between frames, so the frame in which it was made still prints its
    // logs and due values.
    for (int f = 0; ok && f < o.frames && !Application::quitRequested(); ++f) {
      world.Step();
      printVideoLog();
      printRenderLog();
      ok = showsDue();
    }
    // The final values are read before world.Quit, so they show the state at the last frame and
    // not what quit handlers leave behind. They are printed after an early quit as well.
    if (ok) ok = printShows();
    // The log listener is still attached here, so lines logged while quitting reach the output.
    world.Quit();
    out.flush();
    // A failed show outranks the game's own exit code.
    if (!ok) return 2;
    return Application::quitRequested() ? Application::quitExitCode() : 0;
  } catch (const std::exception& e) {
    err << "play: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace app
