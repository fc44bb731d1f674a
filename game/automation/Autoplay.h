#pragma once
// The autoplay bot (--autoplay): it plays through the same input as a person. After each frame it
// looks at the screen and feeds the next frame's input: it taps the button a person would tap (at
// the button's centre, with a short reaction time) — through the menu to the next level to play,
// the play button, the revive — and during play walks with the arrow keys and fires with Space
// (AutoplayAim decides how).
//
// It takes part in the frame loop as an engine subsystem registered after the input's own, so the
// input it feeds arrives like input fed before the next frame.

void StartAutoplay();  // idempotent
void StopAutoplay();   // releases what it holds
bool AutoplayRunning();

// True once the level or duel being played has ended and its result is on screen (the results
// panel has counted up, or the duel screen shows the score), or after a generous time limit.
bool AutoplayDone();
