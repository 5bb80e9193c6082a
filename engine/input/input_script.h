#pragma once
// Input scripts: timed input for headless runs and tests, one event per line.
//
//   # comment                      blank lines and comments are ignored
//   0.5 key down W                 key names are KeyCode names (or the engine's "w")
//   1.0 key up W
//   1.0 axis "Mouse X" 0.5         names with spaces are quoted
//   1.2 button down Fire1
//   1.5 mouse move 320 240
//   1.5 mouse down 0               mouse buttons 0 to 6, or left/right/middle
//   1.6 scroll 0 -1
//   2.0 type "hello"               quoted text: \" \\ \n \t
//   3.0 click Canvas/Menu/Start    pointer down, up and click on an active object
//   4.0 touch down 0 100 200       finger 0 touches at (100, 200); "move" likewise;
//   4.5 touch up 0                 "up" lifts it, "cancel" cancels it
//   5.0 accel 0 -1 0               the device's acceleration in g
//   12.0 ads OnUnityAdsAdLoaded Interstitial_Default
//                                  a line kind another service registers (here the
//                                  advertising stand-in's callbacks, engine/platform/ads_service.h)
//   12.5 message Listener OnLoaded "{}"  a native message to an object by name: method and
//                                  text, none when left out (engine/platform/native_message.h)
//   6.0 mic Headset 0.02           a microphone's level from then on: a scripted device's
//                                  amplitude, a sound file's gain (engine/audio/microphone.h)
//   7.0 speech "hello computer" low  a phrase the speech recognisers hear, and the
//                                  dictation lines beside it (engine/input/speech.h)
//   7.5 say "open the door" medium  the player says a keyword (low, medium or high; high
//                                  when left out); one no running recogniser lists is logged
//
// Times are seconds of unscaled game time and never go back; an event applies at the
// first frame whose unscaled time is at or past it.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"

namespace engine {

enum class InputEventKind { Key, Axis, Button, MouseMove, MouseButton, Scroll, Type, Click, Service, Touch, Accel, Mic };

struct InputEvent {
  double time = 0.0;
  InputEventKind kind = InputEventKind::Key;
  bool down = false;  // key, button, mouse button
  KeyCode key = KeyCode::None;
  int mouseButton = 0;
  std::string name;               // axis or button name, object clicked, microphone; a service's use
  std::vector<std::string> args;  // a service line's words, as its kind parsed them
  std::string service;            // the kind word of a service line
  std::string text;          // typed text
  float x = 0.0f, y = 0.0f;  // axis value or microphone level in x; mouse or touch position; scroll delta
  float z = 0.0f;            // acceleration
  int finger = 0;            // touch: the finger, with down true for down/move
  bool moved = false;        // touch move rather than down
  bool canceled = false;     // touch cancel rather than up
  std::string file;          // where the event was written, for messages
  int line = 0;
};

// A line that cannot be read; what() is "<file>:<line>: <message>".
class ParseError : public std::runtime_error {
 public:
  ParseError(const std::string& file, int line, const std::string& message)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + message),
        file_(file),
        line_(line),
        message_(message) {}
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  int line_;
  std::string message_;
};

std::vector<InputEvent> ParseInputScript(std::string_view text, const std::string& fileName);
// Reads and parses a file (a regular file only, of bounded size); IOException when it
// cannot be read, ParseError for a bad line.
std::vector<InputEvent> LoadInputScript(const std::string& path);

// A line kind a service adds to input scripts: "<time> <word> <words...>". The service,
// not the input layer, knows what its words mean and what to do with them.
struct InputScriptLineKind {
  // Fills the event from the words after the kind word; false with the reason in
  // `error` when they do not make one. Quote script text in `error` through EchoInput.
  std::function<bool(const std::vector<std::string>& words, InputEvent& e, std::string* error)> parse;
  // Runs when the event is due: after that frame's input is in, in script order with
  // clicks, since it runs game code.
  std::function<void(const InputEvent& e)> deliver;
};
// Once per word, at static initialisation; a taken word (built in or registered) throws
// std::logic_error.
void RegisterInputScriptLineKind(const std::string& word, InputScriptLineKind kind);
// Null for a word no service registered.
const InputScriptLineKind* FindInputScriptLineKind(const std::string& word);

// Script text as an error message quotes it: a short prefix, so that a huge token does
// not flood the output.
std::string EchoInput(std::string_view text);

}  // namespace engine
