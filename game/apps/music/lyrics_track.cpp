/*
 * Reads a song's lyrics file into stamped lines and shows them in time with the player. Load reads
 * and parses the file, resets the display state and hands over to SyncToPlayback, which picks the
 * line for the player's elapsed time and starts a timed coroutine. That coroutine fades the
 * current line out, moves the index on and calls ScheduleNext, which starts it again for the next
 * gap. The schedule runs under one name, so StopSchedule can end it wherever it stands. Each line
 * on screen is an object with a LyricLineFader that animates its opacity and height and destroys
 * it after the fade out.
 */
#include "game/apps/music/lyrics_track.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/data/instantiate.h"
#include "engine/io/file.h"
#include "engine/io/text_reader.h"
#include "engine/math/mathf.h"
#include "game/apps/messenger/chat_history_file.h"
#include "game/apps/music/music_player_screen.h"

namespace game {

using engine::Ref;

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// "[01:23.45]Hello" gives minute 1, hundredths 2345, so 23.45 seconds, and the text "Hello". The
// tens digit of the minute and the separators at 3 and 6 are not checked.
std::optional<LyricLine> ParseLyricLine(std::string_view line) {
  // The highest position read below is 8.
  if (line.size() < 9) return std::nullopt;
  if (!Digit(line[2]) || !Digit(line[4]) || !Digit(line[5]) || !Digit(line[7]) || !Digit(line[8]))
    return std::nullopt;
  LyricLine out;
  out.minute = line[2] - '0';
  // Digits only, so the value is exact to the hundredth and needs no culture.
  const int hundredths = ((line[4] - '0') * 10 + (line[5] - '0')) * 100 + (line[7] - '0') * 10 + (line[8] - '0');
  out.seconds = static_cast<float>(hundredths) / 100.0f;
  // A line with no closing bracket keeps its whole length as text, stamp included.
  const size_t close = line.find(']', 1);
  out.text = std::string(close == std::string_view::npos ? line : line.substr(close + 1));
  return out;
}

LyricsReadResult ReadLyrics(std::span<const uint8_t> bytes) {
  LyricsReadResult result;
  engine::TextReader reader(bytes);
  size_t count = 0;
  while (std::optional<std::string> line = reader.ReadLine()) {
    // Skipped lines count too. A file of exactly 10000 lines is complete; the 10001st sets the
    // flag.
    if (++count > LyricsTrack::kMaxLines) {
      result.truncated = true;
      break;
    }
    if (std::optional<LyricLine> parsed = ParseLyricLine(*line))
      result.lines.push_back(std::move(*parsed));
    else
      ++result.skipped;
  }
  return result;
}

// ---- LyricLineFader ---------------------------------------------------------------------

void LyricLineFader::Declare(engine::Declaration<LyricLineFader>& d) {
  d.Field("lineText", &LyricLineFader::lineText)
      .Field("canvasGroup", &LyricLineFader::canvasGroup)
      .Field("rect", &LyricLineFader::rect)
      .Field("growAlphaLimit", &LyricLineFader::growAlphaLimit)
      .Field("fadeSpeed", &LyricLineFader::fadeSpeed)
      .Field("sizeSpeed", &LyricLineFader::sizeSpeed)
      .Field("targetHeight", &LyricLineFader::targetHeight)
      .Field("fadeInStarted", &LyricLineFader::fadeInStarted)
      .Field("growStarted", &LyricLineFader::growStarted)
      .Routine("FadeInRoutine", &LyricLineFader::FadeInRoutine)
      .Routine("GrowRoutine", &LyricLineFader::GrowRoutine)
      .Routine("FadeOutRoutine", &LyricLineFader::FadeOutRoutine);
}

ENGINE_REGISTER(LyricLineFader)

void LyricLineFader::FadeIn() {
  // An inactive object returns before the flag is set, so a later call can still start the fade.
  if (fadeInStarted || !gameObject()->activeInHierarchy()) return;
  fadeInStarted = true;
  StartCoroutine("FadeInRoutine");
}

void LyricLineFader::ShowAsNext() {
  if (!gameObject()->activeInHierarchy()) return;
  // The full height has to be read before the rect is collapsed to zero, since GrowRoutine grows
  // back to it.
  targetHeight = rect->sizeDelta().y;
  rect->set_sizeDelta(engine::Vector2(rect->sizeDelta().x, 0.0f));
  canvasGroup->set_alpha(0.0f);
  if (growStarted) return;
  growStarted = true;
  StartCoroutine("GrowRoutine");
}

void LyricLineFader::FadeOut() {
  if (!gameObject()->activeInHierarchy()) return;
  // With auto sizing on, the text would be refitted to the shrinking rect and get smaller as it
  // fades.
  lineText->set_enableAutoSizing(false);
  // Both routines raise the opacity at the same speed as the fade out lowers it. Left running,
  // they could keep it from reaching zero, and the line would not be destroyed.
  StopCoroutine("GrowRoutine");
  StopCoroutine("FadeInRoutine");
  StartCoroutine("FadeOutRoutine");
}

void LyricLineFader::SizeToward(float height) {
  const float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * sizeSpeed);
  const engine::Vector2 size = rect->sizeDelta();
  rect->set_sizeDelta(engine::Vector2(size.x, engine::Mathf::Lerp(size.y, height, t)));
}

engine::IEnumerator LyricLineFader::FadeInRoutine() {
  while (canvasGroup->alpha() < 1.0f) {
    canvasGroup->set_alpha(canvasGroup->alpha() + engine::Time::deltaTime() * fadeSpeed);
    co_yield nullptr;
  }
}

engine::IEnumerator LyricLineFader::GrowRoutine() {
  // SizeToward covers a share of the remaining gap per frame and so may never land on the target
  // exactly; the margin of 0.1 lets the loop end.
  while (rect->sizeDelta().y < targetHeight - 0.1f) {
    // The coming line stays dim at about growAlphaLimit until FadeIn takes it to full opacity.
    if (canvasGroup->alpha() < growAlphaLimit)
      canvasGroup->set_alpha(canvasGroup->alpha() + engine::Time::deltaTime() * fadeSpeed);
    SizeToward(targetHeight);
    co_yield nullptr;
  }
}

engine::IEnumerator LyricLineFader::FadeOutRoutine() {
  while (true) {
    // At the default speed of 5 a fully opaque line is gone after about 0.2 s.
    if (canvasGroup->alpha() <= 0.0f) {
      engine::Object::Destroy(gameObject());
      co_return;
    }
    canvasGroup->set_alpha(canvasGroup->alpha() - engine::Time::deltaTime() * fadeSpeed);
    SizeToward(0.0f);
    co_yield nullptr;
  }
}

// ---- LyricsTrack ------------------------------------------------------------------------

void LyricsTrack::Declare(engine::Declaration<LyricsTrack>& d) {
  d.Field("player", &LyricsTrack::player)
      .Field("linePrefab", &LyricsTrack::linePrefab)
      .Field("lineContainer", &LyricsTrack::lineContainer)
      .Field("folderName", &LyricsTrack::folderName)
      .Field("extension", &LyricsTrack::extension)
      .Field("folderPath", &LyricsTrack::folderPath)
      .Field("onLyricsFound", &LyricsTrack::onLyricsFound)
      .Field("onLyricsMissing", &LyricsTrack::onLyricsMissing)
      .Field("loaded", &LyricsTrack::loaded)
      .Field("delay", &LyricsTrack::delay)
      .Field("currentLine", &LyricsTrack::currentLine)
      .Field("currentFader", &LyricsTrack::currentFader)
      .Field("nextFader", &LyricsTrack::nextFader)
      .Method("SyncToPlayback", &LyricsTrack::SyncToPlayback)
      .Method("StopSchedule", &LyricsTrack::StopSchedule)
      .Routine(kScheduleRoutine, &LyricsTrack::WaitAndAdvance);
}

ENGINE_REGISTER(LyricsTrack)

void LyricsTrack::Start() { ComposeFolderPath(); }

void LyricsTrack::ComposeFolderPath() { folderPath = ChatHistoryFile::LogRoot() + folderName + kSeparator; }

bool LyricsTrack::TitleMakesPath(std::string_view title) {
  if (title.find("..") != std::string_view::npos) return false;
  // Read as unsigned, so the bytes of non-ASCII UTF-8 letters lie above 0x7F and pass; as signed
  // values they would fall below 0x20 and be refused.
  for (unsigned char c : title)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

void LyricsTrack::Missing() {
  // With this flag off, the player's next Play tries Load again instead of syncing.
  loaded = false;
  onLyricsMissing.Invoke();
}

std::optional<std::vector<uint8_t>> LyricsTrack::ReadFile(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  // Checked before the read, so an oversized file is not brought into memory. Exactly 1 MiB is
  // still accepted.
  if (size > kMaxFileBytes) {
    engine::Debug::LogWarning("Lyrics file is larger than 1 MiB, not read: " + path, this);
    return std::nullopt;
  }
  try {
    return engine::File::ReadAllBytes(path);
  } catch (const engine::Exception&) {
    engine::Debug::LogWarning("Lyrics file could not be read: " + path, this);
    return std::nullopt;
  }
}

void LyricsTrack::Load(const std::string& title) {
  // Composed again here so that a Load that comes before Start has its folder.
  ComposeFolderPath();
  if (!TitleMakesPath(title)) return Missing();
  const std::string path = folderPath + title + extension;
  if (!engine::File::Exists(path)) return Missing();
  // Read whole before anything changes, so a bad file leaves the last song's state intact.
  std::optional<std::vector<uint8_t>> bytes = ReadFile(path);
  if (!bytes) return Missing();
  LyricsReadResult read = ReadLyrics(*bytes);
  if (read.skipped > 0)
    engine::Debug::LogWarning(std::to_string(read.skipped) + " unreadable lyric lines skipped in " + path, this);
  if (read.truncated) engine::Debug::LogWarning("Lyrics past 10000 lines not read in " + path, this);

  currentLine = 0;
  // Cleared so that ShowLines does not take up the previous song's next line as the current one.
  currentFader = nullptr;
  nextFader = nullptr;
  loaded = true;
  lines = std::move(read.lines);
  ClearDisplay();
  onLyricsFound.Invoke();
  ScheduleNext();
  SyncToPlayback();
}

void LyricsTrack::ClearDisplay() {
  for (int i = lineContainer->childCount() - 1; i >= 0; --i)
    engine::Object::Destroy(lineContainer->GetChild(i)->gameObject());
}

void LyricsTrack::StopSchedule() { StopCoroutine(kScheduleRoutine); }

void LyricsTrack::ScheduleNext() {
  const int count = static_cast<int>(lines.size());
  // The last line has no following stamp, so the chain of waits ends there.
  if (!loaded || currentLine >= count - 1) return;
  ShowLines();
  // Seconds count within the minute, so a smaller next value means the minute has turned: from
  // 58.0 to 3.5 the wait is 60 - 58 + 3.5 = 5.5 s.
  const float now = lines[static_cast<size_t>(currentLine)].seconds;
  const float next = lines[static_cast<size_t>(currentLine) + 1].seconds;
  // Minutes are not read: equal seconds a minute apart are 60 s apart.
  delay = next > now ? next - now : 60.0f - now + next;
  StartCoroutine(kScheduleRoutine, std::any(delay));
}

void LyricsTrack::SyncToPlayback() {
  StopSchedule();
  ClearDisplay();
  const float at = player->elapsedSecondsExact;
  if (at < 0.0f) return;
  const int count = static_cast<int>(lines.size());
  int found = -1;
  for (int i = 0; i < count; ++i)
    if (lines[static_cast<size_t>(i)].minute == player->elapsedMinutes && lines[static_cast<size_t>(i)].seconds >= at) {
      found = i;
      break;
    }
  if (found < 0) return;
  currentLine = std::max(found - 1, 0);
  ShowCurrent();
  // A one-line file has no next stamp to wait for: the line stays.
  if (currentLine + 1 >= count) return;
  delay = lines[static_cast<size_t>(currentLine) + 1].seconds - at;
  StartCoroutine(kScheduleRoutine, std::any(delay));
}

Ref<LyricLineFader> LyricsTrack::CreateLine(int index) {
  Ref<engine::GameObject> go = engine::Instantiate(linePrefab, engine::Vector3::zero(), engine::Quaternion::identity());
  go->transform()->SetParent(lineContainer, false);
  go->SetActive(true);  // the template may be kept inactive in the scene
  Ref<LyricLineFader> fader = go->GetComponent<LyricLineFader>();
  fader->lineText->set_text(engine::At(lines, index).text);
  return fader;
}

void LyricsTrack::ShowLines() {
  // After an advance the coming line is already on screen, so it is promoted and brightened
  // instead of being built anew.
  if (nextFader) {
    currentFader = nextFader;
    currentFader->FadeIn();
  } else if (!currentFader) {
    currentFader = CreateLine(currentLine);
    currentFader->FadeIn();
  }
  ShowNextLine();
}

void LyricsTrack::ShowCurrent() {
  // Always built anew: SyncToPlayback has just cleared the display, so neither fader can be
  // reused.
  currentFader = CreateLine(currentLine);
  currentFader->FadeIn();
  ShowNextLine();
}

void LyricsTrack::ShowNextLine() {
  nextFader = nullptr;
  // The file's last line is never shown.
  if (currentLine + 1 < static_cast<int>(lines.size()) - 1) {
    nextFader = CreateLine(currentLine + 1);
    nextFader->ShowAsNext();
  }
}

engine::IEnumerator LyricsTrack::WaitAndAdvance(float seconds) {
  co_yield engine::WaitForSeconds(seconds);
  // Has to come before ScheduleNext, which points currentFader at the next line.
  if (currentFader) currentFader->FadeOut();
  ++currentLine;
  ScheduleNext();
}

}  // namespace game
