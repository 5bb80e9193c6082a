#pragma once
// The legacy Animation component: one state per clip, named after the clip, played and
// cross-faded by name, each with its own time, speed, weight and wrap mode.
//
// Play, CrossFade and Stop take effect at once; time advances in the frame loop's
// animation update (after Update, before LateUpdate) by scaled delta time times the
// state's speed. Play does not rewind: a state that is playing goes on, a stopped one
// starts from its current time (set `time` first to play from elsewhere, or a negative
// speed from the end to play backwards). A Once (or Default) state that runs off either
// end stops and rewinds to 0; ClampForever holds at the end and stays playing; Loop and
// PingPong run on, and their time is not wrapped. Clip events fire as playback passes
// them, in either direction. Play and CrossFade on an inactive or disabled component do
// nothing and return false.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/behaviour.h"

namespace engine {

template <class C>
class Declaration;

enum class PlayMode : int { StopSameLayer = 0, StopAll = 4 };

class Animation;

// Belongs to its Animation; a handle to it turns null when the clip is removed or the
// component is destroyed.
class AnimationState final : public Object {
  ENGINE_OBJECT(AnimationState, Object)

 public:
  ~AnimationState() override;
  Ref<AnimationClip> clip() const { return clip_; }
  bool enabled() const { return enabled_; }
  // Enabling plays the state (at its weight) without stopping the others.
  void set_enabled(bool v);
  float weight() const { return weight_; }
  void set_weight(float w);
  WrapMode wrapMode() const { return wrapMode_; }
  void set_wrapMode(WrapMode m) { wrapMode_ = m; }
  float time() const { return static_cast<float>(time_); }
  void set_time(float t) { time_ = t; }
  float normalizedTime() const;
  void set_normalizedTime(float t);
  float speed() const { return speed_; }
  void set_speed(float s) { speed_ = s; }
  float normalizedSpeed() const;
  void set_normalizedSpeed(float s);
  float length() const { return clip_ ? clip_->length() : 0.0f; }
  int layer() const { return layer_; }
  void set_layer(int l) { layer_ = l; }

 private:
  friend class Animation;
  AnimationState(Animation* owner, const Ref<AnimationClip>& clip, const std::string& name);
  void Stop();
  WrapMode EffectiveWrap() const;

  Animation* owner_;
  Ref<AnimationClip> clip_;
  double time_ = 0.0;
  float speed_ = 1.0f;
  float weight_ = 0.0f;
  WrapMode wrapMode_;
  int layer_ = 0;
  bool enabled_ = false;
  // A cross-fade moves the weight toward the target at `fadeRate` per second.
  bool fading_ = false;
  float fadeTarget_ = 0.0f;
  float fadeRate_ = 0.0f;
};

class Animation : public Behaviour {
  ENGINE_OBJECT(Animation, Behaviour)

 public:
  ~Animation() override;

  // The default clip: played by Play() and, with playAutomatically, whenever the
  // component becomes active and enabled.
  Ref<AnimationClip> clip() const { return clip_; }
  void set_clip(const Ref<AnimationClip>& c);
  bool playAutomatically() const { return playAutomatically_; }
  void set_playAutomatically(bool v) { playAutomatically_ = v; }
  // Used by states whose own wrap mode is Default.
  WrapMode wrapMode() const { return wrapMode_.value; }
  void set_wrapMode(WrapMode m) { wrapMode_.value = m; }
  bool animatePhysics() const { return animatePhysics_; }
  void set_animatePhysics(bool v) { animatePhysics_ = v; }

  bool Play(PlayMode mode = PlayMode::StopSameLayer);
  bool Play(const std::string& animation, PlayMode mode = PlayMode::StopSameLayer);
  // Fades the state in and the others of its layer (or all) out over `fadeLength` seconds;
  // those faded out stop and rewind.
  void CrossFade(const std::string& animation, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
  void Stop();
  void Stop(const std::string& name);
  void Rewind();
  void Rewind(const std::string& name);
  bool IsPlaying(const std::string& name) const;
  bool isPlaying() const;

  // The engine's this[name]: null when there is no such state.
  Ref<AnimationState> GetState(const std::string& name) const;
  Ref<AnimationState> operator[](const std::string& name) const { return GetState(name); }
  // Every state, in the order the clips were added.
  std::vector<Ref<AnimationState>> states() const;

  // A state of that name is replaced.
  void AddClip(const Ref<AnimationClip>& clip, const std::string& newName);
  void RemoveClip(const std::string& name);
  void RemoveClip(const Ref<AnimationClip>& clip);
  Ref<AnimationClip> GetClip(const std::string& name) const;
  int GetClipCount() const;

  // Advances every playing state by deltaTime; the frame loop calls it.
  void Advance(float deltaTime);

  static void Declare(Declaration<Animation>& d);

 protected:
  void LifecycleEnable() override;
  void LifecycleDisable() override;
  void DestroyNow() override;

 private:
  // The states are made from the fields on first use, so data loaded or copied into the
  // fields before then is what counts.
  void EnsureStates() const;
  AnimationState* Find(const std::string& name) const;
  bool CanPlay() const;

  void PlayByName(std::string name) { Play(name); }
  void CrossFadeByName(std::string name) { CrossFade(name); }
  void StopByName(std::string name) { Stop(name); }
  void StopAll() { Stop(); }
  void PlayClip() { Play(); }

  Ref<AnimationClip> clip_;
  std::vector<Ref<AnimationClip>> clips_;
  anim_detail::WrapModeField wrapMode_;
  bool playAutomatically_ = true;
  bool animatePhysics_ = false;

  mutable bool built_ = false;
  mutable std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace engine
