/*
 * Draws the effect for one camera at a time: Render turns the volume's parameters into material
 * vectors and keywords, then records the draws. The depth-of-field chain is recorded first,
 * because its result is a global texture set ahead of the composite. The composite goes straight
 * to the destination, or through a smaller target, and with the directional pass on it stops in a
 * full-size target that the last draw reads. Setup has to make the material before anything is
 * drawn, and Cleanup gives up the material and the targets. Motion, focus and pulse values carry
 * over, so a frame depends on the ones before it.
 */
#include "game/effects/custom_post_effect_volume.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/data/resources.h"
#include "engine/io/application.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/render/shader.h"
#include "game/effects/custom_post_effect_shader_ids.h"
#include "game/effects/custom_post_effect_trigger.h"

namespace game {

using engine::CommandBuffer;
using engine::GraphicsFormat;
using engine::HDCamera;
using engine::Ref;
using engine::RTHandle;
using engine::RTHandlePtr;
using engine::Vector4;
using I = CustomPostEffectShaderIds;

ENGINE_DEFINE_TYPE(CustomPostEffectVolume)

float CustomPostEffectVolume::pulseClose = 0.0f;

namespace {

int Id(int index) { return I::Get(index); }

// Registers the reset during static initialisation; the comma expression just gives the constant a
// value. pulseClose outlives the coroutine that writes it, so a pulse cut off halfway would
// otherwise go on overriding vignetteClose.
[[maybe_unused]] const bool kReset =
    (engine::World::RegisterStaticReset([] { CustomPostEffectVolume::pulseClose = 0.0f; }), true);

// Disables explicitly as well as enables: the material lasts from frame to frame, and a keyword
// set earlier stays on until it is cleared.
void SetKeyword(engine::Material& m, const char* keyword, bool on) {
  if (on) m.EnableKeyword(keyword);
  else m.DisableKeyword(keyword);
}

}  // namespace

// One call for each parameter member, in declaration order and under the member's own name. A
// parameter added to the class needs its line here too.
CustomPostEffectVolume::CustomPostEffectVolume() {
  AddParameter("intensity", intensity);
  AddParameter("directionalEnabled", directionalEnabled);
  AddParameter("directionalAngle", directionalAngle);
  AddParameter("directionalScale", directionalScale);
  AddParameter("directionalVertical", directionalVertical);
  AddParameter("directionalBand", directionalBand);
  AddParameter("stillStrength", stillStrength);
  AddParameter("bandLow", bandLow);
  AddParameter("bandHigh", bandHigh);
  AddParameter("bandAmount", bandAmount);
  AddParameter("stillParamY", stillParamY);
  AddParameter("stillParamW", stillParamW);
  AddParameter("stillParamZ", stillParamZ);
  AddParameter("motionResponse", motionResponse);
  AddParameter("fineDetail", fineDetail);
  AddParameter("extraMode", extraMode);
  AddParameter("extraValue", extraValue);
  AddParameter("gradeZ", gradeZ);
  AddParameter("gradeX", gradeX);
  AddParameter("gradeY", gradeY);
  AddParameter("toneY", toneY);
  AddParameter("toneX", toneX);
  AddParameter("gradeW", gradeW);
  AddParameter("lookupTexture", lookupTexture);
  AddParameter("lookupContribution", lookupContribution);
  AddParameter("depthOfField", depthOfField);
  AddParameter("focusMode", focusMode);
  AddParameter("focusMinDistance", focusMinDistance);
  AddParameter("focusMaxDistance", focusMaxDistance);
  AddParameter("focusScreenPoint", focusScreenPoint);
  AddParameter("focusOffset", focusOffset);
  AddParameter("focusLayers", focusLayers);
  AddParameter("focusDistance", focusDistance);
  AddParameter("blurModel", blurModel);
  AddParameter("simpleFocalLength", simpleFocalLength);
  AddParameter("simpleBlurScale", simpleBlurScale);
  AddParameter("focalLength", focalLength);
  AddParameter("aperture", aperture);
  AddParameter("sensorHeight", sensorHeight);
  AddParameter("focusSpeed", focusSpeed);
  AddParameter("limitBlurDistance", limitBlurDistance);
  AddParameter("preBlur", preBlur);
  AddParameter("preBlurRadius", preBlurRadius);
  AddParameter("blurDistanceLimit", blurDistanceLimit);
  AddParameter("wideBlur", wideBlur);
  AddParameter("blurParamZ", blurParamZ);
  AddParameter("blurParamW", blurParamW);
  AddParameter("extraBlurMode", extraBlurMode);
  AddParameter("dofDownsample", dofDownsample);
  AddParameter("dofSampleCount", dofSampleCount);
  AddParameter("farParamX", farParamX);
  AddParameter("farParamScale", farParamScale);
  AddParameter("vignetteEdgeA", vignetteEdgeA);
  AddParameter("vignetteEdgeB", vignetteEdgeB);
  AddParameter("vignetteStrength", vignetteStrength);
  AddParameter("vignetteRounded", vignetteRounded);
  AddParameter("vignetteRoundness", vignetteRoundness);
  AddParameter("vignetteClose", vignetteClose);
  AddParameter("vignetteMode", vignetteMode);
  AddParameter("vignetteCenter", vignetteCenter);
  AddParameter("vignetteColor", vignetteColor);
  AddParameter("vignetteMask", vignetteMask);
  AddParameter("compositeDownsample", compositeDownsample);
  AddParameter("grainIntensity", grainIntensity);
  AddParameter("grainSize", grainSize);
  AddParameter("grainResponse", grainResponse);
  AddParameter("grainTextureA", grainTextureA);
  AddParameter("grainTextureB", grainTextureB);
  AddParameter("grainColor", grainColor);
}

// ---- pulses ----------------------------------------------------------------------------

engine::IEnumerator PulseCurve(float duration, float amplitude, std::function<void(float)> write) {
  // Rise and fall each last the full duration, so a pulse takes about twice that. `write` comes in
  // by value because the coroutine goes on after its caller has returned and needs its own copy.
  const engine::WaitForEndOfFrame wait;
  float start = engine::Time::time();
  float t = 0.0f;
  do {
    t = std::min((engine::Time::time() - start) / duration, 1.0f);
    // Ease-out: with amplitude 0.8, t = 0.5 gives 1.5 * 0.5 * 0.8 = 0.6. The cap on t makes the
    // last write of the rise exactly the amplitude.
    write((2.0f - t) * t * amplitude);
    co_yield wait;
  } while (t < 1.0f);
  // Restarting the clock keeps a long last frame of the rise from eating into the fall.
  start = engine::Time::time();
  do {
    t = std::min((engine::Time::time() - start) / duration, 1.0f);
    // t = 0.5 gives 0.75 of the amplitude and t = 1 gives exactly 0. That final 0 matters:
    // Vignette takes any pulseClose above 0 as an override.
    write((1.0f - t * t) * amplitude);
    co_yield wait;
  } while (t < 1.0f);
}

// The lambda captures nothing, as pulseClose is static, so the enumerator does not depend on any
// volume instance staying alive.
engine::IEnumerator CustomPostEffectVolume::PulseRoutine(float duration, float amplitude) {
  return PulseCurve(duration, amplitude, [](float v) { pulseClose = v; });
}

// ---- the contract ------------------------------------------------------------------------

bool CustomPostEffectVolume::IsActive() const { return static_cast<bool>(material) && intensity.value() > 0.0f; }

// compositeDownsample is a plain IntParameter with no range of its own, so its lower limit is
// enforced here. Render applies the same limit again for values that did not pass through this
// call.
void CustomPostEffectVolume::OnValidate() {
  if (compositeDownsample.value() <= 0) compositeDownsample.set_value(1);
}

// Without the shader no material is made; IsActive then reports false and Render returns at once.
void CustomPostEffectVolume::Setup() {
  Ref<engine::Shader> shader = engine::Shader::Find(I::kShaderName);
  if (shader) material = engine::Material::New(shader);
  else engine::Debug::LogError(kMissingShaderText, this);
  // Grain A stands for the pair. Cleanup leaves both references alone, so a later Setup does not
  // load them again.
  if (!defaultGrainA) {
    defaultGrainA = engine::Resources::Load<engine::Texture2D>(kGrainResourceA);
    defaultGrainB = engine::Resources::Load<engine::Texture2D>(kGrainResourceB);
  }
  allocatedTargets.clear();
  trigger = CustomPostEffectTrigger::GetOrCreate();
  CustomPostEffectTrigger::ResetCache();
}

// The member handles are left set. EnsureTarget recognises them by released() and allocates new
// ones, so Setup and Render can follow a Cleanup.
void CustomPostEffectVolume::Cleanup() {
  engine::CoreUtils::Destroy(material);
  material = nullptr;
  for (auto& h : allocatedTargets)
    if (h) h->Release();
  allocatedTargets.clear();
}

// Returns early for a live target of the right size, so calling it every frame is cheap. The
// handle is a reference because the caller's member itself gets replaced.
void CustomPostEffectVolume::EnsureTarget(RTHandlePtr& handle, const HDCamera& hdCamera, int divisor,
                                          GraphicsFormat format, engine::FilterMode filter) {
  // A divisor below 1 (profile data can hold one) would divide by zero.
  const int d = std::max(1, divisor);
  // Integer division: 1920 by 1080 with a divisor of 2 gives 960 by 540. The floor of 1 keeps a
  // tiny camera from asking for an empty texture.
  const int width = std::max(1, hdCamera.actualWidth / d);
  const int height = std::max(1, hdCamera.actualHeight / d);
  if (handle && !handle->released()) {
    if (engine::RenderTexture* rt = handle->rt().get(); rt && rt->width() == width && rt->height() == height) return;
  }
  if (handle) handle->Release();
  // Targets take the source's texture dimension. Outside Render sourceHandle is null, and a plain
  // 2D target is made.
  const engine::TextureDimension dimension =
      sourceHandle ? sourceHandle->dimension() : engine::TextureDimension::Tex2D;
  handle = engine::RTHandles::Alloc(width, height, 1, engine::DepthBits::None, format, filter,
                                    engine::TextureWrapMode::Repeat, dimension, false, false, false, false, 1, 0.0f,
                                    engine::MSAASamples::None, false, false, false, false, "");
  allocatedTargets.push_back(handle);
}

// Both globals stay set after the draw, so whatever is drawn next inherits this input's scale
// unless it sets its own.
void CustomPostEffectVolume::BlitWithPass(CommandBuffer& cmd, const RTHandle& input, const RTHandle& output, int pass) {
  cmd.SetGlobalVector(Id(I::kBlitScale), input.rtHandleProperties().rtHandleScale);
  cmd.SetGlobalTexture(Id(I::kBlitSource), input);
  engine::HDUtils::DrawFullScreen(cmd, material, &output, nullptr, pass);
}

// Weakens the screen term while the camera moves: movement fills motionAccumulator, rest drains
// it, and the shader gets stillStrength less the accumulator.
void CustomPostEffectVolume::MotionTerm(engine::Camera& camera, float I0) {
  const float r = motionResponse.value();
  const float still = stillStrength.value();
  if (engine::Application::isPlaying()) {
    engine::Transform& t = *camera.transform();
    const engine::Vector3 F = t.forward();
    const engine::Vector3 P = t.position();
    const float A = engine::Vector3::Angle(previousForward, F);
    const float D = (P - previousPosition).sqrMagnitude();
    const float m = r * (10.0f * D) + r * A;
    // The stored pose changes only when the movement counts, so slow drift adds up against the old
    // pose until it passes the threshold. With r = 0.5 and no travel, the angle has to exceed 0.2.
    if (m > 0.1f) {
      previousForward = F;
      previousPosition = P;
      motionAccumulator += std::min(m, r);
      // With the defaults r = 0.5 and still = 2, L is 0.75 and U is 1.5. An angle of 1 gives m =
      // 0.5; the accumulator goes from 0 to 0.5, is lifted to 0.75, and g drops from 2 to 1.25.
      const float L = 0.75f * r * still;
      const float U = 0.5f * (r + 1.0f) * still;
      if (motionAccumulator < L) motionAccumulator = L;
      else if (motionAccumulator > U) motionAccumulator = U;
    } else {
      // Decays per call, not per second: 0.75 becomes 0.5625, then about 0.42.
      motionAccumulator *= 0.75f;
    }
  }
  const float g = std::clamp(still - motionAccumulator, 0.0f, still);
  material->SetVector(Id(I::kMotionVector), Vector4(g * I0, stillParamY, stillParamZ, stillParamW));
}

void CustomPostEffectVolume::Lookup() {
  engine::Material& m = *material;
  Ref<engine::Texture> T = lookupTexture.value();
  const bool on = lookupContribution.value() > 0.0f && T;
  // Exactly one of the two lookup keywords, or neither.
  bool is3D = false;
  if (on) {
    if (auto* t3 = engine::ObjectAs<engine::Texture3D>(T.get())) {
      is3D = true;
      // Only the width is read, so the table is taken to be a cube. A width of 32 gives 0.03125
      // and 31.
      const float w = static_cast<float>(t3->width());
      m.SetTexture(Id(I::kLookup3D), T);
      m.SetVector(Id(I::kLookup3DSize), Vector4(1.0f / w, w - 1.0f, 0, 0));
    } else {
      m.SetTexture(Id(I::kLookup2D), T);
    }
  }
  SetKeyword(m, I::kLookup3DKeyword, on && is3D);
  SetKeyword(m, I::kLookup2DKeyword, on && !is3D);
}

void CustomPostEffectVolume::Vignette(engine::Camera& camera) {
  engine::Material& m = *material;
  // A running pulse replaces the profile's closing amount instead of adding to it. The cap at 1
  // also keeps the divisor 1.001 - C above zero.
  const float C = pulseClose > 0.0f ? std::min(pulseClose, 1.0f) : vignetteClose.value();
  const float a = 1.0f - vignetteEdgeA.value();
  float b = 1.0f - vignetteEdgeB.value();
  // Off still writes its values: left over from an earlier frame they would stay on screen.
  const bool off = vignetteEdgeA.value() <= 0.0f && vignetteEdgeB.value() <= 0.0f &&
                   vignetteStrength.value() <= 0.0f && C <= 0.0f;
  // b must stay below a. With both edges at 0 each would be 1, so b becomes 0.9999.
  if (b >= a) b = a - 0.0001f;
  engine::Color colour = vignetteColor.value();
  // The colour is black from half closed on: C = 0.25 halves it, C = 0.5 gives 0. Alpha is left
  // alone.
  const float dim = std::max(0.0f, 1.0f - 2.0f * C);
  colour.r *= dim;
  colour.g *= dim;
  colour.b *= dim;
  m.SetColor(Id(I::kVignetteColor), colour);
  // At C = 0 the second form is vignetteRoundness itself; at 0.5 it adds about 1, and at 1 it adds
  // 1000. The aspect-based shape applies only while nothing is closing.
  const float k = vignetteRounded.value() && C <= 0.0f ? 1.0f / camera.aspect()
                                                       : vignetteRoundness.value() + 1.001f / (1.001f - C) - 1.0f;
  engine::Vector2 centre = vignetteCenter.value();
  if (vignetteMode.value() == VignetteMode::Sinking) centre.y -= C / 2.0f;
  m.SetVector(Id(I::kVignetteShape), Vector4(centre.x, centre.y, k, 0));
  // Full closure must not depend on vignetteStrength, hence the jump to 1. Below that, a strength
  // of 0.2 with C = 0.5 gives 0.45.
  const float s = off ? 0.0f : C > 0.99f ? 1.0f : vignetteStrength.value() + C / 2.0f;
  m.SetVector(Id(I::kVignetteEdges), Vector4(s, b, a, 0));
  const bool mask = !off && vignetteMask.overrideState && vignetteMask.value();
  if (mask) m.SetTexture(Id(I::kVignetteMask), vignetteMask.value());
  SetKeyword(m, I::kVignetteMaskKeyword, mask);
}

void CustomPostEffectVolume::Grain() {
  engine::Material& m = *material;
  if (grainIntensity.value() <= 0.0f) {
    m.DisableKeyword(I::kGrainKeyword);
    return;
  }
  m.EnableKeyword(I::kGrainKeyword);
  // grainSize is reversed: its range of 1 to 5 becomes 4.01 to 0.01, which never reaches 0.
  m.SetVector(Id(I::kGrainVector),
              Vector4(5.0f * grainIntensity.value(), 5.01f - grainSize.value(), 0.01f * grainResponse.value(), 0));
  m.SetColor(Id(I::kGrainColor), grainColor.value());
  m.SetTexture(Id(I::kGrainTextureA),
               grainTextureA.value() ? grainTextureA.value() : Ref<engine::Texture>(defaultGrainA));
  m.SetTexture(Id(I::kGrainTextureB),
               grainTextureB.value() ? grainTextureB.value() : Ref<engine::Texture>(defaultGrainB));
}

void CustomPostEffectVolume::Render(CommandBuffer& cmd, HDCamera& hdCamera, const RTHandle& source,
                                    const RTHandle& destination) {
  if (!material) return;
  sourceHandle = &source;
  // The pipeline's handle does not outlive the call, thrown out of or not.
  struct Forget {
    const RTHandle*& handle;
    ~Forget() { handle = nullptr; }
  } forget{sourceHandle};
  const float I0 = intensity.value();
  engine::Camera& camera = *hdCamera.camera;
  engine::Material& m = *material;

  MotionTerm(camera, I0);
  const int n = std::max(1, compositeDownsample.value());
  // The band goes over as centre and half width, so the order of low and high does not matter; 0
  // and 0.999 give 0.4995 for both. Fine detail is dropped when the composite is drawn at reduced
  // size.
  m.SetVector(Id(I::kBandVector),
              Vector4(bandAmount, (bandLow + bandHigh) / 2.0f, std::fabs(bandHigh - bandLow) / 2.0f,
                      n <= 1 ? fineDetail * I0 : 0.0f));
  m.SetVector(Id(I::kToneVector), Vector4(toneX, toneY, lookupContribution, 0));
  // The first three blend from a neutral 1 by I0: gradeX 1.05 at I0 = 0.5 gives 0.5 + 0.525 =
  // 1.025. At zero intensity the vector is (1, 1, 1, 0).
  m.SetVector(Id(I::kGradeVector), Vector4(1.0f - I0 + I0 * gradeX, (1.0f + (gradeY - 1.0f) / 2.2f) * I0 + 1.0f - I0,
                                           1.0f - I0 + I0 * gradeZ, 10.0f * I0 * gradeW));
  DepthOfField(hdCamera, source, cmd);
  Lookup();
  Vignette(camera);
  Grain();
  if (extraMode.value() == ExtraMode::On) {
    m.EnableKeyword(I::kExtraKeyword);
    m.SetFloat(Id(I::kExtraValue), extraValue);
  } else {
    m.DisableKeyword(I::kExtraKeyword);
  }
  cmd.SetGlobalTexture(Id(I::kSourceTexture), source);
  // The depth-of-field blits leave their own targets' scale in this global, so the source's has to
  // be put back before the composite.
  cmd.SetGlobalVector(Id(I::kBlitScale), source.rtHandleProperties().rtHandleScale);

  const RTHandle* out = &destination;
  if (directionalEnabled.value()) {
    EnsureTarget(directionalTarget, hdCamera, 1, source.graphicsFormat(), engine::FilterMode::Point);
    cmd.SetGlobalTexture(Id(I::kDirectionalSource), *directionalTarget);
    const bool vertical = directionalVertical.value();
    const float theta = vertical ? engine::Mathf::PI / 2.0f : directionalAngle.value();
    // Vertical fixes the angle at a quarter turn and supplies the band. Otherwise the band is -10,
    // well outside the parameter's range of 0 to 0.5.
    m.SetVector(Id(I::kDirectionalVector),
                Vector4(std::cos(theta), std::sin(theta), vertical ? directionalBand.value() : -10.0f, directionalScale));
    out = directionalTarget.get();
  }
  if (n == 1) {
    engine::HDUtils::DrawFullScreen(cmd, material, out, nullptr, 0);
  } else {
    EnsureTarget(compositeTarget, hdCamera, n, source.graphicsFormat(), engine::FilterMode::Bilinear);
    engine::HDUtils::DrawFullScreen(cmd, material, compositeTarget.get(), nullptr, 0);
    BlitWithPass(cmd, *compositeTarget, *out, 1);
  }
  if (directionalEnabled.value()) engine::HDUtils::DrawFullScreen(cmd, material, &destination, nullptr, 10);
}

// ---- depth of field ---------------------------------------------------------------------

bool CustomPostEffectVolume::EnsureTrigger() {
  trigger = CustomPostEffectTrigger::GetOrCreate();
  return static_cast<bool>(trigger);
}

// Target 0 is worked on and published, 1 and 2 are TripleBlur's scratch, 3 is the pre-blur's, and
// 4 holds the second image of the extra chain. All five are kept at one size, whichever branch
// runs.
void CustomPostEffectVolume::DepthOfField(HDCamera& hdCamera, const RTHandle& source, CommandBuffer& cmd) {
  engine::Material& m = *material;
  engine::Camera& camera = *hdCamera.camera;
  if (!depthOfField.value() || camera.cameraType() != engine::CameraType::Game) {
    m.DisableKeyword(I::kDepthOfFieldKeyword);
    return;
  }
  m.EnableKeyword(I::kDepthOfFieldKeyword);
  for (auto& t : dofTargets)
    EnsureTarget(t, hdCamera, dofDownsample, GraphicsFormat::R16G16B16A16_SFloat, engine::FilterMode::Bilinear);
  // Has to come before the blurs: it sets x and y of dofVector, which SetBlurDirection then sends
  // along with each direction.
  UpdateFocus(cmd, camera);
  BlitWithPass(cmd, source, *dofTargets[0], 2);
  if (limitBlurDistance.value() && preBlur.value()) {
    cmd.SetGlobalFloat(Id(I::kPreBlurRadius), preBlurRadius);
    // A round trip through target 3, as a pass should not sample the target it is drawing into.
    BlitWithPass(cmd, *dofTargets[0], *dofTargets[3], 3);
    BlitWithPass(cmd, *dofTargets[3], *dofTargets[0], 4);
  }
  // The extra chain needs wideBlur as well; without it the mode is ignored and a single blur with
  // pass 6 runs.
  if (extraBlurMode.value() != ExtraBlurMode::Off && wideBlur.value()) {
    TripleBlur(cmd, dofTargets[0], 6);
    BlitWithPass(cmd, source, *dofTargets[4], 7);
    TripleBlur(cmd, dofTargets[4], 9);
    BlitWithPass(cmd, *dofTargets[4], *dofTargets[0], 8);
  } else {
    TripleBlur(cmd, dofTargets[0], wideBlur.value() ? 5 : 6);
  }
  cmd.SetGlobalTexture(Id(I::kDofResult), *dofTargets[0]);
}

// Blurs along three unit directions, going from the target to 1, to 2 and back, so the result ends
// where it began. The target passed in must be neither 1 nor 2.
void CustomPostEffectVolume::TripleBlur(CommandBuffer& cmd, const RTHandlePtr& target, int pass) {
  SetBlurDirection(cmd, 0.44721f, -0.89443f);
  BlitWithPass(cmd, *target, *dofTargets[1], pass);
  SetBlurDirection(cmd, -1.0f, 0.0f);
  BlitWithPass(cmd, *dofTargets[1], *dofTargets[2], pass);
  SetBlurDirection(cmd, 0.44721f, 0.89443f);
  BlitWithPass(cmd, *dofTargets[2], *target, pass);
}

// Sent through the command buffer, since each of the three draws needs its own direction. With a
// divisor of 2, (-1, 0) becomes (-0.5, 0).
void CustomPostEffectVolume::SetBlurDirection(CommandBuffer& cmd, float x, float y) {
  const float n = static_cast<float>(dofDownsample.value());
  dofVector.z = x / n;
  dofVector.w = y / n;
  cmd.SetGlobalVector(Id(I::kDofVector), dofVector);
}

void CustomPostEffectVolume::UpdateFocus(CommandBuffer& cmd, engine::Camera& camera) {
  if (!EnsureTrigger()) return;
  float d = focusDistance;
  const float far = camera.farClipPlane();
  switch (focusMode.value()) {
    case FocusMode::Raycast:
      RaycastFocus(camera);
      d = rayFocus > 0.0f ? rayFocus : far;
      break;
    case FocusMode::Target:
      // With no target set, focusDistance stays in force. A negative z means the target is behind
      // the camera, and focus goes to the far plane.
      if (engine::Transform* target = trigger->focusTarget.get()) {
        const engine::Vector3 P = target->position();
        if (camera.WorldToScreenPoint(P).z < 0.0f) d = far;
        else d = engine::Vector3::Distance(camera.transform()->position(), P);
      }
      break;
    default: break;
  }
  // The share of the gap closed in this call: speed 1 at 60 frames a second gives 30 / 60 = 0.5.
  // Outside play mode focus jumps straight to its goal.
  float k = 1.0f;
  if (engine::Application::isPlaying())
    k = std::clamp(focusSpeed * engine::Time::unscaledDeltaTime() * 30.0f, 0.0f, 1.0f);
  smoothedFocus += (d - smoothedFocus) * k;
  const float s = smoothedFocus;
  float B = 0.0f;
  if (blurModel.value() == BlurModel::Physical) {
    const float f = focalLength, N = aperture, h = sensorHeight;
    // The factor of 1000 brings the distance to focalLength's unit. With the defaults, s = 10 and
    // 1080 rows, q is 9950 and B is 1080 * (50 / 9950) * 25 / 24, about 5.65.
    float q = s * 1000.0f - f;
    // The negated test also catches NaN, which a plain q <= 0.001f would let through.
    if (!(q > 0.001f)) q = 0.001f;
    B = static_cast<float>(camera.pixelHeight()) * (f / q) * (f / N) * (1.0f / h);
  } else {
    const float f = simpleFocalLength;
    float q = s - f;
    if (!(q > 0.001f)) q = 0.001f;
    // Here the image height plays no part: s = 10 with the defaults gives 0.05 / 9.95 * 2.8 *
    // 41.66667, about 0.59.
    B = (f / q) * simpleBlurScale * 41.66667f;
  }
  dofVector = Vector4(s, B, 0, 0);
  cmd.SetGlobalVector(Id(I::kDofVector), dofVector);
  cmd.SetGlobalVector(Id(I::kBlurVector),
                      Vector4(limitBlurDistance.value() ? blurDistanceLimit.value() : far,
                              static_cast<float>(dofSampleCount.value()), blurParamZ, blurParamW * blurParamW));
  cmd.SetGlobalVector(Id(I::kFarVector), Vector4(farParamX, (far + 1.0f) * farParamScale, 0, 0));
}

void CustomPostEffectVolume::RaycastFocus(engine::Camera& camera) {
  const engine::Vector2 p = focusScreenPoint.value();
  const engine::Ray ray = camera.ViewportPointToRay(engine::Vector3(p.x, p.y, 10.0f));
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray, hit, camera.farClipPlane(), focusLayers.value())) {
    rayFocus = camera.farClipPlane();
    return;
  }
  // The offset is added before the limits apply: a hit at 5 with an offset of -2 and a minimum of
  // 4 gives 3, raised to 4.
  const float r = focusOffset + engine::Vector3::Distance(camera.transform()->position(), hit.point());
  rayFocus = r < focusMinDistance ? focusMinDistance.value() : r > focusMaxDistance ? focusMaxDistance.value() : r;
}

}  // namespace game
