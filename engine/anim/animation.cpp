/*
 * Plays clips by name through a list of states that is built from the component's fields on first
 * use. Play, CrossFade and Stop only set flags, weights and fade targets on those states; Advance
 * later moves time and weight, gathers the clip events passed and fires them once every state has
 * moved. Enabling the component registers it with the current AnimationService and disabling
 * removes it. Code that reads the states goes through EnsureStates first, directly or by way of
 * Find.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_service.h"
#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/data/declare.h"

namespace engine {

ENGINE_DEFINE_TYPE(AnimationState)

// ---- AnimationState -------------------------------------------------------------------------

AnimationState::AnimationState(Animation* owner, const Ref<AnimationClip>& clip, const std::string& name)
    : owner_(owner), clip_(clip), wrapMode_(clip ? clip->wrapMode() : WrapMode::Default) {
  // Find matches this name, which AddClip may choose freely. The wrap mode above is copied from
  // the clip, so changing the clip's later does not reach this state.
  set_name(name);
}

AnimationState::~AnimationState() = default;

// Disabling works as a pause: time and weight stay, unlike in Stop, but a running fade is dropped
// and does not resume on enabling.
void AnimationState::set_enabled(bool v) {
  enabled_ = v;
  if (!v) fading_ = false;
}

// A weight set by hand ends the fade; otherwise the next Advance would pull it on toward the
// fade's target.
void AnimationState::set_weight(float w) {
  weight_ = w;
  fading_ = false;
}

// Not wrapped: time 3 on a 2 second clip reads 1.5. An empty clip reads 0, which avoids dividing
// by zero.
float AnimationState::normalizedTime() const {
  const float len = length();
  return len > 0.0f ? static_cast<float>(time_ / len) : 0.0f;
}

void AnimationState::set_normalizedTime(float t) { time_ = static_cast<double>(t) * length(); }

float AnimationState::normalizedSpeed() const {
  const float len = length();
  return len > 0.0f ? speed_ / len : 0.0f;
}

// Counted in clip lengths per second: 1 on a 2 second clip gives speed 2. On an empty clip the
// speed becomes 0.
void AnimationState::set_normalizedSpeed(float s) { speed_ = s * length(); }

// Speed, layer and wrap mode survive, so a later Play starts at time 0 with the same settings.
void AnimationState::Stop() {
  enabled_ = false;
  time_ = 0.0;
  weight_ = 0.0f;
  fading_ = false;
}

// The state's own mode wins, then the component's, then Once; the result is never Default, which
// Advance relies on.
WrapMode AnimationState::EffectiveWrap() const {
  if (wrapMode_ != WrapMode::Default) return wrapMode_;
  if (owner_ && owner_->wrapMode() != WrapMode::Default) return owner_->wrapMode();
  return WrapMode::Once;
}

// ---- Animation --------------------------------------------------------------------------------

Animation::~Animation() = default;

// Each state holds a raw pointer to this component, so the states go first.
void Animation::DestroyNow() {
  states_.clear();
  Behaviour::DestroyNow();
}

void Animation::EnsureStates() const {
  if (built_) return;
  // Set before any state is added, because add calls Find, which calls back into this method and
  // would otherwise recurse without end.
  built_ = true;
  auto add = [&](const Ref<AnimationClip>& c) {
    if (!c) return;
    // The default clip is often listed in clips_ too; that repeat is skipped silently, and only a
    // different clip under the same name warns.
    if (AnimationState* s = Find(c->name())) {
      if (s->clip_ != c)
        Debug::LogWarning("Animation on '" + name() + "': two clips are named '" + c->name() + "'; the first is kept",
                          this);
      return;
    }
    states_.push_back(std::unique_ptr<AnimationState>(
        new AnimationState(const_cast<Animation*>(this), c, c->name())));
  };
  // The list comes before the default clip, so on a name clash the listed clip is kept.
  for (auto& c : clips_) add(c);
  add(clip_);
}

AnimationState* Animation::Find(const std::string& stateName) const {
  EnsureStates();
  for (auto& s : states_)
    if (s->alive() && s->name() == stateName) return s.get();
  return nullptr;
}

bool Animation::CanPlay() const { return isActiveAndEnabled(); }

// Before the states are built, storing the clip is enough, since EnsureStates will pick it up.
// Afterwards a state is added unless the name is taken; the previous clip's state stays.
void Animation::set_clip(const Ref<AnimationClip>& c) {
  clip_ = c;
  if (built_ && c && !Find(c->name()))
    states_.push_back(std::unique_ptr<AnimationState>(new AnimationState(this, c, c->name())));
}

bool Animation::Play(PlayMode mode) {
  if (!clip_) return false;
  return Play(clip_->name(), mode);
}

bool Animation::Play(const std::string& animation, PlayMode mode) {
  if (!CanPlay()) return false;
  AnimationState* target = Find(animation);
  if (!target) {
    Debug::LogWarning("Animation on '" + name() + "': no state '" + animation + "' to play", this);
    return false;
  }
  // Stopping also rewinds the others. With StopSameLayer, a state on layer 1 plays on when the
  // target is on layer 0.
  for (auto& s : states_)
    if (s.get() != target && (mode == PlayMode::StopAll || s->layer_ == target->layer_)) s->Stop();
  target->enabled_ = true;
  target->weight_ = 1.0f;
  // A target caught while fading out would otherwise go on down to weight 0 and stop.
  target->fading_ = false;
  return true;
}

void Animation::CrossFade(const std::string& animation, float fadeLength, PlayMode mode) {
  if (!CanPlay()) return;
  AnimationState* target = Find(animation);
  if (!target) {
    Debug::LogWarning("Animation on '" + name() + "': no state '" + animation + "' to cross-fade to", this);
    return;
  }
  // Written as a negation so that NaN also lands here, along with zero and negative lengths that
  // would spoil the division below.
  if (!(fadeLength > 0.0f)) {
    Play(animation, mode);
    return;
  }
  // The rate is for a full change of weight: a fade of 0.3 s gives about 3.33 per second, so a
  // state at weight 0.5 is out after 0.15 s.
  const float rate = 1.0f / fadeLength;
  for (auto& s : states_) {
    if (s.get() == target || !s->enabled_) continue;
    if (mode != PlayMode::StopAll && s->layer_ != target->layer_) continue;
    s->fading_ = true;
    s->fadeTarget_ = 0.0f;
    s->fadeRate_ = rate;
  }
  // The weight is not reset: a stopped state rises from 0, one already playing from where it
  // stands.
  target->enabled_ = true;
  target->fading_ = true;
  target->fadeTarget_ = 1.0f;
  target->fadeRate_ = rate;
}

void Animation::Stop() {
  EnsureStates();
  for (auto& s : states_) s->Stop();
}

void Animation::Stop(const std::string& stateName) {
  if (AnimationState* s = Find(stateName)) s->Stop();
}

// Only time changes; a playing state carries on from 0.
void Animation::Rewind() {
  EnsureStates();
  for (auto& s : states_) s->time_ = 0.0;
}

void Animation::Rewind(const std::string& stateName) {
  if (AnimationState* s = Find(stateName)) s->time_ = 0.0;
}

// A state being faded out still counts as playing until its weight reaches 0.
bool Animation::IsPlaying(const std::string& stateName) const {
  AnimationState* s = Find(stateName);
  return s && s->enabled_;
}

bool Animation::isPlaying() const {
  EnsureStates();
  for (auto& s : states_)
    if (s->alive() && s->enabled_) return true;
  return false;
}

Ref<AnimationState> Animation::GetState(const std::string& stateName) const { return Ref<AnimationState>(Find(stateName)); }

std::vector<Ref<AnimationState>> Animation::states() const {
  EnsureStates();
  std::vector<Ref<AnimationState>> out;
  for (auto& s : states_)
    if (s->alive()) out.emplace_back(s.get());
  return out;
}

void Animation::AddClip(const Ref<AnimationClip>& clip, const std::string& newName) {
  if (!clip) throw ArgumentNullException("clip");
  EnsureStates();
  auto made = std::unique_ptr<AnimationState>(new AnimationState(this, clip, newName));
  for (auto& s : states_)
    if (s->name() == newName) {
      // The new state takes the old one's place in the order; the old one is freed with its time
      // and weight.
      s = std::move(made);
      return;
    }
  states_.push_back(std::move(made));
}

void Animation::RemoveClip(const std::string& stateName) {
  EnsureStates();
  std::erase_if(states_, [&](const std::unique_ptr<AnimationState>& s) { return s->name() == stateName; });
}

// Can remove several states, as AddClip may have put one clip under different names. The clip
// fields are left alone.
void Animation::RemoveClip(const Ref<AnimationClip>& clip) {
  EnsureStates();
  std::erase_if(states_, [&](const std::unique_ptr<AnimationState>& s) { return s->clip_ == clip; });
}

Ref<AnimationClip> Animation::GetClip(const std::string& stateName) const {
  AnimationState* s = Find(stateName);
  return s ? s->clip_ : nullptr;
}

int Animation::GetClipCount() const { return static_cast<int>(states().size()); }

void Animation::Advance(float deltaTime) {
  if (!isActiveAndEnabled()) return;
  // Handlers may play, stop or remove states, so events wait until the loop over the states is
  // done.
  std::vector<AnimationEvent> events;
  for (auto& ref : states()) {
    AnimationState* s = ref.get();
    if (!s || !s->enabled_) continue;
    const double length = s->length();
    const double step = static_cast<double>(deltaTime) * s->speed_;
    const double prev = s->time_;
    double now = prev + step;
    const WrapMode wrap = s->EffectiveWrap();
    const AnimationClip* clip = s->clip_.get();
    using anim_detail::EventRepeat;
    // Example: length 1.5, time 1.4 and step 0.2 give 1.6, past the end. Events are gathered from
    // 1.4 to 1.5 with the end included, then the state stops. Playing backwards does the same at
    // 0.
    if (wrap == WrapMode::Once && ((step > 0.0 && now >= length) || (step < 0.0 && now <= 0.0))) {
      if (clip) anim_detail::CollectEvents(*clip, EventRepeat::Once, prev, step > 0.0 ? length : 0.0, true, events);
      s->Stop();
      continue;
    }
    // Only the lower end is clamped. Past the length time keeps growing, where no event lies, so
    // none fires twice.
    if (wrap == WrapMode::ClampForever) now = std::max(now, 0.0);
    const EventRepeat repeat = wrap == WrapMode::Loop       ? EventRepeat::Loop
                               : wrap == WrapMode::PingPong ? EventRepeat::PingPong
                                                            : EventRepeat::Once;
    if (clip) anim_detail::CollectEvents(*clip, repeat, prev, now, false, events);
    s->time_ = now;
    if (s->fading_) {
      const float delta = s->fadeRate_ * deltaTime;
      // Min and max stop exactly on the target, which makes the equality test below reliable. The
      // fade follows deltaTime, not the state's speed.
      s->weight_ = s->weight_ < s->fadeTarget_ ? std::min(s->fadeTarget_, s->weight_ + delta)
                                               : std::max(s->fadeTarget_, s->weight_ - delta);
      if (s->weight_ == s->fadeTarget_) {
        s->fading_ = false;
        if (s->fadeTarget_ <= 0.0f) s->Stop();
      }
    }
  }
  for (auto& e : events) {
    // Checked again for each event, since the handler before it may have destroyed the component
    // or its object.
    GameObject* go = gameObjectPtr();
    if (!alive() || !go || !go->alive()) break;
    anim_detail::FireEvent(*go, e);
  }
}

void Animation::LifecycleEnable() {
  if (auto* s = AnimationService::Current()) s->Add(*this);
  if (playAutomatically_ && clip_) Play();
}

// States keep their time and enabled flag, so playback picks up where it was once the component is
// enabled again.
void Animation::LifecycleDisable() {
  if (auto* s = AnimationService::Current()) s->Remove(*this);
}

// The methods go through one-purpose wrappers because the public ones are overloaded and take
// default arguments.
void Animation::Declare(Declaration<Animation>& d) {
  d.Field("clip", &Animation::clip_)
      .Field("clips", &Animation::clips_)
      .Field("wrapMode", &Animation::wrapMode_)
      .Field("playAutomatically", &Animation::playAutomatically_)
      .Field("animatePhysics", &Animation::animatePhysics_)
      .Method("Play", &Animation::PlayClip)
      .Method("Play", &Animation::PlayByName)
      .Method("CrossFade", &Animation::CrossFadeByName)
      .Method("Stop", &Animation::StopAll)
      .Method("Stop", &Animation::StopByName);
}

ENGINE_REGISTER(Animation)

}  // namespace engine
