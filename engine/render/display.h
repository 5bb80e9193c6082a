#pragma once
// The headless display: the size a camera without a target texture renders at. Every new
// world starts at 1920 x 1080.
namespace engine {

class Display {
 public:
  static Display& main();
  int renderingWidth() const { return renderingWidth_; }
  int renderingHeight() const { return renderingHeight_; }
  int systemWidth() const { return systemWidth_; }
  int systemHeight() const { return systemHeight_; }
  // ArgumentException for a size below 1.
  void SetRenderingResolution(int width, int height);
  void Reset();

 private:
  int renderingWidth_ = 1920;
  int renderingHeight_ = 1080;
  int systemWidth_ = 1920;
  int systemHeight_ = 1080;
};

}  // namespace engine
