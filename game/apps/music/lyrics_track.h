#pragma once
// Timed lyrics of the music player: a lyrics file per song, read into stamped lines, and
// a display of the current line with the next one growing in beneath it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/text/tmp_text.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class MusicPlayerScreen;

struct LyricLine {
  int minute = 0;        // the stamp's single minute digit
  float seconds = 0.0f;  // within the minute
  std::string text;
};

// What a lyrics file reads as. Lines that cannot be read are skipped, not fatal.
struct LyricsReadResult {
  std::vector<LyricLine> lines;
  size_t skipped = 0;
  bool truncated = false;  // more than kMaxLines lines; the rest is not read
};

// "[mm:ss.xx]text", read by character position: the minute's units digit at 2, the
// seconds' digits at 4-5 and 7-8 (always invariant, whatever the culture). nullopt for a
// line shorter than nine characters or with anything but digits there.
std::optional<LyricLine> ParseLyricLine(std::string_view line);
// Decodes with byte-order-mark detection and reads every line.
LyricsReadResult ReadLyrics(std::span<const uint8_t> bytes);

class LyricLineFader : public engine::MonoBehaviour {
  ENGINE_OBJECT(LyricLineFader, engine::MonoBehaviour)

 public:
  engine::Ref<engine::TMP_Text> lineText;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::RectTransform> rect;
  float growAlphaLimit = 0.15f;
  float fadeSpeed = 5.0f;
  float sizeSpeed = 15.0f;
  float targetHeight = 0.0f;
  bool fadeInStarted = false;
  bool growStarted = false;

  void FadeIn();
  void ShowAsNext();
  void FadeOut();

  engine::IEnumerator FadeInRoutine();
  engine::IEnumerator GrowRoutine();
  engine::IEnumerator FadeOutRoutine();

  static void Declare(engine::Declaration<LyricLineFader>& d);

 private:
  void SizeToward(float height);
};

class LyricsTrack : public engine::MonoBehaviour {
  ENGINE_OBJECT(LyricsTrack, engine::MonoBehaviour)

 public:
  static constexpr const char* kDefaultFolder = "Lyrics";
  static constexpr const char* kDefaultExtension = ".lrc";
  static constexpr const char* kSeparator = "/";
  static constexpr const char* kScheduleRoutine = "WaitAndAdvance";
  static constexpr size_t kMaxFileBytes = 1u << 20;
  static constexpr size_t kMaxLines = 10000;

  engine::Ref<MusicPlayerScreen> player;
  engine::Ref<engine::GameObject> linePrefab;
  engine::Ref<engine::Transform> lineContainer;
  std::string folderName = kDefaultFolder;
  std::string extension = kDefaultExtension;
  std::string folderPath;
  engine::UnityEvent<> onLyricsFound;
  engine::UnityEvent<> onLyricsMissing;
  bool loaded = false;
  float delay = 0.0f;
  int currentLine = 0;
  engine::Ref<LyricLineFader> currentFader;
  engine::Ref<LyricLineFader> nextFader;
  std::vector<LyricLine> lines;

  void Start() override;
  void ComposeFolderPath();
  // A title that would leave the lyrics folder (a separator, "..", a control character)
  // has no lyrics.
  static bool TitleMakesPath(std::string_view title);

  void Load(const std::string& title);
  void SyncToPlayback();
  void StopSchedule();
  void ScheduleNext();
  engine::IEnumerator WaitAndAdvance(float seconds);

  static void Declare(engine::Declaration<LyricsTrack>& d);

 private:
  void Missing();
  void ShowLines();
  void ShowCurrent();
  void ShowNextLine();
  void ClearDisplay();
  engine::Ref<LyricLineFader> CreateLine(int index);
  // The file's bytes, or nullopt (reported) when it is missing, too large or unreadable.
  std::optional<std::vector<uint8_t>> ReadFile(const std::string& path);
};

}  // namespace game
