/*
 * Keeps the microphones of a world in one service: its devices, the running recordings and the
 * levels waiting for their time. The public calls reach that service through the current world and
 * edit these lists; samples move only in the input phase. There each frame first applies the
 * levels that are due, then pulls from each recording's device as many samples as the frame lasted
 * and writes them into the clip. Recordings and scheduled levels hold device names, not pointers,
 * and look the device up when they need it.
 */
#include "engine/audio/microphone.h"

#include <algorithm>
#include <cmath>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// The frame clock is a sum of deltas; a level due at 1.0 must not wait for 0.99999999.
constexpr double kTimeSlack = 1e-9;

// One running recording. Start ends a device's earlier recording before adding another, so a
// device has at most one.
struct Recording {
  std::string device;
  // Shared with the caller of Start, who can read it while it fills.
  Ref<AudioClip> clip;
  bool loop = true;
  // The next sample to write, kept below the clip's length by the modulo in Record.
  int position = 0;
  double owed = 0.0;  // fractional samples carried to the next frame
};

struct ScheduledLevel {
  double time = 0.0;
  std::string device;
  float level = 0.0f;
};

class MicrophoneService final : public EngineService {
 public:
  static MicrophoneService* Current() {
    World* w = World::CurrentOrNull();
    return w ? w->GetService<MicrophoneService>() : nullptr;
  }

  // Stops the devices still recording; the body runs before the members go, so Find still works
  // here.
  ~MicrophoneService() override {
    for (auto& r : recordings_)
      if (MicrophoneDevice* d = Find(r.device)) d->Stop();
  }

  // An empty name means the first device, and null means there is no match. Callers that store or
  // compare a name use the found device's name(), so an empty name and the real one reach the same
  // recording.
  MicrophoneDevice* Find(const std::string& name) {
    if (name.empty()) return devices_.empty() ? nullptr : devices_.front().get();
    for (auto& d : devices_)
      if (d->name() == name) return d.get();
    return nullptr;
  }

  Recording* FindRecording(const std::string& name) {
    MicrophoneDevice* d = Find(name);
    if (!d) return nullptr;
    for (auto& r : recordings_)
      if (r.device == d->name()) return &r;
    return nullptr;
  }

  // Does nothing for an unknown or idle device, so Stop is called only on one that was recording.
  void EndRecording(const std::string& name) {
    MicrophoneDevice* d = Find(name);
    if (!d) return;
    auto it = std::find_if(recordings_.begin(), recordings_.end(),
                           [&](const Recording& r) { return r.device == d->name(); });
    if (it == recordings_.end()) return;
    recordings_.erase(it);
    d->Stop();
  }

  void OnInput() override {
    // Most frames have no microphone at all: no clock or buffer work for them.
    if (!scheduled_.empty() || !recordings_.empty()) Record();
  }

  // Out of line, so the idle check above is not charged this part's setup.
  [[gnu::noinline]] void Record() {
    const double now = Time::unscaledTimeAsDouble() + kTimeSlack;
    // The list is sorted by time, so the first entry not yet due ends the loop. Levels go first so
    // that this frame's samples are read with them; of several due for one device, the latest
    // wins.
    while (!scheduled_.empty() && scheduled_.front().time <= now) {
      // Copied, because the erase would leave a reference dangling.
      ScheduledLevel s = scheduled_.front();
      scheduled_.erase(scheduled_.begin());
      if (MicrophoneDevice* d = Find(s.device))
        d->set_level(s.level);
      else
        Debug::LogWarning("Microphone: no device '" + s.device + "' to set the level of");
    }
    const double dt = Time::unscaledDeltaTime();
    std::vector<float> buffer;
    for (auto it = recordings_.begin(); it != recordings_.end();) {
      Recording& r = *it;
      MicrophoneDevice* d = Find(r.device);
      if (!r.clip || !d) {
        it = recordings_.erase(it);
        continue;
      }
      // Whole samples are read and the fraction is carried, so rounding does not slow the
      // recording. At 44100 Hz a frame of 0.016 s wants 705.6: 705 are read and 0.6 kept, and the
      // next such frame wants 706.2 and reads 706.
      const double want = dt * r.clip->frequency() + r.owed;
      auto n = static_cast<long long>(std::floor(want));
      r.owed = want - static_cast<double>(n);
      const int length = r.clip->samples();
      bool ended = false;
      // Cuts the last read to what still fits: at position 900 of 1000, a frame of 735 samples
      // reads 100 and ends. Filling the clip exactly ends it in the same frame.
      if (!r.loop && r.position + n >= length) {
        n = length - r.position;
        ended = true;
      }
      // A long frame cannot write more than one clip's worth that anyone could read.
      const long long skipped = std::max(0LL, n - length);
      buffer.resize(static_cast<size_t>(n - skipped));
      // The skipped samples are still read, so the device advances by the full frame. With a
      // looping clip of 1000 samples at position 0 and n = 2500, 1500 are dropped and the last
      // 1000 are written from 500, which is also the new position.
      if (skipped > 0) {
        std::vector<float> drop(static_cast<size_t>(skipped));
        d->Read(drop);
      }
      d->Read(buffer);
      const int start = static_cast<int>((r.position + skipped) % length);
      r.clip->SetData(buffer, start);
      r.position = static_cast<int>((r.position + n) % length);
      if (ended) {
        d->Stop();
        it = recordings_.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::vector<std::unique_ptr<MicrophoneDevice>> devices_;
  std::vector<Recording> recordings_;
  std::vector<ScheduledLevel> scheduled_;
};

[[maybe_unused]] const bool kRegistered = [] {
  World::AddServiceFactory([](World&) { return std::make_unique<MicrophoneService>(); });
  return true;
}();

// For calls that must store something in a world; the others treat a missing world as one without
// microphones.
MicrophoneService& Service() {
  MicrophoneService* s = MicrophoneService::Current();
  if (!s) throw InvalidOperationException("Microphone: no world");
  return *s;
}

}  // namespace

std::vector<std::string> Microphone::devices() {
  std::vector<std::string> out;
  if (MicrophoneService* s = MicrophoneService::Current())
    for (auto& d : s->devices_) out.push_back(d->name());
  return out;
}

Ref<AudioClip> Microphone::Start(const std::string& deviceName, bool loop, int lengthSec, int frequency) {
  MicrophoneService* s = MicrophoneService::Current();
  MicrophoneDevice* d = s ? s->Find(deviceName) : nullptr;
  if (!d) {
    Debug::LogError("Starting microphone failed: unknown microphone device '" + deviceName + "'");
    return {};
  }
  // The product is taken in 64 bits and capped at 2^30, so the int multiplication below cannot
  // overflow. Both factors being positive also keeps the clip's length from being 0, by which
  // Record divides.
  if (lengthSec <= 0 || frequency <= 0 || static_cast<long long>(lengthSec) * frequency > (1LL << 30)) {
    Debug::LogError("Starting microphone failed: length " + std::to_string(lengthSec) + " s at " +
                    std::to_string(frequency) + " Hz");
    return {};
  }
  // Comes after the checks, so bad arguments leave a running recording alone; if Begin then fails,
  // the earlier recording has already ended.
  s->EndRecording(d->name());
  if (!d->Begin(frequency)) {
    Debug::LogError("Starting microphone failed: device '" + d->name() + "' cannot record");
    return {};
  }
  Recording r;
  r.device = d->name();
  r.loop = loop;
  r.clip = AudioClip::Create("Microphone", lengthSec * frequency, 1, frequency);
  s->recordings_.push_back(r);
  return r.clip;
}

void Microphone::End(const std::string& deviceName) {
  if (MicrophoneService* s = MicrophoneService::Current()) s->EndRecording(deviceName);
}

bool Microphone::IsRecording(const std::string& deviceName) {
  MicrophoneService* s = MicrophoneService::Current();
  return s && s->FindRecording(deviceName);
}

int Microphone::GetPosition(const std::string& deviceName) {
  MicrophoneService* s = MicrophoneService::Current();
  Recording* r = s ? s->FindRecording(deviceName) : nullptr;
  return r ? r->position : 0;
}

// A replacement takes the old device's place in the list, so the first device stays the first. The
// old recording must end before the assignment, while Stop can still reach the old device, which
// the assignment destroys.
MicrophoneDevice& Microphone::AddDevice(std::unique_ptr<MicrophoneDevice> device) {
  if (!device) throw ArgumentNullException("device");
  MicrophoneService& s = Service();
  MicrophoneDevice& added = *device;
  for (auto& d : s.devices_)
    if (d->name() == device->name()) {
      s.EndRecording(d->name());
      d = std::move(device);
      return added;
    }
  s.devices_.push_back(std::move(device));
  return added;
}

void Microphone::RemoveDevice(const std::string& deviceName) {
  MicrophoneService* s = MicrophoneService::Current();
  // An empty name is ignored here, as EndRecording would take it for the first device.
  if (!s || deviceName.empty()) return;
  s->EndRecording(deviceName);
  std::erase_if(s->devices_, [&](const auto& d) { return d->name() == deviceName; });
}

MicrophoneDevice* Microphone::FindDevice(const std::string& deviceName) {
  MicrophoneService* s = MicrophoneService::Current();
  return s ? s->Find(deviceName) : nullptr;
}

void Microphone::ScheduleLevel(double time, const std::string& deviceName, float level) {
  MicrophoneService& s = Service();
  ScheduledLevel l{time, deviceName, level};
  // Inserts after entries of equal time, so levels for the same moment apply in the order they
  // were scheduled. The device need not exist yet; its name is looked up when the level is due.
  auto at = std::upper_bound(s.scheduled_.begin(), s.scheduled_.end(), time,
                             [](double t, const ScheduledLevel& e) { return t < e.time; });
  s.scheduled_.insert(at, l);
}

}  // namespace engine
