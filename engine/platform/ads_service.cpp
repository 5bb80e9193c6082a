/*
 * Keeps a per-world log of advertising calls and lets scripted callbacks answer them. Initialize,
 * Load and Show each append a record to calls_ and an entry to pending_ that points back to it by
 * index; banner calls append a record alone. A delivery finds the oldest matching entry, updates
 * the state and then runs the listener that came with the call. Input script lines take the same
 * path by name: they are validated when parsed, and Deliver turns their words into one of the
 * typed deliveries.
 */
#include "engine/platform/ads_service.h"

#include <functional>
#include <type_traits>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_script.h"

namespace engine {

namespace {

// "<time> ads <callback> [arguments]" in input scripts: the callback's name, then its words.
bool ParseAdsLine(const std::vector<std::string>& words, InputEvent& e, std::string* error) {
  if (words.empty()) {
    *error = "incomplete event; expected '<time> ads <callback> [arguments]'";
    return false;
  }
  e.name = words[0];
  e.args.assign(words.begin() + 1, words.end());
  // Checking here rejects a misspelt callback or error name when the line is parsed, not when its
  // time comes.
  return AdsService::CheckCallback(e.name, e.args, error);
}

// A line can be well formed and still find no waiting call. That is logged with its place in the
// script and does not throw.
void DeliverAdsLine(const InputEvent& e) {
  std::string error;
  if (!AdsService::Current().Deliver(e.name, e.args, &error))
    Debug::LogWarning("ads: " + error + " (" + e.file + ":" + std::to_string(e.line) + ")");
}

// Runs during static initialisation, so both the service factory and the "ads" line kind are
// registered without an explicit call; the returned value only gives the constant something to
// hold.
[[maybe_unused]] const bool kRegistered = [] {
  World::AddServiceFactory([](World&) { return std::make_unique<AdsService>(); });
  RegisterInputScriptLineKind("ads", {ParseAdsLine, DeliverAdsLine});
  return true;
}();

}  // namespace

const char* ToString(AdsCallKind kind) {
  switch (kind) {
    case AdsCallKind::Initialize: return "Initialize";
    case AdsCallKind::Load: return "Load";
    case AdsCallKind::Show: return "Show";
    case AdsCallKind::BannerSetPosition: return "Banner.SetPosition";
    case AdsCallKind::BannerShow: return "Banner.Show";
    case AdsCallKind::BannerHide: return "Banner.Hide";
  }
  return "?";
}

AdsService* AdsService::CurrentOrNull() {
  World* w = World::CurrentOrNull();
  return w ? w->GetService<AdsService>() : nullptr;
}

// For callers that cannot go on without the service; CurrentOrNull is the variant for those that
// have a fallback.
AdsService& AdsService::Current() {
  AdsService* s = World::Current().GetService<AdsService>();
  if (!s) throw InvalidOperationException("The world has no advertising service.");
  return *s;
}

// Builds the waiting entry for one call. If the listener is also an engine object, a Ref to it is
// kept so that Reachable can tell when it has been destroyed before the raw pointer is used. Other
// listeners have no such check, so they must outlive their call. A null listener is allowed: the
// call still waits and can be answered, but nobody is told.
template <class Listener>
AdsService::Pending AdsService::Make(size_t call, Listener* listener) {
  Pending p;
  p.call = call;
  if (auto* o = dynamic_cast<Object*>(listener)) {
    p.isObject = true;
    p.owner = Ref<Object>(o);
  }
  // The three listener types are unrelated, so the assignments that do not fit must be discarded
  // at compile time.
  if constexpr (std::is_same_v<Listener, IUnityAdsInitializationListener>) p.init = listener;
  if constexpr (std::is_same_v<Listener, IUnityAdsLoadListener>) p.load = listener;
  if constexpr (std::is_same_v<Listener, IUnityAdsShowListener>) p.show = listener;
  return p;
}

// The record must be pushed first, because the entry stores its index, size minus one. Indices
// stay valid since calls_ is only ever appended to. Load and Show follow the same order.
void AdsService::Initialize(const std::string& gameId, bool testMode, IUnityAdsInitializationListener* listener) {
  calls_.push_back({AdsCallKind::Initialize, gameId, testMode, Time::frameCount(), Time::timeAsDouble(), false});
  pending_.push_back(Make(calls_.size() - 1, listener));
}

void AdsService::Load(const std::string& adUnitId, IUnityAdsLoadListener* listener) {
  calls_.push_back({AdsCallKind::Load, adUnitId, false, Time::frameCount(), Time::timeAsDouble(), false});
  pending_.push_back(Make(calls_.size() - 1, listener));
}

void AdsService::Show(const std::string& adUnitId, IUnityAdsShowListener* listener) {
  calls_.push_back({AdsCallKind::Show, adUnitId, false, Time::frameCount(), Time::timeAsDouble(), false});
  pending_.push_back(Make(calls_.size() - 1, listener));
}

// No entry goes into pending_, so a banner call can never be matched by a delivery.
void AdsService::BannerSetPosition(BannerPosition position) {
  AdsCall c{AdsCallKind::BannerSetPosition, "", false, Time::frameCount(), Time::timeAsDouble(), false};
  c.position = position;
  calls_.push_back(c);
}

void AdsService::BannerShow(const std::string& adUnitId) {
  calls_.push_back({AdsCallKind::BannerShow, adUnitId, false, Time::frameCount(), Time::timeAsDouble(), false});
}

void AdsService::BannerHide(bool destroy) {
  AdsCall c{AdsCallKind::BannerHide, "", false, Time::frameCount(), Time::timeAsDouble(), false};
  c.destroy = destroy;
  calls_.push_back(c);
}

int AdsService::Count(AdsCallKind kind, const std::string& id) const {
  int n = 0;
  for (auto& c : calls_)
    if (c.kind == kind && (id.empty() || c.id == id)) ++n;
  return n;
}

// Entries are appended in call order and erasing keeps that order, so the first match is the
// oldest. After loads of "a", "b" and "a", a delivery for "a" answers the first call and the next
// one the third. The returned pointer leads into pending_ and becomes invalid once an entry is
// added or removed, which is why the deliveries copy the entry.
AdsService::Pending* AdsService::Oldest(AdsCallKind kind, const std::string& id) {
  for (auto& p : pending_) {
    const AdsCall& c = calls_[p.call];
    if (c.kind == kind && (id == "*" || c.id == id)) return &p;
  }
  return nullptr;
}

// Takes the call off the waiting list before its listener runs: a listener may make new
// calls.
void AdsService::Answer(Pending& p) {
  calls_[p.call].answered = true;
  // The index is copied because p lives inside pending_: erasing moves the elements about, and
  // p.call could change during the search.
  const size_t call = p.call;
  std::erase_if(pending_, [call](const Pending& q) { return q.call == call; });
}

namespace {

// A destroyed listener is skipped silently. The call has been answered all the same, and the
// delivery still returns true.
template <class Fn>
void Call(const Ref<Object>& owner, bool reachable, Fn&& fn) {
  if (!reachable) return;
  World::Guard(owner.get(), std::function<void()>(std::forward<Fn>(fn)));
}

}  // namespace

// The flag is set before the listener runs, so a listener that asks whether advertising is
// initialised already gets true.
bool AdsService::CompleteInitialization() {
  Pending* w = Oldest(AdsCallKind::Initialize, "*");
  if (!w) return false;
  Pending p = *w;
  Answer(*w);
  initialized_ = true;
  if (p.init) Call(p.owner, p.Reachable(), [&] { p.init->OnInitializationComplete(); });
  return true;
}

// Leaves initialized_ as it was: a failure after an earlier success does not take that success
// back.
bool AdsService::FailInitialization(UnityAdsInitializationError error, const std::string& message) {
  Pending* w = Oldest(AdsCallKind::Initialize, "*");
  if (!w) return false;
  Pending p = *w;
  Answer(*w);
  if (p.init) Call(p.owner, p.Reachable(), [&] { p.init->OnInitializationFailed(error, message); });
  return true;
}

bool AdsService::AdLoaded(const std::string& adUnitId) {
  Pending* w = Oldest(AdsCallKind::Load, adUnitId);
  if (!w) return false;
  Pending p = *w;
  // The listener gets the id from the record, since adUnitId may be "*". It is a copy because a
  // listener that makes a new call can reallocate calls_.
  const std::string id = calls_[p.call].id;
  Answer(*w);
  if (p.load) Call(p.owner, p.Reachable(), [&] { p.load->OnUnityAdsAdLoaded(id); });
  return true;
}

bool AdsService::FailLoad(const std::string& adUnitId, UnityAdsLoadError error, const std::string& message) {
  Pending* w = Oldest(AdsCallKind::Load, adUnitId);
  if (!w) return false;
  Pending p = *w;
  const std::string id = calls_[p.call].id;
  Answer(*w);
  if (p.load) Call(p.owner, p.Reachable(), [&] { p.load->OnUnityAdsFailedToLoad(id, error, message); });
  return true;
}

// Does not answer the call: the entry stays waiting so that a click, completion or failure can
// still find it. The started mark goes on the stored entry before the copy is taken, because
// ShowFailure reads it later.
bool AdsService::ShowStart(const std::string& adUnitId) {
  Pending* w = Oldest(AdsCallKind::Show, adUnitId);
  if (!w) return false;
  w->started = true;
  showing_ = true;
  Pending p = *w;
  const std::string id = calls_[p.call].id;
  if (p.show) Call(p.owner, p.Reachable(), [&] { p.show->OnUnityAdsShowStart(id); });
  return true;
}

// Changes no state, so a show can be clicked repeatedly, and a start need not have been delivered
// first.
bool AdsService::ShowClick(const std::string& adUnitId) {
  Pending* w = Oldest(AdsCallKind::Show, adUnitId);
  if (!w) return false;
  Pending p = *w;
  const std::string id = calls_[p.call].id;
  if (p.show) Call(p.owner, p.Reachable(), [&] { p.show->OnUnityAdsShowClick(id); });
  return true;
}

// Ends the show and takes it off the waiting list, whether or not a start was delivered. The
// showing state is cleared first, so the listener sees it as over.
bool AdsService::ShowComplete(const std::string& adUnitId, UnityAdsShowCompletionState state) {
  Pending* w = Oldest(AdsCallKind::Show, adUnitId);
  if (!w) return false;
  Pending p = *w;
  const std::string id = calls_[p.call].id;
  Answer(*w);
  showing_ = false;
  if (p.show) Call(p.owner, p.Reachable(), [&] { p.show->OnUnityAdsShowComplete(id, state); });
  return true;
}

bool AdsService::ShowFailure(const std::string& adUnitId, UnityAdsShowError error, const std::string& message) {
  Pending* w = Oldest(AdsCallKind::Show, adUnitId);
  if (!w) return false;
  Pending p = *w;
  const std::string id = calls_[p.call].id;
  Answer(*w);
  // A show that never started must not end another one. If "a" is on screen and a waiting "b"
  // fails with ALREADY_SHOWING, showing_ stays true.
  if (p.started) showing_ = false;
  if (p.show) Call(p.owner, p.Reachable(), [&] { p.show->OnUnityAdsShowFailure(id, error, message); });
  return true;
}

// ---- by name ----------------------------------------------------------------------------

namespace {

// The shape of one callback's arguments, not counting its name. The first minArgs must also be
// non-empty.
struct Form {
  const char* name;
  size_t minArgs;
  size_t maxArgs;
  const char* usage;
};

const Form kForms[] = {
    {"OnInitializationComplete", 0, 0, "OnInitializationComplete"},
    {"OnInitializationFailed", 1, 2, "OnInitializationFailed <error> [message]"},
    {"OnUnityAdsAdLoaded", 1, 1, "OnUnityAdsAdLoaded <adUnitId>"},
    {"OnUnityAdsFailedToLoad", 2, 3, "OnUnityAdsFailedToLoad <adUnitId> <error> [message]"},
    {"OnUnityAdsShowStart", 1, 1, "OnUnityAdsShowStart <adUnitId>"},
    {"OnUnityAdsShowClick", 1, 1, "OnUnityAdsShowClick <adUnitId>"},
    {"OnUnityAdsShowComplete", 1, 2, "OnUnityAdsShowComplete <adUnitId> [SKIPPED|COMPLETED|UNKNOWN]"},
    {"OnUnityAdsShowFailure", 2, 3, "OnUnityAdsShowFailure <adUnitId> <error> [message]"},
};

// Returns false so that callers can report and leave in one statement; error may be null.
bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

template <class E>
bool ParseArg(const std::string& text, const char* kind, E* out, std::string* error) {
  if (Parse(text, out)) return true;
  return Fail(error, std::string("unknown ") + kind + " '" + EchoInput(text) + "'");
}

}  // namespace

// Checks the name, then the number of arguments, then empty ones, then enum names. The order
// matters: the later steps index args and rely on the count being right.
bool AdsService::CheckCallback(const std::string& callback, const std::vector<std::string>& args,
                               std::string* error) {
  const Form* form = nullptr;
  for (auto& f : kForms)
    if (callback == f.name) form = &f;
  if (!form) {
    std::string names;
    for (auto& f : kForms) names += std::string(names.empty() ? "" : ", ") + f.name;
    return Fail(error, "unknown ads callback '" + EchoInput(callback) + "' (one of " + names + ")");
  }
  if (args.size() < form->minArgs || args.size() > form->maxArgs)
    return Fail(error, std::string("expected 'ads ") + form->usage + "'");
  // Only the trailing message may be empty.
  for (size_t i = 0; i < form->minArgs; ++i)
    if (args[i].empty()) return Fail(error, std::string("empty argument in 'ads ") + form->usage + "'");
  // These only receive the parsed values, which are thrown away; what counts is whether the name
  // is known.
  UnityAdsInitializationError ie;
  UnityAdsLoadError le;
  UnityAdsShowError se;
  UnityAdsShowCompletionState cs;
  if (callback == "OnInitializationFailed") return ParseArg(args[0], "initialization error", &ie, error);
  if (callback == "OnUnityAdsFailedToLoad") return ParseArg(args[1], "load error", &le, error);
  if (callback == "OnUnityAdsShowFailure") return ParseArg(args[1], "show error", &se, error);
  if (callback == "OnUnityAdsShowComplete" && args.size() == 2)
    return ParseArg(args[1], "completion state", &cs, error);
  return true;
}

bool AdsService::Deliver(const std::string& callback, const std::vector<std::string>& args, std::string* error) {
  // After this check the arguments indexed below exist and their enum names are known, so the
  // results of Parse need no further test.
  if (!CheckCallback(callback, args, error)) return false;
  // An omitted message reaches the listener as an empty string.
  auto arg = [&](size_t i) { return i < args.size() ? args[i] : std::string(); };
  bool delivered = false;
  if (callback == "OnInitializationComplete") {
    delivered = CompleteInitialization();
  } else if (callback == "OnInitializationFailed") {
    UnityAdsInitializationError e{};
    Parse(args[0], &e);
    delivered = FailInitialization(e, arg(1));
  } else if (callback == "OnUnityAdsAdLoaded") {
    delivered = AdLoaded(args[0]);
  } else if (callback == "OnUnityAdsFailedToLoad") {
    UnityAdsLoadError e{};
    Parse(args[1], &e);
    delivered = FailLoad(args[0], e, arg(2));
  } else if (callback == "OnUnityAdsShowStart") {
    delivered = ShowStart(args[0]);
  } else if (callback == "OnUnityAdsShowClick") {
    delivered = ShowClick(args[0]);
  } else if (callback == "OnUnityAdsShowComplete") {
    UnityAdsShowCompletionState s = UnityAdsShowCompletionState::COMPLETED;
    if (args.size() == 2) Parse(args[1], &s);
    delivered = ShowComplete(args[0], s);
  } else if (callback == "OnUnityAdsShowFailure") {
    UnityAdsShowError e{};
    Parse(args[1], &e);
    delivered = ShowFailure(args[0], e, arg(2));
  }
  if (!delivered) {
    // Initialize callbacks are told apart first because OnInitializationComplete has no args[0] to
    // quote. Of the rest, only the load callbacks contain "Load". A start for "x" that nothing
    // waits for reports "OnUnityAdsShowStart: no unanswered Show of 'x'".
    const bool init = callback.rfind("OnInitialization", 0) == 0;
    const std::string what = init                                     ? "Initialize call"
                             : callback.find("Load") != std::string::npos ? "Load of '" + EchoInput(args[0]) + "'"
                                                                          : "Show of '" + EchoInput(args[0]) + "'";
    return Fail(error, callback + ": no unanswered " + what);
  }
  return true;
}

}  // namespace engine
