#pragma once
// The audio system: picks the back end at start-up and hands voices to AudioSources.
// Before Init (and after Shutdown) a silent back end stands in, so sources always work.
#include "engine/audio/AudioBackend.h"

namespace engine {

class Audio {
 public:
  // headless: the silent back end. Otherwise SDL_mixer on the default device; when no device opens,
  // one log line says so and the game runs silent. Replaces any back end already running.
  static void Init(bool headless);
  // Stops every sound and closes the device. Sources stay valid.
  static void Shutdown();
  // Once per frame, with the real frame time (not scaled: a paused game's music keeps time).
  static void Update(double realSeconds);

  // The back end in use; owned by Audio, replaced by Init and Shutdown.
  static AudioBackend& backend();
  static bool silent();

  // All sound held where it is while something outside the game takes the screen (a full-window
  // advert), as a phone pauses an app in the background. Kept across back-end changes.
  static void SetPaused(bool paused);
  static bool paused();
  // Playing again, as at start; the back end stays.
  static void Reset();

  // AudioSource use: a voice of its own, kept across back-end changes until released.
  static int AcquireVoice();
  static void ReleaseVoice(int voice);
};

}  // namespace engine
