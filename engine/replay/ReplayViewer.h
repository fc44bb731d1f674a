#pragma once
// Watching a replay in a window: pause, 1x, 2x and 4x, and a bar along the bottom that shows how far
// it has played. Its keys are read before the game's input (which the playback holds), and it
// draws over the game's picture.
#include "engine/input/Key.h"

union SDL_Event;

namespace engine {

class ReplayViewer {
 public:
  ReplayViewer();
  ~ReplayViewer();
  ReplayViewer(const ReplayViewer&) = delete;
  ReplayViewer& operator=(const ReplayViewer&) = delete;

  // Space or P pauses and resumes, 1, 2 and 4 (or the right arrow, in turn) set the speed, Escape leaves.
  void HandleEvent(const SDL_Event& event);
  // The same keys from a script.
  void Press(Key key);
  void Leave() { leave_ = true; }
  bool paused() const { return paused_; }
  int speed() const { return speed_; }
  bool leaveAsked() const { return leave_; }
  void SetSpeed(int speed);
  void SetPaused(bool paused) { paused_ = paused; }
  void SetProgress(double fraction, double seconds, double totalSeconds);
  // The playback ended: as recorded, or not (`problem` says how).
  void SetEnded(bool problem);

 private:
  bool paused_ = false;
  bool leave_ = false;
  bool ended_ = false;
  bool problem_ = false;
  int speed_ = 1;
  double fraction_ = 0, seconds_ = 0, total_ = 0;
};

}  // namespace engine
