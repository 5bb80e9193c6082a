#include "engine/core/log.h"

#include <memory>
#include <utility>

#include "engine/core/time.h"

namespace engine {

// Set by the object module, so the log itself stays below the object model.
std::string (*g_logContextName)(const Object*) = nullptr;

namespace {
struct LogState {
  std::vector<LogRecord> records;
  // A removed listener's id becomes 0 while records are being sent (the call may be its
  // own); the entry goes once no send is under way.
  // Each listener stays where it is while the list grows: the one being called may add.
  std::vector<std::pair<int, std::unique_ptr<Log::Listener>>> listeners;
  int nextId = 1;
  int sending = 0;
  bool removedWhileSending = false;
  bool capture = false;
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

void Log::SetCapture(bool on) {
  auto& s = State();
  s.capture = on;
  if (!on) std::vector<LogRecord>().swap(s.records);
}
bool Log::capturing() { return State().capture; }

void Log::Write(LogType type, const std::string& text, const Object* context) {
  auto& s = State();
  if (static_cast<int>(type) < static_cast<int>(s.minimum)) return;
  if (!s.capture && s.listeners.empty()) return;
  LogRecord r;
  r.frame = Time::frameCount();
  r.time = Time::unscaledTimeAsDouble();
  r.type = type;
  r.text = text;
  if (context && g_logContextName) r.context = g_logContextName(context);
  if (s.capture) s.records.push_back(r);
  // Listeners added by a listener (or by a record it writes) wait for the next record.
  struct Sending {
    LogState& s;
    explicit Sending(LogState& state) : s(state) { ++s.sending; }
    ~Sending() {
      if (--s.sending == 0 && s.removedWhileSending) {
        std::erase_if(s.listeners, [](const auto& l) { return l.first == 0; });
        s.removedWhileSending = false;
      }
    }
  } sending(s);
  const size_t n = s.listeners.size();
  for (size_t i = 0; i < n; ++i)
    if (s.listeners[i].first != 0) (*s.listeners[i].second)(r);
}

const std::vector<LogRecord>& Log::records() { return State().records; }
void Log::Clear() { State().records.clear(); }

int Log::AddListener(Listener listener) {
  auto& s = State();
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::make_unique<Listener>(std::move(listener)));
  return id;
}

void Log::RemoveListener(int id) {
  auto& s = State();
  auto& l = s.listeners;
  for (auto it = l.begin(); it != l.end(); ++it)
    if (it->first == id && id != 0) {
      if (s.sending > 0) {
        it->first = 0;
        s.removedWhileSending = true;
      } else {
        l.erase(it);
      }
      return;
    }
}

bool Log::Contains(LogType type, const std::string& text) {
  for (auto& r : State().records)
    if (r.type == type && r.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace engine
