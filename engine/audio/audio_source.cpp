/*
 * Plays clips by moving positions forward once per frame and, when a listener is enabled, mixes
 * the sounding voices into its buffer. Play and PlayOneShot create voices, log them and register
 * the source with the world's AudioService. After each update the service advances the registered
 * sources, then forgets those that finished or were paused. A voice holds the index of its log
 * record, through which End later fills in when and how it stopped.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace engine {

namespace {

// Per world: the play log and the sources that are sounding.
class AudioService final : public EngineService {
 public:
  static AudioService* Current() {
    World* w = World::CurrentOrNull();
    return w ? w->GetService<AudioService>() : nullptr;
  }

  void OnAfterUpdate() override {
    // Without a listener there is nothing to fill, but positions must still move so that sounds
    // end on time.
    if (AudioListener* listener = AudioListener::Active())
      Mix(*listener);
    else if (!sounding_.empty())
      Advance(nullptr);
  }
  // Out of line, so a silent frame is not charged this part's setup.
  [[gnu::noinline]] void Advance(const AudioMixFrame* mix) {
    const double dt = Time::unscaledDeltaTime();
    auto sounding = sounding_;  // a copy: a source may be destroyed or restarted meanwhile
    for (auto& s : sounding)
      if (AudioSource* src = s.get()) src->Advance(dt, mix);
    // Paused sources go too, which is why UnPause has to register the source again.
    std::erase_if(sounding_, [](const Ref<AudioSource>& s) { return !s || !s->isPlaying(); });
  }
  // A silent frame still reaches the listener, so its spectrum falls back to silence.
  [[gnu::noinline]] void Mix(AudioListener& listener) {
    const int rate = AudioSettings::outputSampleRate();
    // The carried fraction was counted in samples of the old rate, so it is dropped when the rate
    // changes.
    if (rate != mixRate_) {
      mixRate_ = rate;
      mixDue_ = 0.0;
    }
    // Carries the fraction of a sample over to the next frame, so rounding does not make the mix
    // drift. At 44100 Hz and a frame of 1/64 s, 689.0625 samples are due: 689 are mixed and 0.0625
    // is kept, which adds one extra sample every 16 frames.
    mixDue_ += Time::unscaledDeltaTime() * rate;
    const double whole = std::floor(mixDue_);
    mixDue_ -= whole;
    // After a long stall only kHistory frames are mixed, as many as the listener can hold. The
    // rest is discarded, not owed, while the voices still move by the full frame time.
    const size_t frames = std::min(static_cast<size_t>(whole), AudioListener::kHistory);
    mixBuffer_.assign(frames * AudioListener::kChannels, 0.0f);
    // The span points into mixBuffer_, so it is made after assign, which may reallocate.
    const AudioMixFrame mix{mixBuffer_, rate};
    if (!sounding_.empty()) Advance(&mix);
    listener.Push(mixBuffer_);
  }
  void OnObjectDestroyed(Object& o) override {
    std::erase_if(sounding_, [&](const Ref<AudioSource>& s) { return s.object() == &o; });
  }

  // Registers a source once at most; a second entry would advance and mix it twice per frame.
  void Track(AudioSource& s) {
    for (auto& r : sounding_)
      if (r.get() == &s) return;
    sounding_.emplace_back(&s);
  }

  std::vector<AudioPlayRecord> log;
  std::vector<AudioSeekRecord> seeks;

 private:
  std::vector<Ref<AudioSource>> sounding_;
  std::vector<float> mixBuffer_;
  double mixDue_ = 0.0;  // output samples owed to the listener, below one
  int mixRate_ = 0;
};

[[maybe_unused]] const bool kRegistered = [] {
  World::AddServiceFactory([](World&) { return std::make_unique<AudioService>(); });
  return true;
}();

// Without a world, callers get a shared scratch log that is emptied on each call, so records
// written there do not pile up. End then finds an empty log and writes nothing.
std::vector<AudioPlayRecord>& PlayLogOfWorld() {
  static std::vector<AudioPlayRecord> none;
  AudioService* s = AudioService::Current();
  if (!s) {
    none.clear();
    return none;
  }
  return s->log;
}

std::vector<AudioSeekRecord>& SeekLogOfWorld() {
  static std::vector<AudioSeekRecord> none;
  AudioService* s = AudioService::Current();
  if (!s) {
    none.clear();
    return none;
  }
  return s->seeks;
}

}  // namespace

AudioSource::~AudioSource() = default;

void AudioSource::set_volume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }
void AudioSource::set_pitch(float v) { pitch_ = std::clamp(v, -3.0f, 3.0f); }
void AudioSource::set_spatialBlend(float v) { spatialBlend_ = std::clamp(v, 0.0f, 1.0f); }

bool AudioSource::isPlaying() const { return !paused_ && (main_.has_value() || !oneShots_.empty()); }

float AudioSource::time() const { return main_ ? static_cast<float>(main_->position) : 0.0f; }

void AudioSource::set_time(float t) {
  if (!main_ || !main_->clip) return;
  const float length = main_->clip->length();
  // NaN is handled apart because std::clamp would pass it through, and a NaN position would break
  // the comparisons in the advance step.
  const float at = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, length);
  main_->position = at;
  SeekLogOfWorld().push_back(AudioSeekRecord{Time::frameCount(), name(), at});
}

int AudioSource::timeSamples() const {
  if (!main_ || !main_->clip) return 0;
  // The position is a sum of frame times: a sample it reaches must not be lost to the
  // rounding of that sum, nor to a float's few digits.
  const double at = std::floor(main_->position * main_->clip->frequency() + 1e-6);
  // A position at the very end of the clip still reports its last sample.
  return static_cast<int>(std::clamp(at, 0.0, static_cast<double>(main_->clip->samples() - 1)));
}

bool AudioSource::CanPlay() const {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source", this);
    return false;
  }
  return true;
}

// Returns the index of the new record, not a pointer, because the log may reallocate as it grows.
size_t AudioSource::Record(const Ref<AudioClip>& c, float volume, bool oneShot) {
  AudioPlayRecord r;
  r.frame = Time::frameCount();
  r.time = Time::unscaledTimeAsDouble();
  r.source = name();
  r.clip = c->name();
  r.volume = volume;
  r.pitch = pitch_;
  r.loop = oneShot ? false : loop_;
  r.oneShot = oneShot;
  auto& log = PlayLogOfWorld();
  log.push_back(std::move(r));
  return log.size() - 1;
}

void AudioSource::End(const Voice& v, bool cut) {
  auto& log = PlayLogOfWorld();
  // The log may have been cleared while the voice was sounding, leaving the index past its end. A
  // record that already has an end time keeps it.
  if (v.record < log.size() && !log[v.record].endTime) {
    log[v.record].endTime = Time::unscaledTimeAsDouble();
    log[v.record].cut = cut;
  }
}

void AudioSource::Track() {
  if (AudioService* s = AudioService::Current()) s->Track(*this);
}

void AudioSource::Play() {
  if (!CanPlay()) return;
  // Resumes only if the clip is still the one that was paused. If set_clip has changed it, the old
  // voice is cut and the new clip starts from zero.
  if (paused_ && main_ && main_->clip == clip_) {
    UnPause();
    return;
  }
  paused_ = false;
  if (main_) End(*main_, true);
  main_.reset();
  // With no clip set, the call has still stopped the main voice; one-shots are not cut either way.
  if (!clip_) return;
  main_ = Voice{clip_, 0.0, Record(clip_, volume_, false)};
  Track();
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& c, float volumeScale) {
  if (!c) {
    Debug::LogError("PlayOneShot was called with a null AudioClip.", this);
    return;
  }
  if (!CanPlay()) return;
  UnPause();
  // The log gets the volume at the start, while the voice keeps only its scale, so a later
  // set_volume still changes how the one-shot sounds.
  oneShots_.push_back(Voice{c, 0.0, Record(c, volume_ * volumeScale, true), volumeScale});
  Track();
}

// Pausing a source with no voices leaves it unpaused, so a later Play is an ordinary start.
void AudioSource::Pause() { paused_ = main_.has_value() || !oneShots_.empty(); }

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  Track();  // the service dropped it while it was silent
}

void AudioSource::Stop() {
  paused_ = false;
  if (main_) End(*main_, true);
  main_.reset();
  for (auto& v : oneShots_) End(v, true);
  oneShots_.clear();
}

// Adds one voice to the frame by linear interpolation between clip frames. It leaves the voice's
// position alone; Advance moves that afterwards.
void AudioSource::Mix(const Voice& v, bool loops, const AudioMixFrame& mix) const {
  if (!v.clip || mute_) return;
  const std::span<const float> data = v.clip->data();
  const auto channels = static_cast<size_t>(v.clip->channels());
  const size_t length = channels ? data.size() / channels : 0;
  const float gain = volume_ * v.scale;
  if (length == 0 || gain <= 0.0f || mix.rate <= 0) return;
  // A 22050 Hz clip at pitch 1 in a 44100 Hz mix gives a step of 0.5, so every second output frame
  // falls halfway between two clip frames. A negative pitch plays forwards at its absolute speed.
  const double step = std::fabs(pitch_) * v.clip->frequency() / mix.rate;  // clip frames per output frame
  double at = v.position * v.clip->frequency();
  const size_t frames = mix.samples.size() / AudioListener::kChannels;
  for (size_t f = 0; f < frames; ++f, at += step) {
    if (at >= static_cast<double>(length)) {
      if (!loops) return;
      at = std::fmod(at, static_cast<double>(length));
    }
    const auto i = static_cast<size_t>(at);
    // The last frame of a loop blends into the first, which avoids a jump at the seam. Without a
    // loop it blends with itself and simply holds its value.
    const size_t next = i + 1 < length ? i + 1 : (loops ? 0 : i);
    const auto frac = static_cast<float>(at - static_cast<double>(i));
    for (size_t c = 0; c < AudioListener::kChannels; ++c) {
      const size_t ch = std::min(c, channels - 1);
      const float a = data[i * channels + ch];
      const float b = data[next * channels + ch];
      mix.samples[f * AudioListener::kChannels + c] += gain * (a + (b - a) * frac);
    }
  }
}

void AudioSource::Advance(double seconds, const AudioMixFrame* mix) {
  if (paused_) return;
  const auto& log = PlayLogOfWorld();
  const int frame = Time::frameCount();
  // Returns whether the voice goes on; the callers below remove it when it does not.
  auto step = [&](Voice& v, bool loops) {
    // A sound started this frame begins with the next one.
    if (v.record < log.size() && log[v.record].frame == frame) return true;
    // Mixes before moving, so this frame's samples begin where the previous frame stopped.
    if (mix) Mix(v, loops, *mix);
    v.position += seconds * std::fabs(pitch_);
    const double length = v.clip ? v.clip->length() : 0.0;
    if (v.position < length) return true;
    if (loops && length > 0.0) {
      // Keeps the overshoot, so a loop stays in time: a 2 s clip that reaches 2.2 s continues at
      // 0.2 s. A clip without length cannot wrap and ends instead.
      v.position = std::fmod(v.position, length);
      return true;
    }
    End(v, false);
    return false;
  };
  if (main_ && !step(*main_, loop_)) main_.reset();
  std::erase_if(oneShots_, [&](Voice& v) { return !step(v, false); });
}

void AudioSource::PlayClipAtPoint(const Ref<AudioClip>& clip, const Vector3& position, float volume) {
  if (!clip) {
    Debug::LogError("PlayClipAtPoint was called with a null AudioClip.");
    return;
  }
  Ref<GameObject> go = GameObject::Create("One shot audio");
  go->transform()->set_position(position);
  Ref<AudioSource> source = go->AddComponent<AudioSource>();
  source->set_clip(clip);
  source->set_spatialBlend(1.0f);
  source->set_volume(volume);
  source->Play();
  // Playback runs on unscaled time but the delay counts scaled time, so the length is converted.
  // At a time scale of 0.5, a 2 s clip gets a delay of 1 scaled second, which lasts 2 real
  // seconds.
  Object::Destroy(go, clip->length() * std::max(Time::timeScale(), 0.01f));
}

const std::vector<AudioPlayRecord>& AudioSource::playLog() { return PlayLogOfWorld(); }
void AudioSource::ClearPlayLog() {
  PlayLogOfWorld().clear();
  SeekLogOfWorld().clear();
}
const std::vector<AudioSeekRecord>& AudioSource::seekLog() { return SeekLogOfWorld(); }

// Scene data bypasses the setters.
void AudioSource::LifecycleAwake() {
  set_volume(volume_);
  set_pitch(pitch_);
  set_spatialBlend(spatialBlend_);
}

void AudioSource::LifecycleEnable() {
  // Runs on each enable, not just the first, so switching a source off and on starts its clip
  // again from the beginning.
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::LifecycleDisable() { Stop(); }

// Harmless after a disable: the voices are already gone, so no record is ended twice.
void AudioSource::LifecycleDestroy() { Stop(); }

void AudioSource::Declare(Declaration<AudioSource>& d) {
  d.Field("clip", &AudioSource::clip_)
      .Field("playOnAwake", &AudioSource::playOnAwake_)
      .Field("loop", &AudioSource::loop_)
      .Field("volume", &AudioSource::volume_)
      .Field("pitch", &AudioSource::pitch_)
      .Field("mute", &AudioSource::mute_)
      .Field("spatialBlend", &AudioSource::spatialBlend_);
}

ENGINE_REGISTER(AudioSource)

}  // namespace engine
