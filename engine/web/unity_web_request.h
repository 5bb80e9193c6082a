#pragma once
// The engine's web requests over libcurl. A sent request runs on a thread of its own;
// the frame loop looks at it once per frame, at the start of the frame, so a routine
// waiting on SendWebRequest sees the whole outcome at once and never a half-done one.
//
//   auto request = UnityWebRequestTexture::GetTexture(address);
//   co_yield request->SendWebRequest();
//   if (request->result() == UnityWebRequest::Result::Success) ... DownloadHandlerTexture::GetContent(*request)
//
// A transfer takes real time while a headless run's frames may race ahead of it: at a
// frame's start the frame loop waits while a request in flight has seen more game time
// (unscaled) than real time, so its outcome lands about when a real-time run would see
// it. A frame loop that keeps pace with real time never waits.
//
// Only http and https are fetched, TLS peers and host names are verified, connecting and
// the whole transfer have time limits and the body is capped; a body over the cap or one
// the download handler cannot use is a failed request (DataProcessingError).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/render/image_conversion.h"

namespace engine {

class Texture2D;
class UnityWebRequest;

// Receives the body. Prepare runs on the request's thread once the body is complete and
// may touch nothing but the handler; Finish runs on the main thread afterwards.
class DownloadHandler {
 public:
  virtual ~DownloadHandler() = default;
  const std::vector<uint8_t>& data() const { return data_; }
  std::string text() const { return std::string(data_.begin(), data_.end()); }

 protected:
  friend class UnityWebRequest;
  // False with `error` set when the body is of no use.
  virtual bool Prepare(std::string& /*error*/) { return true; }
  virtual void Finish() {}
  // A handler that reads a local file itself: no transfer runs, Prepare does the work.
  virtual bool ReadsLocalFile() const { return false; }
  std::vector<uint8_t> data_;
};

class DownloadHandlerBuffer : public DownloadHandler {};

// Decodes the body (PNG or JPEG, within ImageConversion's caps) into a texture.
class DownloadHandlerTexture : public DownloadHandler {
 public:
  explicit DownloadHandlerTexture(bool readable = true) : readable_(readable) {}
  // Null until a request has succeeded.
  Ref<Texture2D> texture() const { return texture_; }
  static Ref<Texture2D> GetContent(const UnityWebRequest& request);

 protected:
  bool Prepare(std::string& error) override;
  void Finish() override;

 private:
  bool readable_;
  DecodedImage image_;
  Ref<Texture2D> texture_;
};

// What a routine yields to wait for the request, which the routine keeps alive meanwhile.
// It owns nothing: GCC 12 may destroy a temporary in a co_yield twice, which is harmless
// only for what has no owning members.
class UnityWebRequestAsyncOperation {
 public:
  explicit UnityWebRequestAsyncOperation(const UnityWebRequest* request) : request_(request) {}
  bool isDone() const;
  // Lets `co_yield request->SendWebRequest();` wait until the request is done.
  operator WaitUntil() const;  // NOLINT(google-explicit-constructor)

 private:
  const UnityWebRequest* request_;
};

class UnityWebRequest : public std::enable_shared_from_this<UnityWebRequest> {
 public:
  enum class Result { InProgress = 0, Success = 1, ConnectionError = 2, ProtocolError = 3, DataProcessingError = 4 };

  static constexpr size_t kMaxBodyBytes = 16u * 1024 * 1024;
  // The cap of a text fetched with Get: a short answer, never a file.
  static constexpr size_t kMaxTextBodyBytes = 64u * 1024;
  static constexpr long kConnectTimeoutMs = 10000;
  static constexpr long kTotalTimeoutMs = 30000;
  static constexpr long kMaxRedirects = 10;

  // A GET request with a buffer download handler, capped at kMaxTextBodyBytes.
  static std::shared_ptr<UnityWebRequest> Get(const std::string& url);
  UnityWebRequest(std::string url, std::unique_ptr<DownloadHandler> handler);
  // Aborts a transfer still running and waits for its thread.
  ~UnityWebRequest();
  UnityWebRequest(const UnityWebRequest&) = delete;
  UnityWebRequest& operator=(const UnityWebRequest&) = delete;

  // Starts the transfer (once; a second call only returns the operation). Needs a world.
  UnityWebRequestAsyncOperation SendWebRequest();
  // Stops a running transfer; it ends as a connection error at the next frame.
  void Abort();

  const std::string& url() const { return url_; }
  // Bodies larger than this fail; set before sending.
  size_t maxBodyBytes() const { return maxBodyBytes_; }
  void set_maxBodyBytes(size_t bytes) { maxBodyBytes_ = bytes; }
  // Seconds the whole transfer may take, 0 for kTotalTimeoutMs; set before sending.
  int timeout() const { return timeout_; }
  void set_timeout(int seconds) { timeout_ = seconds < 0 ? 0 : seconds; }
  bool isDone() const { return result_ != Result::InProgress; }
  Result result() const { return result_; }
  // Empty on success.
  const std::string& error() const { return error_; }
  // The HTTP status of the last response, 0 when none came.
  long responseCode() const { return responseCode_; }
  DownloadHandler* downloadHandler() const { return handler_.get(); }

  // For the frame loop: takes the outcome of a finished transfer; false while it runs.
  bool Poll();
  // For the frame loop: waits, while the transfer runs, until real time since sending
  // has caught up with unscaled game time since sending.
  void PaceToRealTime() const;
  // The state the request's thread writes; internal.
  struct Transfer;

 private:
  void Settle();
  // Ends the request at once as a connection error, without a transfer.
  void FailAtOnce(const std::string& error);

  std::string url_;
  std::unique_ptr<DownloadHandler> handler_;
  std::shared_ptr<Transfer> transfer_;
  double sentAtGameTime_ = 0.0;
  size_t maxBodyBytes_ = kMaxBodyBytes;
  int timeout_ = 0;
  bool sent_ = false;
  Result result_ = Result::InProgress;
  std::string error_;
  long responseCode_ = 0;
};

class UnityWebRequestTexture {
 public:
  static std::shared_ptr<UnityWebRequest> GetTexture(const std::string& uri, bool nonReadable = false);
};

const char* WebRequestResultName(UnityWebRequest::Result result);

}  // namespace engine
