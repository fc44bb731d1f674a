#pragma once
// --replay and --verify: a recorded run played again into a throw-away store, headless (checked
// against the recording, second by second) or in a window with the replay's controls.
#include <iosfwd>

#include "engine/app/App.h"
#include "engine/app/Options.h"

namespace engine {

// Returns the process exit code: 0 when the run played as recorded, 1 when it did not, 2 when the
// file cannot be played at all (missing, damaged, another format version).
// A script (--script) drives the window's viewer: `press 2` is its 2x key, `screenshot` and `quit` as
// ever.
int RunPlayback(const Options& options, const GameHooks& game, std::istream& scriptIn, std::ostream& out,
                std::ostream& err);

}  // namespace engine
