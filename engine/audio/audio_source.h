#pragma once
// The engine's AudioSource, headless: playback is a position that advances with the
// frame's unscaled time, and every sound started is recorded for tests and replays.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"

namespace engine {

template <class C>
class Declaration;

// One sound a source started.
struct AudioPlayRecord {
  int frame = 0;
  double time = 0.0;        // unscaled seconds at the start
  std::string source;       // the source's object name
  std::string clip;
  float volume = 1.0f;      // as heard: the source's volume times a one-shot's scale
  float pitch = 1.0f;
  bool loop = false;
  bool oneShot = false;
  std::optional<double> endTime;  // unscaled seconds when it ended, if it has
  bool cut = false;               // ended before the clip did (Stop, a restart, disable)
};

// One frame of the headless mix: frames × AudioListener::kChannels interleaved values at
// `rate` per second, summed into by every sounding voice.
struct AudioMixFrame {
  std::span<float> samples;
  int rate = 0;
};

// One write of a source's time (a seek).
struct AudioSeekRecord {
  int frame = 0;
  std::string source;
  float time = 0.0f;  // as set, after clamping
};

class AudioSource : public Behaviour {
  ENGINE_OBJECT(AudioSource, Behaviour)

 public:
  ~AudioSource() override;

  Ref<AudioClip> clip() const { return clip_; }
  // Only changes which clip the next Play starts: setting the clip that sounds neither
  // rewinds nor stops it.
  void set_clip(const Ref<AudioClip>& c) { clip_ = c; }
  float volume() const { return volume_; }
  void set_volume(float v);  // clamped to [0, 1]
  float pitch() const { return pitch_; }
  void set_pitch(float v);  // clamped to [-3, 3]
  bool loop() const { return loop_; }
  void set_loop(bool v) { loop_ = v; }
  bool playOnAwake() const { return playOnAwake_; }
  void set_playOnAwake(bool v) { playOnAwake_ = v; }
  bool mute() const { return mute_; }
  void set_mute(bool v) { mute_ = v; }
  float spatialBlend() const { return spatialBlend_; }
  void set_spatialBlend(float v);

  // True while the clip or a one-shot is sounding; false while paused.
  bool isPlaying() const;
  // Position in the clip, seconds.
  float time() const;
  // Moves the sounding clip (paused or not) to t, clamped to [0, its length]; without one,
  // nothing. Every call is recorded in seekLog(). A clip moved to its end stops with the
  // next frame, as one that played to its end does.
  void set_time(float t);
  // Position in the clip, in samples of the clip that is sounding.
  int timeSamples() const;

  // Restarts the clip from the beginning, cutting the sound it was playing; a paused
  // source that still has the clip it was paused on resumes instead, as the engine does.
  void Play();
  // Holds every sound where it is; time() keeps the position.
  void Pause();
  // Resumes a paused source; nothing otherwise.
  void UnPause();
  // Plays `clip` over whatever sounds, leaving clip() as it is; resumes a paused source.
  void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1.0f);
  // Stops every sound of this source.
  void Stop();
  // Plays the clip once at a point in the world, as the engine does: on a new object
  // named "One shot audio" there, fully 3D, destroyed when the clip has played (its
  // length in scaled time, the time scale counted as at least 0.01). Recorded like any
  // other sound. A null clip is logged and plays nothing.
  static void PlayClipAtPoint(const Ref<AudioClip>& clip, const Vector3& position, float volume = 1.0f);

  // Everything started in this world, in order.
  static const std::vector<AudioPlayRecord>& playLog();
  // Also clears seekLog().
  static void ClearPlayLog();
  // Every time write in this world, in order.
  static const std::vector<AudioSeekRecord>& seekLog();

  // Moves every sounding voice on, adding what it sounds meanwhile to `mix` when given;
  // the frame's audio service calls it.
  void Advance(double seconds, const AudioMixFrame* mix = nullptr);

  static void Declare(Declaration<AudioSource>& d);

 protected:
  void LifecycleAwake() override;
  void LifecycleEnable() override;
  void LifecycleDisable() override;
  void LifecycleDestroy() override;

 private:
  struct Voice {
    Ref<AudioClip> clip;
    double position = 0.0;
    size_t record = 0;
    float scale = 1.0f;  // a one-shot's volume scale
  };
  void Mix(const Voice& v, bool loops, const AudioMixFrame& mix) const;
  bool CanPlay() const;
  size_t Record(const Ref<AudioClip>& clip, float volume, bool oneShot);
  void End(const Voice& v, bool cut);
  void Track();

  Ref<AudioClip> clip_;
  bool playOnAwake_ = true;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool mute_ = false;
  float spatialBlend_ = 0.0f;

  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
  bool paused_ = false;
};

}  // namespace engine
