#pragma once
// The engine's Application: paths, identity and platform of the running game. Requests
// that would leave the headless run (opening links, quitting) are recorded for the frame
// loop and tests instead of being carried out.
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The engine's own values, so casts to int match saved data.
enum class RuntimePlatform {
  OSXEditor = 0,
  OSXPlayer = 1,
  WindowsPlayer = 2,
  WindowsEditor = 7,
  IPhonePlayer = 8,
  Android = 11,
  LinuxPlayer = 13,
  LinuxEditor = 16,
  WebGLPlayer = 17,
};

const char* RuntimePlatformName(RuntimePlatform platform);

// Empty paths mean the defaults: persistent data under the system temp folder (per
// company and product), data under "<working directory>/<product name>_Data", as a
// desktop build has it.
struct ApplicationConfig {
  std::string persistentDataPath{};
  std::string dataPath{};
  std::string version = "1.0";
  std::string productName = "Game";
  std::string companyName = "DefaultCompany";
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  std::string unityVersion = "2022.3.0f1";  // the engine's own version text
};

class Application {
 public:
  // Creates persistentDataPath if missing; throws IOException when it cannot.
  static void Configure(const ApplicationConfig& config);
  // Back to defaults, including the recorded requests and the quit handler.
  static void Reset();

  // Always exists once read; created on first use.
  static std::string persistentDataPath();
  static std::string dataPath();
  static std::string streamingAssetsPath();
  static std::string version();
  static std::string productName();
  static std::string companyName();
  static RuntimePlatform platform();
  static std::string unityVersion();
  static void set_unityVersion(const std::string& value);
  static bool isEditor();
  static bool isMobilePlatform();

  static bool isPlaying();
  static bool isFocused();
  static bool runInBackground();
  static void set_runInBackground(bool value);
  // -1 means the platform default.
  static int targetFrameRate();
  static void set_targetFrameRate(int value);

  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedUrls();
  // Records the request and calls the quit handler; the frame loop decides what stops.
  static void Quit(int exitCode = 0);
  static bool quitRequested();
  static int quitExitCode();

  // Frame loop hooks.
  static void SetQuitHandler(std::function<void()> handler);
  static void SetPlaying(bool playing);
  static void SetFocused(bool focused);
};

}  // namespace engine
