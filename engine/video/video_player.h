#pragma once
// The engine's VideoPlayer, headless: nothing is decoded. A clip source takes its frame
// count and rate from its VideoClip; an address source is only checked to exist, and its
// count and rate come from SetAddressFormat (or an input script line
// "<time> video <path> <frameCount> <frameRate>"), else kDefaultAddressFrameCount frames
// at kDefaultAddressFrameRate. Every play, pause, stop, seek, source and speed change is
// recorded in log(), which tests read and the runner prints.
//
// Playback: Play on a set source prepares it at the next frame (isPrepared turns true
// then), and from the frame after, time advances by the scaled frame time times
// playbackSpeed. At the end a looping player wraps round; another stops on its last
// frame (isPlaying false, time at the length, still prepared).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/video/video_clip.h"

namespace engine {

template <class C>
class Declaration;

enum class VideoSource { VideoClip = 0, Url = 1 };

enum class VideoLogKind { Play, Pause, Stop, Seek, Source, Clip, Url, Speed, Prepared, End };

struct VideoLogRecord {
  int frame = 0;
  std::string player;  // the player's object name
  VideoLogKind kind = VideoLogKind::Play;
  std::string text;    // the clip's name or the address
  double value = 0.0;  // the time, speed or source number
};

class VideoPlayer : public Behaviour {
  ENGINE_OBJECT(VideoPlayer, Behaviour)

 public:
  static constexpr std::uint64_t kDefaultAddressFrameCount = 300;
  static constexpr float kDefaultAddressFrameRate = 30.0f;

  ~VideoPlayer() override;

  VideoSource source() const { return source_; }
  void set_source(VideoSource s);
  Ref<VideoClip> clip() const { return clip_; }
  void set_clip(const Ref<VideoClip>& c);
  const std::string& url() const { return url_; }
  void set_url(const std::string& u);

  void Play();
  // Holds the current frame; Play resumes.
  void Pause();
  // Back to time 0 and unprepared.
  void Stop();

  bool isPlaying() const { return playing_; }
  bool isPrepared() const { return prepared_; }
  bool isLooping() const { return looping_; }
  void set_isLooping(bool v) { looping_ = v; }
  bool playOnAwake() const { return playOnAwake_; }
  void set_playOnAwake(bool v) { playOnAwake_ = v; }

  double time() const { return time_; }
  // Clamped to [0, the length] once prepared, to 0 or more before; NaN reads as 0.
  void set_time(double t);

  // True while the source is one that plays: a clip, or an address whose file exists.
  bool canSetPlaybackSpeed() const;
  float playbackSpeed() const { return speed_; }
  // Negative and NaN speeds read as 0.
  void set_playbackSpeed(float v);

  // 0 until prepared.
  std::uint64_t frameCount() const { return prepared_ ? frameCount_ : 0; }
  float frameRate() const { return prepared_ ? frameRate_ : 0.0f; }
  // Seconds; 0 without a positive rate.
  double length() const;

  void SetTargetAudioSource(std::uint16_t trackIndex, const Ref<AudioSource>& source);
  Ref<AudioSource> GetTargetAudioSource(std::uint16_t trackIndex) const;

  // The format an address plays with in this world.
  static void SetAddressFormat(const std::string& address, std::uint64_t frameCount, float frameRate);

  static const std::vector<VideoLogRecord>& log();
  static void ClearLog();
  // One line for a reader: "play HallwayTape", "seek 12.5"...
  static std::string Describe(const VideoLogRecord& r);

  // Whether the frame's video service still has to move it on.
  bool needsFrames() const { return playing_ || preparing_; }
  // Moves a playing player on, or finishes preparing one (paused or not); the frame's
  // video service calls it.
  void Advance(double seconds);

  static void Declare(Declaration<VideoPlayer>& d);

 protected:
  void LifecycleEnable() override;
  void LifecycleDisable() override;
  void LifecycleDestroy() override;

 private:
  void Note(VideoLogKind kind, std::string text = {}, double value = 0.0);
  // Reads the source's format; false when the source cannot play.
  bool Resolve();
  void Unprepare();
  std::string SourceName() const;

  VideoSource source_ = VideoSource::VideoClip;
  Ref<VideoClip> clip_;
  std::string url_;
  bool playOnAwake_ = false;
  bool looping_ = false;
  float speed_ = 1.0f;

  bool playing_ = false;
  bool prepared_ = false;
  bool preparing_ = false;
  double time_ = 0.0;
  std::uint64_t frameCount_ = 0;
  float frameRate_ = 0.0f;
  std::vector<Ref<AudioSource>> audioTargets_;
};

}  // namespace engine
