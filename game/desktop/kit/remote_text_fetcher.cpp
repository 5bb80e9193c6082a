/*
 * Runs a fetch as two chained coroutines: the first downloads and stores the text, the second
 * waits and fires the match or mismatch event. The busy flag spans the whole chain, so a fetch
 * asked for meanwhile is dropped. The failure flag carries the download's outcome from the first
 * routine to the second.
 */
#include "game/desktop/kit/remote_text_fetcher.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/web/unity_web_request.h"

using namespace engine;

namespace game {

void RemoteTextFetcher::Declare(Declaration<RemoteTextFetcher>& d) {
  d.Field("fetchAtStart", &RemoteTextFetcher::fetchAtStart)
      .Field("expectedText", &RemoteTextFetcher::expectedText)
      .Field("compareDelay", &RemoteTextFetcher::compareDelay)
      .Field("address", &RemoteTextFetcher::address)
      .Field("onFetchStarted", &RemoteTextFetcher::onFetchStarted)
      .Field("onMatch", &RemoteTextFetcher::onMatch)
      .Field("onMismatch", &RemoteTextFetcher::onMismatch)
      .Field("fetchedText", &RemoteTextFetcher::fetchedText)
      .Field("busy", &RemoteTextFetcher::busy)
      .Method("Fetch", &RemoteTextFetcher::Fetch)
      .Method("ShowText", &RemoteTextFetcher::ShowText)
      .Routine(kDownloadRoutine, &RemoteTextFetcher::Download)
      .Routine(kCompareRoutine, &RemoteTextFetcher::Compare);
}

ENGINE_REGISTER(RemoteTextFetcher)

void RemoteTextFetcher::Start() {
  // busy is a declared field, so a stored true would otherwise make Fetch return at once.
  busy = false;
  if (fetchAtStart && gameObject()->activeInHierarchy()) Fetch();
}

void RemoteTextFetcher::Fetch() {
  if (busy) return;
  // Set before the event fires, so a listener that calls Fetch again is turned away.
  busy = true;
  onFetchStarted.Invoke();
  StartCoroutine(kDownloadRoutine);
}

void RemoteTextFetcher::ShowText(const Ref<TMP_Text>& label) {
  if (!label) return;
  label->set_richText(false);  // the body is untrusted: no markup from it
  label->set_text(fetchedText);
}

IEnumerator RemoteTextFetcher::Download() {
  request_ = UnityWebRequest::Get(address);
  request_->set_timeout(timeoutSeconds);
  co_yield request_->SendWebRequest();
  failed_ = request_->result() != UnityWebRequest::Result::Success;
  if (failed_) {
    fetchedText.clear();
    Debug::LogWarning("The remote text check could not fetch its text: " + request_->error(), this);
  } else {
    fetchedText = request_->downloadHandler()->text();
  }
  // Released only after the error or the body has been read from it.
  request_.reset();
  StartCoroutine(kCompareRoutine);
}

IEnumerator RemoteTextFetcher::Compare() {
  co_yield WaitForSeconds(compareDelay);
  // The comparison is exact, so a body of "ok" plus a line break does not match "ok".
  if (!failed_ && fetchedText == expectedText) onMatch.Invoke();
  else onMismatch.Invoke();
  // Cleared after the events, so a Fetch called directly from their listeners is ignored.
  busy = false;
}

}  // namespace game
