/*
 * Simulates playback as a clock and a log. Play resolves the source's frame count and rate, marks
 * the player as preparing and hands it to a per-world service, whose OnAfterUpdate calls Advance
 * on it until it needs no more frames. Three flags (playing, preparing, prepared) hold the state,
 * and Unprepare clears them together with the clock and the format. Setters, transport calls and
 * Advance write their records through Note to one log shared by the world's players.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/input/input_script.h"
#include "engine/io/file.h"

namespace engine {

namespace {

// Per world: the log, the address formats and the players that are playing or preparing.
class VideoService final : public EngineService {
 public:
  static VideoService* Current() {
    World* w = World::CurrentOrNull();
    return w ? w->GetService<VideoService>() : nullptr;
  }

  void OnAfterUpdate() override {
    if (active_.empty()) return;
    const double dt = Time::deltaTime();
    auto active = active_;  // a player may stop or be destroyed meanwhile
    for (auto& p : active)
      if (VideoPlayer* v = p.get()) v->Advance(dt);
    // Paused, stopped and finished players leave the list here, after the loop; a later Play
    // tracks them again. One paused while preparing stays until it is prepared.
    std::erase_if(active_, [](const Ref<VideoPlayer>& p) { return !p || !p->needsFrames(); });
  }
  void OnObjectDestroyed(Object& o) override {
    std::erase_if(active_, [&](const Ref<VideoPlayer>& p) { return p.object() == &o; });
  }

  // A second entry for the same player would advance it twice per update, so a repeated Play must
  // not add one.
  void Track(VideoPlayer& p) {
    for (auto& r : active_)
      if (r.get() == &p) return;
    active_.emplace_back(&p);
  }

  struct Format {
    std::uint64_t frameCount;
    float frameRate;
  };
  std::map<std::string, Format> formats;
  std::vector<VideoLogRecord> log;

 private:
  std::vector<Ref<VideoPlayer>> active_;
};

// The whole string has to be consumed: "300" passes, while "300x", "-1" and an empty string fail.
bool ParseCount(const std::string& s, std::uint64_t* out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// The finite check is needed because from_chars also reads "inf" and "nan". A rate of 0 is
// accepted and gives a length of 0.
bool ParseRate(const std::string& s, float* out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size() && std::isfinite(*out) && *out >= 0;
}

// "<time> video <path> <frameCount> <frameRate>".
bool ParseVideoLine(const std::vector<std::string>& words, InputEvent& e, std::string* error) {
  std::uint64_t count = 0;
  float rate = 0;
  if (words.size() != 3) {
    *error = "expected '<time> video <path> <frameCount> <frameRate>'";
    return false;
  }
  if (words[0].empty()) {
    *error = "empty video path";
    return false;
  }
  if (!ParseCount(words[1], &count)) {
    *error = "bad frame count '" + EchoInput(words[1]) + "'";
    return false;
  }
  if (!ParseRate(words[2], &rate)) {
    *error = "bad frame rate '" + EchoInput(words[2]) + "'";
    return false;
  }
  // The numbers travel as text in the event, and DeliverVideoLine parses them again.
  e.name = words[0];
  e.args = {words[1], words[2]};
  return true;
}

void DeliverVideoLine(const InputEvent& e) {
  std::uint64_t count = 0;
  float rate = 0;
  ParseCount(e.args.at(0), &count);
  ParseRate(e.args.at(1), &rate);
  VideoPlayer::SetAddressFormat(e.name, count, rate);
}

// The initialiser is there for its side effects: it registers the service factory and the "video"
// line kind while the program's statics are set up.
[[maybe_unused]] const bool kRegistered = [] {
  World::AddServiceFactory([](World&) { return std::make_unique<VideoService>(); });
  RegisterInputScriptLineKind("video", {ParseVideoLine, DeliverVideoLine});
  return true;
}();

// With no current service this returns a static stand-by list, emptied on each call, so records
// noted without a world do not pile up.
std::vector<VideoLogRecord>& LogOfWorld() {
  static std::vector<VideoLogRecord> none;
  VideoService* s = VideoService::Current();
  if (!s) {
    none.clear();
    return none;
  }
  return s->log;
}

// Three decimals with the trailing zeros cut: 12.5 becomes "12.500", then "12.5"; 30 becomes
// "30.000", then "30.", then "30".
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Note(VideoLogKind kind, std::string text, double value) {
  LogOfWorld().push_back(VideoLogRecord{Time::frameCount(), name(), kind, std::move(text), value});
}

std::string VideoPlayer::SourceName() const {
  if (source_ == VideoSource::Url) return url_;
  return clip_ ? clip_->name() : std::string("(no clip)");
}

// A change of source ends playback without a Stop record; the Source record alone marks it.
void VideoPlayer::set_source(VideoSource s) {
  if (s == source_) return;
  Unprepare();
  source_ = s;
  Note(VideoLogKind::Source, s == VideoSource::Url ? "url" : "clip", static_cast<double>(s));
}

void VideoPlayer::set_clip(const Ref<VideoClip>& c) {
  if (c == clip_) return;
  // A clip that is not the current source can be exchanged while the address plays on.
  if (source_ == VideoSource::VideoClip) Unprepare();
  clip_ = c;
  Note(VideoLogKind::Clip, c ? c->name() : std::string("(none)"));
}

void VideoPlayer::set_url(const std::string& u) {
  if (u == url_) return;
  if (source_ == VideoSource::Url) Unprepare();
  url_ = u;
  Note(VideoLogKind::Url, u);
}

// Settings such as speed and looping survive. The service may still list the player, but drops it
// on its next pass because needsFrames() is now false.
void VideoPlayer::Unprepare() {
  playing_ = false;
  prepared_ = false;
  preparing_ = false;
  time_ = 0.0;
  frameCount_ = 0;
  frameRate_ = 0.0f;
}

// Copies the format into the player, so a later SetAddressFormat has no effect on it until it is
// resolved again. An address without a registered format gets 300 frames at 30 per second, which
// is 10 seconds.
bool VideoPlayer::Resolve() {
  if (source_ == VideoSource::VideoClip) {
    if (!clip_) return false;
    frameCount_ = clip_->frameCount();
    frameRate_ = static_cast<float>(clip_->frameRate());
    return true;
  }
  if (url_.empty() || !File::Exists(url_)) return false;
  frameCount_ = kDefaultAddressFrameCount;
  frameRate_ = kDefaultAddressFrameRate;
  if (VideoService* s = VideoService::Current()) {
    if (auto it = s->formats.find(url_); it != s->formats.end()) {
      frameCount_ = it->second.frameCount;
      frameRate_ = it->second.frameRate;
    }
  }
  return true;
}

bool VideoPlayer::canSetPlaybackSpeed() const {
  if (source_ == VideoSource::VideoClip) return static_cast<bool>(clip_);
  return !url_.empty() && File::Exists(url_);
}

void VideoPlayer::Play() {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled video player", this);
    return;
  }
  // Resuming from a pause skips this block and keeps the time and format already held.
  if (!prepared_ && !preparing_) {
    if (!Resolve()) {
      Debug::LogWarning(source_ == VideoSource::Url ? "VideoPlayer cannot play url '" + url_ + "'"
                                                    : std::string("VideoPlayer has no clip to play"),
                        this);
      return;
    }
    preparing_ = true;
  }
  // Tracked before the early return below and also on resume, since the service drops a prepared
  // player while it is paused.
  if (VideoService* s = VideoService::Current()) s->Track(*this);
  if (playing_) return;
  playing_ = true;
  Note(VideoLogKind::Play, SourceName(), time_);
}

void VideoPlayer::Pause() {
  if (!playing_) return;
  playing_ = false;
  Note(VideoLogKind::Pause, SourceName(), time_);
}

void VideoPlayer::Stop() {
  // Read before Unprepare clears the flags. A second Stop, as when a disable is followed by a
  // destroy, finds nothing active and leaves no record.
  const bool wasActive = playing_ || prepared_ || preparing_;
  Unprepare();
  if (wasActive) Note(VideoLogKind::Stop, SourceName());
}

double VideoPlayer::length() const {
  return prepared_ && frameRate_ > 0 ? static_cast<double>(frameCount_) / frameRate_ : 0.0;
}

// Before preparation the length is unknown, so a seek has no upper bound yet; Advance applies it
// once the player is prepared. Seeking to 12.5 ahead of a 10 second clip holds 12.5, then becomes
// 10.
void VideoPlayer::set_time(double t) {
  double at = std::isnan(t) ? 0.0 : std::max(0.0, t);
  if (prepared_) at = std::min(at, length());
  time_ = at;
  Note(VideoLogKind::Seek, SourceName(), at);
}

void VideoPlayer::set_playbackSpeed(float v) {
  const float s = std::isnan(v) ? 0.0f : std::max(0.0f, v);
  // Compared after clamping, so setting -1 on a speed of 0 records nothing. At speed 0 the player
  // counts as playing but its time stands still.
  if (s == speed_) return;
  speed_ = s;
  Note(VideoLogKind::Speed, SourceName(), s);
}

void VideoPlayer::SetTargetAudioSource(std::uint16_t trackIndex, const Ref<AudioSource>& source) {
  // Skipped tracks get empty references: setting track 2 first makes three entries, with 0 and 1
  // empty.
  if (audioTargets_.size() <= trackIndex) audioTargets_.resize(trackIndex + 1u);
  audioTargets_[trackIndex] = source;
}

Ref<AudioSource> VideoPlayer::GetTargetAudioSource(std::uint16_t trackIndex) const {
  return trackIndex < audioTargets_.size() ? audioTargets_[trackIndex] : Ref<AudioSource>();
}

void VideoPlayer::SetAddressFormat(const std::string& address, std::uint64_t frameCount, float frameRate) {
  if (VideoService* s = VideoService::Current())
    s->formats[address] = {frameCount, std::isfinite(frameRate) ? std::max(0.0f, frameRate) : 0.0f};
}

void VideoPlayer::Advance(double seconds) {
  if (preparing_) {
    // The frame a source becomes ready shows its first frame; time moves from the next.
    preparing_ = false;
    // Must be set before the clamp below, because length() returns 0 until prepared_ holds and the
    // time would be pulled back to 0.
    prepared_ = true;
    time_ = std::min(time_, length());
    Note(VideoLogKind::Prepared, SourceName(), length());
    return;
  }
  if (!playing_) return;
  const double len = length();
  time_ += seconds * speed_;
  if (time_ < len) return;
  // The remainder keeps the overshoot: with a length of 10, a step from 9.9 to 10.2 lands on 0.2,
  // and a step over several lengths wraps too. A length of 0 is kept out because fmod by 0 gives
  // NaN; such a player ends instead.
  if (looping_ && len > 0) {
    time_ = std::fmod(time_, len);
    return;
  }
  time_ = len;
  playing_ = false;
  Note(VideoLogKind::End, SourceName(), len);
}

const std::vector<VideoLogRecord>& VideoPlayer::log() { return LogOfWorld(); }
void VideoPlayer::ClearLog() { LogOfWorld().clear(); }

std::string VideoPlayer::Describe(const VideoLogRecord& r) {
  switch (r.kind) {
    case VideoLogKind::Play: return "play " + r.text + " at " + Number(r.value);
    case VideoLogKind::Pause: return "pause " + r.text + " at " + Number(r.value);
    case VideoLogKind::Stop: return "stop " + r.text;
    case VideoLogKind::Seek: return "seek " + r.text + " to " + Number(r.value);
    case VideoLogKind::Source: return "source " + r.text;
    case VideoLogKind::Clip: return "clip " + r.text;
    case VideoLogKind::Url: return "url " + r.text;
    case VideoLogKind::Speed: return "speed " + Number(r.value);
    case VideoLogKind::Prepared: return "prepared " + r.text + " (" + Number(r.value) + " s)";
    case VideoLogKind::End: return "end " + r.text;
  }
  // Each enumerator returns above, so only a value outside the enum gets here.
  return "?";
}

void VideoPlayer::LifecycleEnable() {
  // With neither a clip nor an address set, Play would log a warning, so it is not called.
  if (playOnAwake_ && (clip_ || !url_.empty())) Play();
}

void VideoPlayer::LifecycleDisable() { Stop(); }

void VideoPlayer::LifecycleDestroy() { Stop(); }

// Only settings are declared; the clock, the flags and the resolved format are rebuilt by playing.
void VideoPlayer::Declare(Declaration<VideoPlayer>& d) {
  d.Field("source", &VideoPlayer::source_)
      .Field("clip", &VideoPlayer::clip_)
      .Field("url", &VideoPlayer::url_)
      .Field("playOnAwake", &VideoPlayer::playOnAwake_)
      .Field("isLooping", &VideoPlayer::looping_)
      .Field("playbackSpeed", &VideoPlayer::speed_);
}

ENGINE_REGISTER(VideoPlayer)

}  // namespace engine
