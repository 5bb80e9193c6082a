/*
 * Captures mono float samples from a PortAudio input device and hands them to the frame loop
 * through a queue. Open finds the device by name, Begin starts a stream, and PortAudio then calls
 * Callback on its own thread to append samples, which Read takes from the front. The mutex guards
 * the queue between the two threads. Stop ends the stream before it clears the queue, and both
 * Begin and the destructor go through it.
 */
#include "engine/audio/mic_devices/port_audio_microphone.h"

#include <portaudio.h>

#include <cstdlib>

namespace engine {

namespace {

// Started once, on first use; stopped at exit.
bool StartPortAudio(std::string* error) {
  // The result is kept, failure included: a failed start is not tried again, and later calls
  // report the same error. Only a successful start registers the termination at exit.
  static PaError started = [] {
    PaError e = Pa_Initialize();
    if (e == paNoError) std::atexit([] { Pa_Terminate(); });
    return e;
  }();
  if (started != paNoError && error) *error = std::string("PortAudio: ") + Pa_GetErrorText(started);
  return started == paNoError;
}

}  // namespace

std::vector<std::string> PortAudioMicrophone::InputDeviceNames(std::string* error) {
  std::vector<std::string> names;
  if (!StartPortAudio(error)) return names;
  // A negative count is PortAudio's error code; the loop then does not run and the list stays
  // empty.
  const int count = Pa_GetDeviceCount();
  for (int i = 0; i < count; ++i)
    if (const PaDeviceInfo* info = Pa_GetDeviceInfo(i); info && info->maxInputChannels > 0) names.push_back(info->name);
  return names;
}

std::unique_ptr<PortAudioMicrophone> PortAudioMicrophone::Open(const std::string& name, std::string* error) {
  if (!StartPortAudio(error)) return nullptr;
  const int count = Pa_GetDeviceCount();
  for (int i = 0; i < count; ++i) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
    // Devices that only play are passed over, and if two inputs share a name the first one is
    // opened.
    if (info && info->maxInputChannels > 0 && name == info->name)
      return std::unique_ptr<PortAudioMicrophone>(new PortAudioMicrophone(name, i));
  }
  if (error) *error = "no input device named '" + name + "'";
  return nullptr;
}

PortAudioMicrophone::PortAudioMicrophone(std::string name, int deviceIndex)
    : MicrophoneDevice(std::move(name)), deviceIndex_(deviceIndex) {
  set_level(1.0f);
}

// The stream holds a raw pointer to this object, so it must end before the members are destroyed.
PortAudioMicrophone::~PortAudioMicrophone() { Stop(); }

int PortAudioMicrophone::Callback(const void* input, void*, unsigned long frames, const void*, unsigned long,
                                  void* self) {
  auto* mic = static_cast<PortAudioMicrophone*>(self);
  const auto* in = static_cast<const float*>(input);
  std::lock_guard lock(mic->mutex_);
  // PortAudio may pass a null input; zeros are queued for it so that the timing of the recording
  // is kept.
  for (unsigned long i = 0; i < frames; ++i) mic->captured_.push_back(in ? in[i] : 0.0f);
  // The frame loop may stall; keep only the newest second.
  while (mic->captured_.size() > mic->maxQueued_) mic->captured_.pop_front();
  return paContinue;
}

bool PortAudioMicrophone::Begin(int frequency) {
  Stop();
  if (!MicrophoneDevice::Begin(frequency)) return false;
  // One second of mono samples at this rate. It is set while no stream runs, so the callback
  // cannot read it halfway through a change.
  maxQueued_ = static_cast<size_t>(frequency);
  PaStreamParameters params{};
  params.device = deviceIndex_;
  params.channelCount = 1;
  params.sampleFormat = paFloat32;
  const PaDeviceInfo* info = Pa_GetDeviceInfo(deviceIndex_);
  params.suggestedLatency = info ? info->defaultLowInputLatency : 0.05;
  PaStream* stream = nullptr;
  auto callback = [](const void* in, void* out, unsigned long n, const PaStreamCallbackTimeInfo* t,
                     PaStreamCallbackFlags f, void* self) { return Callback(in, out, n, t, f, self); };
  if (Pa_OpenStream(&stream, &params, nullptr, frequency, paFramesPerBufferUnspecified, paNoFlag, callback, this) !=
      paNoError)
    return false;
  // A stream that opened but did not start must still be closed. stream_ is set only after both
  // steps succeed, so Stop deals with started streams alone.
  if (Pa_StartStream(stream) != paNoError) {
    Pa_CloseStream(stream);
    return false;
  }
  stream_ = stream;
  return true;
}

void PortAudioMicrophone::Stop() {
  if (!stream_) return;
  // Stopped before the lock is taken: Pa_StopStream waits for the callback to finish, and a
  // callback waiting for a mutex held here would block both.
  Pa_StopStream(static_cast<PaStream*>(stream_));
  Pa_CloseStream(static_cast<PaStream*>(stream_));
  stream_ = nullptr;
  std::lock_guard lock(mutex_);
  captured_.clear();
}

void PortAudioMicrophone::Read(std::span<float> out) {
  std::lock_guard lock(mutex_);
  for (float& v : out) {
    if (captured_.empty()) {
      v = 0.0f;
      continue;
    }
    // The level is applied on reading, so a change also affects samples already queued.
    v = captured_.front() * level();
    captured_.pop_front();
  }
}

}  // namespace engine
