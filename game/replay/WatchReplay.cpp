/*
 * Lets the player watch the last finished run by starting this same program again as a separate
 * process with the recording's path. The button polls only the recorder's state each frame;
 * whether the file really exists is checked when WatchLastReplay is called.
 */
#include "replay/WatchReplay.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/DetachedProcess.h"
#include "engine/replay/Recorder.h"
#include "engine/replay/ReplayFolder.h"

namespace {

std::filesystem::path LastReplayFile() {
  const std::string& name = engine::Recorder::Get().lastFinishedName();
  if (name.empty()) return {};
  return engine::ReplayFolder(engine::DataPaths::DataDir()).PathOf(name);
}

}  // namespace

bool LastReplayAvailable() {
  const std::filesystem::path file = LastReplayFile();
  // The error_code overload makes a file system error count as "no replay" instead of throwing.
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

bool WatchLastReplay() {
  if (!LastReplayAvailable()) {
    engine::Log::Info("There is no replay of this run to watch");
    return false;
  }
  std::error_code ec;
  // On Linux this link names the running executable, so the same program is started whatever the
  // working directory.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::string error;
  const std::vector<std::string> argv = {self.string(), "--replay", LastReplayFile().string(), "--data-dir",
                                         engine::DataPaths::DataDir().string()};
  // `ec` is tested first, so nothing is spawned when the program's own path could not be read.
  if (ec || !engine::SpawnDetached(argv, error)) {
    engine::Log::Error("The replay cannot be opened (" + (ec ? ec.message() : error) + ")");
    return false;
  }
  engine::Log::Info("Watching the replay " + LastReplayFile().string());
  return true;
}

// Sets the button's state at once on enabling, without waiting for the next update.
void WatchReplayButton::OnEnable() {
  Update();
}

void WatchReplayButton::Update() {
  if (!button) return;
  const bool shown = !showWith || showWith->activeSelf();
  if (button->gameObject().activeSelf() != shown) button->gameObject().SetActive(shown);
  // The recording is written as the run's last frame ends, a frame after the panel opens.
  const engine::Recorder& recorder = engine::Recorder::Get();
  // The name alone is not enough: while a recording is open it could still be that of an earlier
  // run.
  const bool available = !recorder.recording() && !recorder.lastFinishedName().empty();
  if (button->interactable() != available) button->SetInteractable(available);
}
