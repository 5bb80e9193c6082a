#pragma once
// Downloads a short text from a web address, waits a moment and fires one event when it
// equals the expected text and another when it does not. A failed download never
// compares: it counts as a mismatch, logged once with the request's error. The body is
// untrusted: capped by the request and shown only as plain text.
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/text/tmp_text.h"

namespace engine {
template <class C>
class Declaration;
class UnityWebRequest;
}  // namespace engine

namespace game {

class RemoteTextFetcher : public engine::MonoBehaviour {
  ENGINE_OBJECT(RemoteTextFetcher, engine::MonoBehaviour)

 public:
  static constexpr const char* kDefaultExpectedText = "ok";
  static constexpr const char* kDefaultAddress = "https://127.0.0.1/check.txt";
  static constexpr const char* kDownloadRoutine = "Download";
  static constexpr const char* kCompareRoutine = "Compare";
  static constexpr int kTimeoutSeconds = 10;

  bool fetchAtStart = true;
  std::string expectedText = kDefaultExpectedText;
  float compareDelay = 1.75f;
  std::string address = kDefaultAddress;
  engine::UnityEvent<> onFetchStarted;
  engine::UnityEvent<> onMatch;
  engine::UnityEvent<> onMismatch;
  std::string fetchedText;
  bool busy = false;
  // Not scene data: the whole transfer's time limit.
  int timeoutSeconds = kTimeoutSeconds;

  void Start() override;
  void Fetch();
  void ShowText(const engine::Ref<engine::TMP_Text>& label);

  static void Declare(engine::Declaration<RemoteTextFetcher>& d);

 private:
  engine::IEnumerator Download();
  engine::IEnumerator Compare();

  std::shared_ptr<engine::UnityWebRequest> request_;
  bool failed_ = false;
};

}  // namespace game
