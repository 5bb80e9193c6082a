/*
 * Polls the device list every frame and switches three status objects only when the answer
 * changes, with shown as the memory of the last answer. Start sets that memory and, without a
 * microphone, gives the warning shared with MicrophoneInput. PeakLevel stands apart and measures
 * sampledClip on demand.
 */
#include "game/threats/microphone_check.h"

#include <algorithm>
#include <vector>

#include "engine/audio/microphone.h"
#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "game/threats/microphone_input.h"

namespace game {

using namespace engine;

void MicrophoneCheck::Start() {
  if (!Microphone::devices().empty()) {
    shown = true;
    ShowStatus();
  } else {
    // shown is a declared field and may arrive with another value, so both branches set it.
    shown = false;
    MicrophoneInput::WarnNoMicrophone();
  }
}

void MicrophoneCheck::Update() {
  const bool any = !Microphone::devices().empty();
  // Acting on changes alone keeps the switching and the log line from repeating every frame.
  if (any && !shown) {
    shown = true;
    ShowStatus();
  } else if (!any && shown) {
    shown = false;
    HideStatus();
  }
}

void MicrophoneCheck::ShowStatus() {
  statusObject1->SetActive(true);
  statusObject2->SetActive(true);
  statusObject3->SetActive(true);
  Debug::Log("Microphone status shown");
}

void MicrophoneCheck::HideStatus() {
  statusObject1->SetActive(false);
  statusObject2->SetActive(false);
  statusObject3->SetActive(false);
  Debug::Log("Microphone status hidden");
}

float MicrophoneCheck::PeakLevel() const {
  // At position 1000 with a window of 128 this is 871. Position 128 gives -1 and so a level of 0;
  // 129 is the first that can be measured.
  const int start = Microphone::GetPosition("") - windowLength - 1;
  if (start < 0 || !sampledClip) return 0.0f;
  if (windowLength <= 0) return 0.0f * sensitivity;
  std::vector<float> buffer(static_cast<size_t>(windowLength));
  sampledClip->GetData(buffer, start);
  float peak = 0.0f;
  // Squaring lets negative samples count like positive ones: -0.5 gives 0.25, or 25 at a
  // sensitivity of 100.
  for (float v : buffer) peak = std::max(peak, v * v);
  return peak * sensitivity;
}

void MicrophoneCheck::Declare(Declaration<MicrophoneCheck>& d) {
  d.Field("sensitivity", &MicrophoneCheck::sensitivity)
      .Field("sampledClip", &MicrophoneCheck::sampledClip)
      .Field("shown", &MicrophoneCheck::shown)
      .Field("windowLength", &MicrophoneCheck::windowLength)
      .Field("statusObject1", &MicrophoneCheck::statusObject1)
      .Field("statusObject2", &MicrophoneCheck::statusObject2)
      .Field("statusObject3", &MicrophoneCheck::statusObject3)
      .Method("ShowStatus", &MicrophoneCheck::ShowStatus)
      .Method("HideStatus", &MicrophoneCheck::HideStatus);
}

ENGINE_REGISTER(MicrophoneCheck)

}  // namespace game
