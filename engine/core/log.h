#pragma once
// The engine's log: three levels, an optional context object, and listeners so the
// runner can print as it happens. Records are kept only while a capture is on (tests
// turn it on to read what was logged); a normal run keeps none.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Object;

enum class LogType { Info, Warning, Error };

struct LogRecord {
  int frame = 0;
  double time = 0.0;
  LogType type = LogType::Info;
  std::string text;
  std::string context;  // name of the context object, empty without one
};

const char* LogTypeName(LogType type);

class Log {
 public:
  using Listener = std::function<void(const LogRecord&)>;
  static void Write(LogType type, const std::string& text, const Object* context = nullptr);
  // Records below this level are dropped (neither kept nor sent to listeners); Info,
  // which keeps everything, unless a runner asks for less.
  static void SetMinimumLevel(LogType level);
  static LogType minimumLevel();
  // Keeps every record written from now on until capture is turned off (which drops
  // them); off unless a caller asks for it.
  static void SetCapture(bool on);
  static bool capturing();
  // The records kept while capturing, oldest first.
  static const std::vector<LogRecord>& records();
  static void Clear();
  // Returns an id for RemoveListener. A listener added while a record is being sent
  // hears from the next record on; one removed then hears no more.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  // Whether any record of the type contains the text; for tests.
  static bool Contains(LogType type, const std::string& text);
};

class Debug {
 public:
  static void Log(const std::string& text, const Object* context = nullptr) {
    engine::Log::Write(LogType::Info, text, context);
  }
  static void LogWarning(const std::string& text, const Object* context = nullptr) {
    engine::Log::Write(LogType::Warning, text, context);
  }
  static void LogError(const std::string& text, const Object* context = nullptr) {
    engine::Log::Write(LogType::Error, text, context);
  }
  static void LogException(const std::exception& e, const Object* context = nullptr) {
    engine::Log::Write(LogType::Error, e.what(), context);
  }
};

}  // namespace engine
