#pragma once
// The engine's record of which rect properties a component drives. It only feeds the
// editor's inspector and undo, so at run time it keeps nothing.
namespace engine {

class Object;
class RectTransform;

enum class DrivenTransformProperties : unsigned {
  None = 0,
  All = 0xFFFFFFFFu,
  AnchoredPositionX = 2,
  AnchoredPositionY = 4,
  AnchoredPosition = 6,
  SizeDeltaX = 0x1000,
  SizeDeltaY = 0x2000,
  SizeDelta = 0x3000,
};

class DrivenRectTransformTracker {
 public:
  void Add(const Object*, RectTransform*, DrivenTransformProperties) {}
  void Clear() {}
  static void StartRecordingUndo() {}
  static void StopRecordingUndo() {}
};

}  // namespace engine
