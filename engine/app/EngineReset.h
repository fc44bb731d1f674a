#pragma once
// The whole engine back to where a fresh process starts, for the next run in the same process: the
// app on its way out, every test fixture, every benchmark, a replay before it plays. The same in a
// window and headless; installed subsystems (physics, input, UI, audio device) stay installed.
//
// Left to the caller, as they are the world around a run rather than the engine's own: the
// preference store, the clock (a test's set clock stands in for the real one), the random seed,
// the log, the data folder and the window.

namespace engine {

void ResetEngine();

}  // namespace engine
