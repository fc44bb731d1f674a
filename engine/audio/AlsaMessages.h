#pragma once
// ALSA prints its own complaints ("ALSA lib pcm.c:...: Unknown PCM default") straight to stderr
// whenever a sound device is probed on a machine without a sound card. These send them to the game's
// log as debug lines instead, so the terminal shows only the game's one line about playing silently.

namespace engine {

// Call before the sound device is first opened. Does nothing when ALSA is not installed (then
// nothing can print ALSA's messages either). Returns whether ALSA's messages are now routed.
bool RouteAlsaMessagesToLog();

}  // namespace engine
