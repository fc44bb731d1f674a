#include "engine/platform/PlayerPrefs.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

PrefsStore& PlayerPrefs::Store() {
  static PrefsStore* store = new PrefsStore();
  return *store;
}

namespace {
bool flushRegistered = false;
}  // namespace

bool PlayerPrefs::FlushesOnQuit() {
  return flushRegistered;
}

void PlayerPrefs::FlushOnQuit() {
  if (flushRegistered) return;
  flushRegistered = true;
  // Exit handlers run in reverse order of registration, static objects included: make sure the
  // log exists before ours is registered, so a failing final save can still be reported.
  { Log::Capture wakeTheLog; }
  std::atexit([] { Store().Close(); });
}

}  // namespace engine
