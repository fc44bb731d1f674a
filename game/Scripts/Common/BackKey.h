#pragma once
// One press of the back key (Escape, a phone's back button, a gamepad's Back) does one thing: the
// first handler to take it in a frame has it, later ones in that frame see nothing. Without this
// a panel's close button and the main menu under it would both act on the same press.
namespace back_key {

// True once per frame of a back-key press, for the first caller.
bool Take();
// Whether the back key went down this frame and nobody has taken it yet.
bool Pending();
// A new run starts its frames from 0 again: a press taken in the last run must not mark its frame.
void Forget();

}  // namespace back_key
