/*
 * Turns the library's records into clickable list entries and steers one video player from them.
 * BuildList sorts and prunes the records first and then makes one entry per record, so a position
 * in entries_ is also a position in the library, and a click is resolved through that match.
 * Playback goes through PlayClipAt or PlayAddressAt, which expect the player's source kind to be
 * set beforehand. Update copies the prepared player's times into plain fields and, in full screen,
 * starts or cancels the routine that hides the controls. That routine and hidePending_ have to
 * change together, which is what StopHideRoutine is for.
 */
#include "game/apps/video/video_player_app.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/core/exceptions.h"
#include "engine/data/declare.h"
#include "engine/data/instantiate.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/apps/common/culture_compare.h"
#include "game/apps/music/music_player_screen.h"
#include "game/desktop/shell/page_navigator.h"

namespace game {

using engine::GameObject;
using engine::Ref;

// Carries the entry itself and not its index, as a later sort or removal may move records;
// OnEntryClicked looks the position up at the time of the click.
void VideoEntryClick::operator()() const {
  if (app) app->OnEntryClicked(entry);
}

// The two routines are registered under the same constants that StartCoroutine and StopCoroutine
// are given, so the names can't drift apart. entries_ and hidePending_ stay out because they are
// run-time state.
void VideoPlayerApp::Declare(engine::Declaration<VideoPlayerApp>& d) {
  d.Field("library", &VideoPlayerApp::library)
      .Field("listContent", &VideoPlayerApp::listContent)
      .Field("entryPrefab", &VideoPlayerApp::entryPrefab)
      .Field("windowObject", &VideoPlayerApp::windowObject)
      .Field("controlsAnimator", &VideoPlayerApp::controlsAnimator)
      .Field("overlayAnimator", &VideoPlayerApp::overlayAnimator)
      .Field("player", &VideoPlayerApp::player)
      .Field("stateSource", &VideoPlayerApp::stateSource)
      .Field("sortByTitle", &VideoPlayerApp::sortByTitle)
      .Field("controlsHideDelay", &VideoPlayerApp::controlsHideDelay)
      .Field("seekStep", &VideoPlayerApp::seekStep)
      .Field("playerPageName", &VideoPlayerApp::playerPageName)
      .Field("hasImported", &VideoPlayerApp::hasImported)
      .Field("currentIndex", &VideoPlayerApp::currentIndex)
      .Field("currentSeconds", &VideoPlayerApp::currentSeconds)
      .Field("currentMinutes", &VideoPlayerApp::currentMinutes)
      .Field("totalSeconds", &VideoPlayerApp::totalSeconds)
      .Field("totalMinutes", &VideoPlayerApp::totalMinutes)
      .Field("overlayShown", &VideoPlayerApp::overlayShown)
      .Field("pageNavigator", &VideoPlayerApp::pageNavigator)
      .Field("fullScreen", &VideoPlayerApp::fullScreen)
      .Field("controlsHidden", &VideoPlayerApp::controlsHidden)
      .Field("addressIndex", &VideoPlayerApp::addressIndex)
      .Field("lastMousePosition", &VideoPlayerApp::lastMousePosition)
      .Method("Rebuild", &VideoPlayerApp::Rebuild)
      .Method("Play", &VideoPlayerApp::Play)
      .Method("Pause", &VideoPlayerApp::Pause)
      .Method("SeekForward", &VideoPlayerApp::SeekForward)
      .Method("SeekBack", &VideoPlayerApp::SeekBack)
      .Method("SpeedUp", &VideoPlayerApp::SpeedUp)
      .Method("SlowDown", &VideoPlayerApp::SlowDown)
      .Method("EnterFullScreen", &VideoPlayerApp::EnterFullScreen)
      .Method("ExitFullScreen", &VideoPlayerApp::ExitFullScreen)
      .Method("ClearFullScreen", &VideoPlayerApp::ClearFullScreen)
      .Method("ShowCursor", &VideoPlayerApp::ShowCursor)
      .Method("ShowOverlay", &VideoPlayerApp::ShowOverlay)
      .Method("HideOverlay", &VideoPlayerApp::HideOverlay)
      .Method("PlayAddressAt", &VideoPlayerApp::PlayAddressAt)
      .Routine(kHideControlsRoutine, &VideoPlayerApp::HideControlsAfterDelay)
      .Routine(kDeactivateOverlayRoutine, &VideoPlayerApp::DeactivateOverlayAfterDelay);
}

ENGINE_REGISTER(VideoPlayerApp)

int VideoPlayerApp::CompareByTitle(const VideoRecord& a, const VideoRecord& b) { return CultureCompare(a.title, b.title); }

// The index counts in the library's current order, so one taken before a BuildList may mean
// another record afterwards.
VideoRecord& VideoPlayerApp::RecordAt(int index) const { return *engine::At(library->videos, index); }

void VideoPlayerApp::Start() {
  // With hasImported set, the build is left to a later call of Rebuild.
  if (hasImported) return;
  Rebuild();
}

void VideoPlayerApp::Rebuild() {
  BuildList();
  if (overlayAnimator) overlayAnimator->gameObject()->SetActive(false);
}

void VideoPlayerApp::BuildList() {
  // These references are looked up again on each build and replace what the fields held before, so
  // the player and the audio source have to sit on this object and the navigator on windowObject.
  player = GetComponent<engine::VideoPlayer>();
  stateSource = GetComponent<VideoPlayerApp>();
  player->SetTargetAudioSource(0, GetComponent<engine::AudioSource>());
  pageNavigator = windowObject->GetComponent<PageNavigator>();

  VideoRecordList& videos = library->videos;
  // Sorting the library itself, before the entries are made, keeps entry and record positions
  // equal. The stable sort leaves videos with equal titles in their earlier order.
  if (sortByTitle)
    std::stable_sort(videos.begin(), videos.end(), [](const auto& a, const auto& b) { return CompareByTitle(*a, *b) < 0; });

  // Counting down keeps the remaining indices valid whether a child leaves the list at once or
  // later.
  for (int i = listContent->childCount() - 1; i >= 0; --i) engine::Object::Destroy(listContent->GetChild(i)->gameObject());
  entries_.clear();

  Ref<VideoPlayerApp> self(this);
  // The loop has no step of its own: after an erase the next record has moved into position i, so
  // i advances only past a record that was kept. With records A, B, C and B dropped at i = 1, C is
  // looked at next, again at i = 1.
  for (size_t i = 0; i < videos.size();) {
    const VideoRecord& v = *videos[i];
    // Removed imports and clips handed over by PlayVideo leave the library here, before they can
    // get an entry.
    if ((v.imported && v.removed) || v.transient) {
      videos.erase(videos.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Ref<GameObject> entry = engine::Instantiate(entryPrefab, engine::Vector3::zero(), engine::Quaternion::identity());
    engine::AttachKeepingLayout(*entry->transform(), *listContent);
    entry->SetActive(true);  // the template may be kept inactive in the scene
    entry->set_name(v.title);
    Ref<engine::Transform> t = entry->transform();
    t->Find(kThumbnailChild)->GetComponent<engine::Image>()->set_sprite(v.thumbnail);
    t->Find(kTitleChild)->GetComponent<engine::Text>()->set_text(v.title);
    t->Find(kDescriptionChild)->GetComponent<engine::Text>()->set_text(v.description);
    // A record without a clip counts as 0 seconds; a length of 95.7 is cut to 95.
    const int seconds = v.clip ? static_cast<int>(v.clip->length()) : 0;
    t->Find(kDurationChild)->GetComponent<engine::Text>()->set_text(
        v.fromAddress ? std::string(kAddressDurationText) : MusicPlayerScreen::TimeText(seconds));
    entry->GetComponent<engine::Button>()->onClick().AddListener(std::function<void()>(VideoEntryClick{entry, self}));
    // Pushed in the same pass that keeps the record, which is what makes the two positions agree.
    entries_.push_back(entry);
    ++i;
  }
  // Shows the current source's first frame; a player without one has nothing to show.
  if (player->clip() || !player->url().empty()) {
    player->Play();
    player->Pause();
  }
}

// Shared by all entries. The source kind is switched before the clip or address is set, because
// the two play methods don't touch it.
void VideoPlayerApp::OnEntryClicked(const Ref<GameObject>& entry) {
  const auto it = std::find(entries_.begin(), entries_.end(), entry);
  if (it == entries_.end()) return;  // an entry a rebuild replaced
  const int i = static_cast<int>(it - entries_.begin());
  if (RecordAt(i).fromAddress) {
    player->set_source(engine::VideoSource::Url);
    // PlayAddressAt takes no argument and reads its record from this field, so it has to be set
    // first.
    addressIndex = i;
    PlayAddressAt();
  } else {
    player->set_source(engine::VideoSource::VideoClip);
    PlayClipAt(i);
  }
  HideOverlay();
  pageNavigator->ShowPage(playerPageName);
}

// Plays a clip that has no list entry. Appending the record leaves the earlier positions, and so
// their match with entries_, unchanged; the next BuildList takes it out again.
void VideoPlayerApp::PlayVideo(const Ref<engine::VideoClip>& clip, const std::string& title) {
  auto record = std::make_shared<VideoRecord>();
  record->title = title;
  record->clip = clip;
  record->transient = true;
  library->videos.push_back(std::move(record));
  player->set_source(engine::VideoSource::VideoClip);
  // The record just added, not an earlier one that shares its title.
  currentIndex = static_cast<int>(library->videos.size()) - 1;
  PlayClipAt(currentIndex);
}

// Stops the old video before the clip is exchanged and rewinds, so playback starts at the
// beginning even when the same clip is chosen twice.
void VideoPlayerApp::PlayClipAt(int index) {
  player->Stop();
  currentIndex = index;
  player->set_clip(RecordAt(index).clip);
  player->set_time(0.0);
  player->Play();
}

void VideoPlayerApp::PlayAddressAt() {
  player->Stop();
  currentIndex = addressIndex;
  player->set_url(RecordAt(addressIndex).address);
  player->set_time(0.0);
  player->Play();
}

void VideoPlayerApp::Play() { player->Play(); }

// A pending hide is cancelled too, so the controls don't vanish on a countdown begun before the
// pause.
void VideoPlayerApp::Pause() {
  player->Pause();
  StopHideRoutine();
}

// Stopping the routine without clearing the flag would keep Update from starting another one.
void VideoPlayerApp::StopHideRoutine() {
  StopCoroutine(kHideControlsRoutine);
  hidePending_ = false;
}

// A flag left set would block a new hide routine after enabling until the pointer moved.
void VideoPlayerApp::OnDisable() { hidePending_ = false; }

void VideoPlayerApp::SeekForward() { player->set_time(player->time() + seekStep); }
void VideoPlayerApp::SeekBack() { player->set_time(player->time() - seekStep); }

void VideoPlayerApp::SpeedUp() {
  // One step is 1.0, so normal speed goes to 2.0 and 9.5 ends at 10.0.
  if (player->canSetPlaybackSpeed()) player->set_playbackSpeed(std::clamp(player->playbackSpeed() + 1.0f, 0.0f, kMaxSpeed));
}

void VideoPlayerApp::SlowDown() {
  // From 1.0 one step reaches 0, and 0.5 is held at 0 instead of turning negative.
  if (player->canSetPlaybackSpeed()) player->set_playbackSpeed(std::clamp(player->playbackSpeed() - 1.0f, 0.0f, kMaxSpeed));
}

void VideoPlayerApp::EnterFullScreen() { fullScreen = true; }

void VideoPlayerApp::ExitFullScreen() {
  // Stopped first, or a countdown still running would hide the cursor again after full screen has
  // ended.
  StopHideRoutine();
  fullScreen = false;
  controlsAnimator->CrossFadeInFixedTime(kHiddenState, kFadeSeconds);
  engine::Cursor::set_visible(true);
}

// Unlike ExitFullScreen, this leaves the controls' animation alone.
void VideoPlayerApp::ClearFullScreen() {
  fullScreen = false;
  engine::Cursor::set_visible(true);
}

void VideoPlayerApp::ShowCursor() { engine::Cursor::set_visible(true); }

void VideoPlayerApp::ShowOverlay() {
  if (!overlayAnimator || !player->isPlaying()) return;
  // A deactivation still waiting from an earlier HideOverlay would switch off the panel that is
  // about to show.
  StopCoroutine(kDeactivateOverlayRoutine);
  overlayShown = true;
  // The object has to be active before its animator can play.
  overlayAnimator->gameObject()->SetActive(true);
  overlayAnimator->Play(kShownState);
}

void VideoPlayerApp::HideOverlay() {
  if (!overlayAnimator || !overlayAnimator->gameObject()->activeInHierarchy()) return;
  overlayAnimator->Play(kHiddenState);
  overlayShown = false;
  // The object stays active for kOverlayDelay, so the hidden state has half a second to play out.
  StartCoroutine(kDeactivateOverlayRoutine);
}

std::uint32_t VideoPlayerApp::DurationSeconds() const {
  const float rate = player->frameRate();
  // Written as a negated comparison so that a NaN rate gives 0 as well. For a valid rate the
  // fraction is cut: 1000 frames at 24 per second are 41.67 and give 41.
  if (!(rate > 0.0f)) return 0;
  const float seconds = static_cast<float>(player->frameCount()) / rate;
  // Past the range of the result, truncation is undefined: the longest it can say.
  if (!(seconds < 4294967296.0f)) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(seconds);
}

double VideoPlayerApp::CurrentTime() const { return player->time(); }

double VideoPlayerApp::Progress() const {
  const std::uint32_t d = DurationSeconds();
  // The zero check avoids a division by zero; 30 seconds into a video of 120 gives 0.25.
  return d == 0 ? 0.0 : player->time() / d;
}

bool VideoPlayerApp::IsPlaying() const { return player->isPlaying(); }
bool VideoPlayerApp::IsLooping() const { return player->isLooping(); }
bool VideoPlayerApp::IsPrepared() const { return player->isPrepared(); }

void VideoPlayerApp::Update() {
  // Until the player is prepared, the time fields keep their last values.
  if (stateSource && stateSource->player && stateSource->player->isPrepared()) {
    // Widened because the largest duration doesn't fit an int, while its minutes do. 125 seconds
    // become 2 minutes and 5 seconds.
    const auto d = static_cast<std::int64_t>(stateSource->DurationSeconds());
    totalMinutes = static_cast<int>(d / 60);
    totalSeconds = static_cast<int>(d - 60 * (d / 60));
    const auto t = static_cast<std::int64_t>(stateSource->player->time());
    currentMinutes = static_cast<int>(t / 60);
    currentSeconds = static_cast<int>(t - 60 * (t / 60));
  }
  if (!fullScreen) return;
  const engine::Vector3 m = engine::Input::mousePosition();
  // Compares squared lengths, so the limit of 1e-10 means a movement of less than 0.00001.
  const bool still = (m - lastMousePosition).sqrMagnitude() < 1e-10f;
  const bool shown = controlsAnimator->GetCurrentAnimatorStateInfo(0).IsName(kShownState);
  if (still && shown) {
    // One pending routine hides as soon as a new one each frame would, and they all
    // stop together.
    if (!hidePending_) StartCoroutine(kHideControlsRoutine);
    hidePending_ = true;
  } else if (!still && !shown && controlsHidden) {
    // The pointer moved after the routine had hidden the controls: cursor and controls come back
    // together, and controlsHidden is cleared so the fade isn't restarted on the next frame.
    StopHideRoutine();
    engine::Cursor::set_visible(true);
    controlsAnimator->CrossFadeInFixedTime(kShownState, kFadeSeconds);
    controlsHidden = false;
  } else if (!still) {
    // Movement while the controls are showing cancels the countdown, so the delay begins again
    // once the pointer rests.
    StopHideRoutine();
  }
  lastMousePosition = m;
}

engine::IEnumerator VideoPlayerApp::HideControlsAfterDelay() {
  co_yield engine::WaitForSeconds(controlsHideDelay);
  engine::Cursor::set_visible(false);
  controlsAnimator->CrossFadeInFixedTime(kHiddenState, kFadeSeconds);
  controlsHidden = true;
  // Clears hidePending_ at the end, so the next rest of the pointer can start a new countdown.
  StopHideRoutine();
}

engine::IEnumerator VideoPlayerApp::DeactivateOverlayAfterDelay() {
  co_yield engine::WaitForSeconds(kOverlayDelay);
  overlayAnimator->gameObject()->SetActive(false);
}

}  // namespace game
