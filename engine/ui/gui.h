#pragma once
// The immediate-mode interface, headless. A behaviour that draws with it derives from
// GUIMessages beside its engine base class:
//
//   class ShotCounter : public engine::MonoBehaviour, public engine::GUIMessages {
//     void OnGUI() override { engine::GUILayout::Label("Shots: 3"); }
//   };
//
// The GUI pass closes the rendering phase (phase 6 of world.h): after every camera has
// rendered and before the end-of-frame routines. OnGUI runs once a frame for each active
// and enabled receiver, in object order; a thrown failure is logged and the others still
// draw. Nothing is drawn: each control is recorded in the frame's GUI record, which the
// next pass starts afresh.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GUIMessages {
 public:
  GUIMessages() { ++live_; }
  GUIMessages(const GUIMessages&) { ++live_; }
  GUIMessages& operator=(const GUIMessages&) = default;
  virtual ~GUIMessages() { --live_; }
  virtual void OnGUI() = 0;
  // Receivers in existence; the pass walks nothing while there are none.
  static int live() { return live_; }

 private:
  static inline int live_ = 0;
};

// One recorded control of a GUI pass.
struct GUIRecordEntry {
  std::string control;  // "Label"
  std::string text;
  Ref<Object> owner;    // the behaviour whose OnGUI made it
  int frame = 0;
};

class GUI {
 public:
  // The controls of the last GUI pass, in the order they were made.
  static const std::vector<GUIRecordEntry>& frameRecord();
  // Whether the last pass made a control of that kind with exactly that text.
  static bool Recorded(const std::string& control, const std::string& text);
};

class GUILayout {
 public:
  // An automatically laid out label.
  static void Label(const std::string& text);
};

}  // namespace engine
