/*
 * Turns a uri into a web request whose handler decodes a local sound file and builds an audio clip
 * from it. GetAudioClip resolves the uri to a path and hands it to the handler; Prepare decodes
 * into sound_, and Finish uses that up, so it must follow a successful Prepare. A uri that is not
 * local travels as an empty path and becomes an error only in Prepare.
 */
#include "engine/web/unity_web_request_multimedia.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/core/exceptions.h"

namespace engine {

namespace {

// Gives -1 for a non-hex character, which LocalPath uses to leave a malformed escape as it stands.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

DownloadHandlerAudioClip::DownloadHandlerAudioClip(std::string path, AudioType type, std::string clipName)
    : path_(std::move(path)), type_(type), clipName_(std::move(clipName)) {}

bool DownloadHandlerAudioClip::Prepare(std::string& error) {
  if (path_.empty()) {
    error = "Audio clips are read from local files only";
    return false;
  }
  std::string why;
  std::optional<SoundFileData> sound = ReadSoundFile(path_, kMaxSeconds, &why);
  if (!sound || sound->frames() == 0) {
    error = "The audio could not be decoded: " + (sound ? path_ + ": no samples" : why);
    return false;
  }
  sound_ = std::move(*sound);
  return true;
}

void DownloadHandlerAudioClip::Finish() {
  clip_ = AudioClip::Create(clipName_, static_cast<int>(sound_.frames()), sound_.channels, sound_.frequency);
  clip_->SetData(sound_.interleaved, 0);
  // Drops the decoded samples, which the handler no longer needs once the clip is filled.
  sound_ = SoundFileData{};
}

Ref<AudioClip> DownloadHandlerAudioClip::GetContent(const UnityWebRequest& request) {
  auto* handler = dynamic_cast<DownloadHandlerAudioClip*>(request.downloadHandler());
  // A handler of another type throws, so a null result is left to mean that no clip was made.
  if (!handler) throw InvalidOperationException("The request has no audio clip download handler.");
  return handler->audioClip();
}

std::string UnityWebRequestMultimedia::LocalPath(const std::string& uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.size() >= kScheme.size() && std::equal(kScheme.begin(), kScheme.end(), uri.begin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
      })) {
    std::string path;
    for (size_t i = kScheme.size(); i < uri.size(); ++i) {
      // Two characters must follow the '%': "%20" gives 2 * 16 + 0 = 32, a space, while "%4" at
      // the end or "%zz" is copied literally.
      const int hi = uri[i] == '%' && i + 2 < uri.size() ? HexValue(uri[i + 1]) : -1;
      const int lo = hi >= 0 ? HexValue(uri[i + 2]) : -1;
      if (lo >= 0) {
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
      } else {
        path += uri[i];
      }
    }
    // A NUL would cut the path short where the file is opened.
    return path.find('\0') == std::string::npos ? path : std::string();
  }
  // Other schemes are refused; a plain path is returned unchanged, so a '%' in it is not decoded.
  if (uri.find("://") != std::string::npos) return {};
  return uri;
}

std::shared_ptr<UnityWebRequest> UnityWebRequestMultimedia::GetAudioClip(const std::string& uri, AudioType audioType) {
  const std::string path = LocalPath(uri);
  std::string name = path.empty() ? std::string() : std::filesystem::path(path).stem().string();
  return std::make_shared<UnityWebRequest>(
      uri, std::make_unique<DownloadHandlerAudioClip>(path, audioType, std::move(name)));
}

}  // namespace engine
