/*
 * Runs each web request on its own thread and hands the outcome to the main thread in one step.
 * SendWebRequest starts the thread and adds the request to a per-world service; Run fetches the
 * body, lets the download handler prepare it and raises finished. In OnInput the service paces and
 * polls its requests, and Poll joins the thread and has Settle turn the transfer's fields into a
 * result. Transfer is the state both threads share: finished signals one way, abort the other.
 */
#include "engine/web/unity_web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <atomic>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/exceptions.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/texture.h"

namespace engine {

// The limits and sentAt are set before the thread starts. The plain fields need no lock, because
// the main thread reads them only after finished.
struct UnityWebRequest::Transfer {
  std::thread thread;
  std::atomic<bool> finished{false};
  std::atomic<bool> abort{false};
  std::chrono::steady_clock::time_point sentAt = std::chrono::steady_clock::now();
  size_t maxBody = UnityWebRequest::kMaxBodyBytes;
  long timeoutMs = UnityWebRequest::kTotalTimeoutMs;
  // Written by the request's thread only, read once `finished` holds.
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string statusLine;
  char curlError[CURL_ERROR_SIZE] = {};
  bool overflow = false;
  bool prepared = false;
  std::string prepareError;
  std::vector<uint8_t> body;
};

namespace {

// Watches the requests in flight and settles the finished ones at the frame's start.
class WebService : public EngineService {
 public:
  void OnInput() override {
    // Every request is paced before any is polled, so one that finishes during another's wait
    // still settles in this frame.
    for (const std::weak_ptr<UnityWebRequest>& w : pending_)
      if (std::shared_ptr<UnityWebRequest> r = w.lock()) r->PaceToRealTime();
    // The predicate does the settling as well as the test. The list holds weak pointers, so it
    // does not keep a request alive that its owner has dropped.
    std::erase_if(pending_, [](const std::weak_ptr<UnityWebRequest>& w) {
      std::shared_ptr<UnityWebRequest> r = w.lock();
      return !r || r->Poll();
    });
  }
  void Add(std::weak_ptr<UnityWebRequest> request) { pending_.push_back(std::move(request)); }

 private:
  std::vector<std::weak_ptr<UnityWebRequest>> pending_;
};

[[maybe_unused]] const bool kRegistered =
    (World::AddServiceFactory([](World&) { return std::make_unique<WebService>(); }), true);

// Has to run before a request thread calls curl_easy_init, which would otherwise initialise the
// library itself, possibly on several threads at once.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<UnityWebRequest::Transfer*>(user);
  const size_t n = size * count;
  // The body never exceeds maxBody, so the subtraction cannot wrap. With a cap of 65536 and 60000
  // bytes held, 5536 more still fit and 6000 do not.
  if (n > t->maxBody - t->body.size()) {
    t->overflow = true;
    return 0;  // stops the transfer
  }
  t->body.insert(t->body.end(), data, data + n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<UnityWebRequest::Transfer*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  // After redirects there are several status lines; each replaces the one before, so the last
  // response's line remains. The data is not null-terminated, hence the view with a length.
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    t->statusLine.assign(line);
  }
  return n;
}

// A non-zero return makes libcurl end the transfer. Relaxed order is enough, as the flag guards no
// other data.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<UnityWebRequest::Transfer*>(user)->abort.load(std::memory_order_relaxed) ? 1 : 0;
}

// The raw pointers stay valid because Poll and the destructor join this thread before the transfer
// or the handler is released.
void Run(UnityWebRequest::Transfer* t, std::string url, DownloadHandler* handler,
         bool (*prepare)(DownloadHandler*, std::vector<uint8_t>&&, std::string&), bool local) {
  if (local) {
    t->prepared = prepare(handler, {}, t->prepareError);
    t->finished.store(true, std::memory_order_release);
    return;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    t->code = CURLE_FAILED_INIT;
  } else {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, UnityWebRequest::kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, UnityWebRequest::kConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, t->timeoutMs);
    // Refuses a body whose announced size is over the cap before downloading it; OnBody catches
    // one that announced no size.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBody));
    // Keeps libcurl from using signals for timeouts, which do not work with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, t->curlError);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, t);
    // Progress calls are off by default, and without them OnProgress would never see an abort.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, t);
    t->code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &t->status);
    curl_easy_cleanup(curl);
  }
  // The body of an error response is not passed on, so after a 404 the handler's data() stays
  // empty.
  if (t->code == CURLE_OK && t->status < 400) t->prepared = prepare(handler, std::move(t->body), t->prepareError);
  // Has to be the last write: the release pairs with the acquire in Poll and makes everything
  // written above visible there.
  t->finished.store(true, std::memory_order_release);
}

// Libcurl would refuse other schemes too, but only once a transfer has begun.
bool IsWebAddress(const std::string& url) {
  auto startsWith = [&url](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

// Uses the largest unit that divides evenly: 65536 gives "64 KiB" and 1000 gives "1000 bytes".
std::string SizeText(size_t bytes) {
  if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
  if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

bool UnityWebRequestAsyncOperation::isDone() const { return request_->isDone(); }

UnityWebRequestAsyncOperation::operator WaitUntil() const {
  // The lambda copies the request pointer instead of capturing this, since the operation may be a
  // temporary that is gone while the wait goes on.
  const UnityWebRequest* request = request_;
  return WaitUntil([request] { return request->isDone(); });
}

std::shared_ptr<UnityWebRequest> UnityWebRequest::Get(const std::string& url) {
  auto request = std::make_shared<UnityWebRequest>(url, std::make_unique<DownloadHandlerBuffer>());
  request->set_maxBodyBytes(kMaxTextBodyBytes);
  return request;
}

UnityWebRequest::UnityWebRequest(std::string url, std::unique_ptr<DownloadHandler> handler)
    : url_(std::move(url)), handler_(std::move(handler)) {}

UnityWebRequest::~UnityWebRequest() {
  if (transfer_ && transfer_->thread.joinable()) {
    // Raised before the join, so the wait lasts until libcurl next calls OnProgress and not until
    // the transfer's own end.
    transfer_->abort.store(true);
    transfer_->thread.join();
  }
}

UnityWebRequestAsyncOperation UnityWebRequest::SendWebRequest() {
  if (!sent_) {
    World* world = World::CurrentOrNull();
    if (!world) throw InvalidOperationException("A web request needs a running world.");
    // Set after the world check, so a call that threw can be repeated.
    sent_ = true;
    // A local-file handler checks its own path; only transfers are held to web addresses.
    if (!handler_->ReadsLocalFile() && !IsWebAddress(url_)) {
      FailAtOnce("Only http and https addresses are fetched");
      return UnityWebRequestAsyncOperation(this);
    }
    InitCurlOnce();
    transfer_ = std::make_shared<Transfer>();
    sentAtGameTime_ = Time::unscaledTimeAsDouble();
    transfer_->maxBody = maxBodyBytes_;
    // A timeout of 5 becomes 5000 ms; 0 leaves the transfer's default.
    if (timeout_ > 0) transfer_->timeoutMs = static_cast<long>(timeout_) * 1000;
    // Written inside UnityWebRequest, a friend of DownloadHandler, this lambda may reach data_ and
    // Prepare, which the free function Run may not.
    auto prepare = [](DownloadHandler* h, std::vector<uint8_t>&& body, std::string& error) {
      h->data_ = std::move(body);
      return h->Prepare(error);
    };
    try {
      transfer_->thread = std::thread(Run, transfer_.get(), url_, handler_.get(), +prepare, handler_->ReadsLocalFile());
    } catch (const std::system_error& e) {
      // A thread that could not start is reported as a finished transfer, so the failure arrives
      // through Poll like any other.
      transfer_->code = CURLE_FAILED_INIT;
      std::snprintf(transfer_->curlError, CURL_ERROR_SIZE, "%s", e.what());
      transfer_->finished.store(true);
    }
    // The request must be owned by a shared_ptr. Otherwise the weak pointer is empty and the
    // service drops the request without settling it.
    if (auto* service = world->GetService<WebService>()) service->Add(weak_from_this());
  }
  return UnityWebRequestAsyncOperation(this);
}

void UnityWebRequest::FailAtOnce(const std::string& error) {
  result_ = Result::ConnectionError;
  error_ = error;
}

void UnityWebRequest::Abort() {
  // Only raises the flag; the result changes when Poll settles the transfer. Before sending it
  // does nothing.
  if (transfer_) transfer_->abort.store(true);
}

void UnityWebRequest::PaceToRealTime() const {
  if (!transfer_) return;
  const std::chrono::duration<double> gameElapsed(Time::unscaledTimeAsDouble() - sentAtGameTime_);
  // If 2.0 s of game time but only 0.5 s of real time have passed since sending, the loop waits up
  // to 1.5 s, or less if the transfer finishes.
  const auto until = transfer_->sentAt + std::chrono::duration_cast<std::chrono::steady_clock::duration>(gameElapsed);
  while (!transfer_->finished.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool UnityWebRequest::Poll() {
  if (!transfer_) return true;
  if (!transfer_->finished.load(std::memory_order_acquire)) return false;
  if (transfer_->thread.joinable()) transfer_->thread.join();
  Settle();
  transfer_.reset();
  return true;
}

void UnityWebRequest::Settle() {
  const Transfer& t = *transfer_;
  responseCode_ = t.status;
  // Abort and overflow are tested first because they also make libcurl return an error code, which
  // would hide the real cause. An abort raised after the transfer finished but before this point
  // still counts.
  if (t.abort.load()) {
    result_ = Result::ConnectionError;
    error_ = "Request aborted";
  } else if (t.overflow || t.code == CURLE_FILESIZE_EXCEEDED) {
    result_ = Result::DataProcessingError;
    error_ = "The response body is larger than " + SizeText(t.maxBody);
  } else if (t.code != CURLE_OK) {
    result_ = Result::ConnectionError;
    error_ = t.curlError[0] != '\0' ? t.curlError : curl_easy_strerror(t.code);
  } else if (t.status >= 400) {
    result_ = Result::ProtocolError;
    error_ = t.statusLine.empty() ? "HTTP/1.1 " + std::to_string(t.status) : t.statusLine;
  } else if (!t.prepared) {
    // A local-file handler's failure lands here too: with no transfer run, the code stays CURLE_OK
    // and the status 0.
    result_ = Result::DataProcessingError;
    error_ = t.prepareError;
  } else {
    result_ = Result::Success;
    error_.clear();
    handler_->Finish();
  }
}

bool DownloadHandlerTexture::Prepare(std::string& error) {
  // Runs on the request's thread, so it only fills image_; creating the texture is left to Finish
  // on the main thread.
  if (!ImageConversion::Decode(data_.data(), data_.size(), image_, error)) {
    error = "The picture could not be decoded: " + error;
    return false;
  }
  return true;
}

void DownloadHandlerTexture::Finish() {
  texture_ = Texture2D::New(image_.width, image_.height, TextureFormat::RGBA32, false);
  ImageConversion::Fill(*texture_, image_, !readable_);
  // The decoded picture is not needed once the texture is filled.
  image_ = DecodedImage{};
}

Ref<Texture2D> DownloadHandlerTexture::GetContent(const UnityWebRequest& request) {
  auto* handler = dynamic_cast<DownloadHandlerTexture*>(request.downloadHandler());
  // A missing handler is caught here as well, since dynamic_cast of a null pointer gives null.
  if (!handler) throw InvalidOperationException("The request has no texture download handler.");
  return handler->texture();
}

std::shared_ptr<UnityWebRequest> UnityWebRequestTexture::GetTexture(const std::string& uri, bool nonReadable) {
  // The flag is inverted here and again in Finish, so nonReadable reaches ImageConversion::Fill
  // with its original value.
  return std::make_shared<UnityWebRequest>(uri, std::make_unique<DownloadHandlerTexture>(!nonReadable));
}

const char* WebRequestResultName(UnityWebRequest::Result result) {
  switch (result) {
    case UnityWebRequest::Result::InProgress: return "InProgress";
    case UnityWebRequest::Result::Success: return "Success";
    case UnityWebRequest::Result::ConnectionError: return "ConnectionError";
    case UnityWebRequest::Result::ProtocolError: return "ProtocolError";
    case UnityWebRequest::Result::DataProcessingError: return "DataProcessingError";
  }
  return "Unknown";
}

}  // namespace engine
