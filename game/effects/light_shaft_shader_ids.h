#pragma once
// The shader property ids under which every light-beam value reaches the GPU, looked up
// once on first use.

namespace game {

struct LightShaftShaderIds {
  static constexpr int kCount = 36;
  static const char* const kNames[kCount];

  int DistanceFadeFactor;
  int SlopeCosSin;
  int RadiusPair;
  int ApexShift;
  int SolidTint;
  int IntensitySecondary;
  int IntensityPrimary;
  int FadeCurveMix;
  int RangeVector;
  int ShaderFactorA;
  int ShaderFactorD;
  int ShaderFactorC;
  int ShaderFactorB;
  int CapFlag;
  int SoftEdgeDistance;
  int NoiseDriftAndScale;
  int NoiseSettings;
  int CameraVector;
  int TintRampMatrix;
  int LocalToWorldMatrix;
  int WorldToLocalMatrix;
  int BlendStateA;
  int BlendStateB;
  int OcclusionPlane;
  int OcclusionPlaneFade;
  int OcclusionDepthMap;
  int OcclusionDepthMapFade;
  int SkewDirection;
  int EndTilt;
  int ExtraClipPlane;
  int DustTint;
  int UsesReversedZ;
  int NoiseTexture3D;
  int NoiseTexture3DParam;
  int GlobalTexture2DFactor;
  int GlobalTexture2D;

  static const LightShaftShaderIds& Get();
  // The id of slot `index` in declaration order; IndexOutOfRangeException outside 0..35.
  static int Slot(int index);
};

}  // namespace game
