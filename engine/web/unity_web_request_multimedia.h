#pragma once
// Audio clips requested from a local file, like the runtime's multimedia requests:
//
//   auto request = UnityWebRequestMultimedia::GetAudioClip(path, AudioType::MPEG);
//   co_yield request->SendWebRequest();
//   Ref<AudioClip> clip = DownloadHandlerAudioClip::GetContent(*request);  // null on failure
//
// The file is decoded whole through the engine's one libsndfile reader on the request's
// thread, so a long song never stalls a frame; the request is done at a later frame's start.
// A missing, undecodable or too long file, or an address that is not a local file, is a
// failed request (DataProcessingError) with the reason in error() and a null clip.
#include <memory>
#include <string>

#include "engine/audio/sound_file.h"
#include "engine/core/object.h"
#include "engine/web/unity_web_request.h"

namespace engine {

class AudioClip;

// The runtime's audio type numbers. The decoder tells formats from their bytes, so the type
// is kept only as the caller's word for what it expects.
enum class AudioType {
  UNKNOWN = 0,
  ACC = 1,
  AIFF = 2,
  IT = 10,
  MOD = 12,
  MPEG = 13,
  OGGVORBIS = 14,
  S3M = 17,
  WAV = 20,
  XM = 21,
  XMA = 22,
  VAG = 23,
  AUDIOQUEUE = 24,
};

class DownloadHandlerAudioClip : public DownloadHandler {
 public:
  // Longer files are refused rather than held whole in memory.
  static constexpr double kMaxSeconds = 15.0 * 60.0;

  DownloadHandlerAudioClip(std::string path, AudioType type, std::string clipName);
  AudioType audioType() const { return type_; }
  // Null until a request has succeeded.
  Ref<AudioClip> audioClip() const { return clip_; }
  static Ref<AudioClip> GetContent(const UnityWebRequest& request);

 protected:
  bool Prepare(std::string& error) override;
  void Finish() override;
  bool ReadsLocalFile() const override { return true; }

 private:
  std::string path_;
  AudioType type_;
  std::string clipName_;
  SoundFileData sound_;
  Ref<AudioClip> clip_;
};

class UnityWebRequestMultimedia {
 public:
  // `uri` is a plain local path or a file:// address (percent escapes decoded).
  static std::shared_ptr<UnityWebRequest> GetAudioClip(const std::string& uri, AudioType audioType);
  // The local path a uri names; empty for anything that is not a local file.
  static std::string LocalPath(const std::string& uri);
};

}  // namespace engine
