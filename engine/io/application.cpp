/*
 * Keeps one process-wide record of the game's identity, paths, platform and run flags, which the
 * static Application methods read and write. Configure fills in both paths, defaulted where left
 * empty, and creates the persistent folder at once; without it, the first read of that path
 * creates the folder. Link and quit requests go into the same record for the caller to inspect,
 * and Reset puts a fresh record in its place. The record has no lock, so calls belong on one
 * thread.
 */
#include "engine/io/application.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/exceptions.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// The engine reports paths with forward slashes and no trailing separator.
std::string Normalise(const fs::path& p) {
  // Works on the text alone, so the path need not exist and links are not resolved: "a/./b/../c/"
  // becomes "a/c/", then "a/c". The size test keeps a bare "/" intact.
  std::string s = p.lexically_normal().generic_string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string DefaultPersistentPath(const ApplicationConfig& c) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  return Normalise(base / "engine-persistent" / c.companyName / c.productName);
}

// Where a desktop build keeps its data: a folder named after the product.
std::string DefaultDataPath(const ApplicationConfig& c) {
  // If the working directory cannot be read, the result is relative, such as "Game_Data". It is
  // computed once per configuration, so a later change of directory does not move it.
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return Normalise((ec ? fs::path(".") : cwd) / (c.productName + "_Data"));
}

void EnsureDirectory(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return;
  fs::create_directories(path, ec);
  // The second folder test catches a create call that reports no error yet leaves no folder; ec is
  // then clear and the message uses its fallback text.
  if (ec || !fs::is_directory(path, ec))
    throw IOException("Cannot create the persistent data folder '" + path + "': " +
                      (ec ? ec.message() : std::string("a file is in the way")) + ".");
}

struct AppState {
  ApplicationConfig config;
  std::string persistentDataPath;
  std::string dataPath;
  bool persistentReady = false;  // the folder was checked or created
  bool playing = false;
  bool focused = true;
  bool runInBackground = false;
  int targetFrameRate = -1;
  std::vector<std::string> openedUrls;
  bool quitRequested = false;
  int quitExitCode = 0;
  std::function<void()> quitHandler;

  // Fills the paths from the defaults, so every getter works before any Configure call.
  AppState() { Apply(ApplicationConfig{}); }
  // Replaces only the configuration and what derives from it; run flags, recorded requests and the
  // quit handler survive a Configure.
  void Apply(const ApplicationConfig& c) {
    config = c;
    persistentDataPath =
        c.persistentDataPath.empty() ? DefaultPersistentPath(c) : Normalise(c.persistentDataPath);
    dataPath = c.dataPath.empty() ? DefaultDataPath(c) : Normalise(c.dataPath);
    persistentReady = false;
  }
};

// Built on first use, so static initialisers elsewhere can call Application in any order.
AppState& S() {
  static AppState s;
  return s;
}

}  // namespace

const char* RuntimePlatformName(RuntimePlatform p) {
  switch (p) {
    case RuntimePlatform::OSXEditor: return "OSXEditor";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::WindowsEditor: return "WindowsEditor";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::LinuxEditor: return "LinuxEditor";
    case RuntimePlatform::WebGLPlayer: return "WebGLPlayer";
  }
  // Reached by a number cast to the enum that names no platform, such as 3.
  return "Unknown";
}

void Application::Configure(const ApplicationConfig& config) {
  auto& s = S();
  // The new configuration stays even if creating the folder throws; persistentReady is then still
  // false, so the next read of the path tries again.
  s.Apply(config);
  EnsureDirectory(s.persistentDataPath);
  s.persistentReady = true;
}

void Application::Reset() { S() = AppState{}; }

std::string Application::persistentDataPath() {
  auto& s = S();
  if (!s.persistentReady) {
    EnsureDirectory(s.persistentDataPath);
    s.persistentReady = true;
  }
  return s.persistentDataPath;
}

std::string Application::dataPath() { return S().dataPath; }
std::string Application::streamingAssetsPath() { return S().dataPath + "/StreamingAssets"; }
std::string Application::version() { return S().config.version; }
std::string Application::productName() { return S().config.productName; }
std::string Application::companyName() { return S().config.companyName; }
RuntimePlatform Application::platform() { return S().config.platform; }
std::string Application::unityVersion() { return S().config.unityVersion; }
void Application::set_unityVersion(const std::string& value) { S().config.unityVersion = value; }

bool Application::isEditor() {
  switch (platform()) {
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::WindowsEditor:
    case RuntimePlatform::LinuxEditor: return true;
    default: return false;
  }
}

bool Application::isMobilePlatform() {
  return platform() == RuntimePlatform::IPhonePlayer || platform() == RuntimePlatform::Android;
}

bool Application::isPlaying() { return S().playing; }
bool Application::isFocused() { return S().focused; }
bool Application::runInBackground() { return S().runInBackground; }
void Application::set_runInBackground(bool value) { S().runInBackground = value; }
int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::set_targetFrameRate(int value) { S().targetFrameRate = value; }

void Application::OpenURL(const std::string& url) { S().openedUrls.push_back(url); }
// Refers to the live list: later OpenURL calls extend it and Reset empties it.
const std::vector<std::string>& Application::openedUrls() { return S().openedUrls; }

void Application::Quit(int exitCode) {
  auto& s = S();
  // Recorded before the handler runs, so the handler can already read the request and its code. A
  // second call overwrites the code and calls the handler again.
  s.quitRequested = true;
  s.quitExitCode = exitCode;
  // Copy: the handler may replace itself or reset the application.
  if (auto handler = s.quitHandler) handler();
}

bool Application::quitRequested() { return S().quitRequested; }
int Application::quitExitCode() { return S().quitExitCode; }

void Application::SetQuitHandler(std::function<void()> handler) {
  // An empty function removes the handler, since Quit tests it before calling.
  S().quitHandler = std::move(handler);
}
void Application::SetPlaying(bool playing) { S().playing = playing; }
void Application::SetFocused(bool focused) { S().focused = focused; }

}  // namespace engine
