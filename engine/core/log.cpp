#include "engine/core/log.h"

#include <utility>

#include "engine/core/time.h"

namespace engine {

// Set by the object module, so the log itself stays below the object model.
std::string (*g_logContextName)(const Object*) = nullptr;

namespace {
struct LogState {
  std::vector<LogRecord> records;
  std::vector<std::pair<int, Log::Listener>> listeners;
  int nextId = 1;
  LogType minimum = LogType::Info;
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Info: return "info";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
  }
  return "?";
}

void Log::SetMinimumLevel(LogType level) { State().minimum = level; }
LogType Log::minimumLevel() { return State().minimum; }

void Log::Write(LogType type, const std::string& text, const Object* context) {
  if (static_cast<int>(type) < static_cast<int>(State().minimum)) return;
  LogRecord r;
  r.frame = Time::frameCount();
  r.time = Time::unscaledTimeAsDouble();
  r.type = type;
  r.text = text;
  if (context && g_logContextName) r.context = g_logContextName(context);
  auto& s = State();
  s.records.push_back(r);
  // A listener may add or remove listeners; work on a copy.
  auto listeners = s.listeners;
  for (auto& [id, fn] : listeners) fn(r);
}

const std::vector<LogRecord>& Log::records() { return State().records; }
void Log::Clear() { State().records.clear(); }

int Log::AddListener(Listener listener) {
  auto& s = State();
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  auto& l = State().listeners;
  for (auto it = l.begin(); it != l.end(); ++it)
    if (it->first == id) {
      l.erase(it);
      return;
    }
}

bool Log::Contains(LogType type, const std::string& text) {
  for (auto& r : State().records)
    if (r.type == type && r.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace engine
