/*
 * Process-wide services that share one state object: a quit flag, the sleep timeout and an
 * optional launcher. Quitting is only a flag that some loop has to read, while ExitProcessNow ends
 * the process on the spot. A link must pass the web-link check first, then goes to the launcher if
 * one is set, else to SpawnDetached with xdg-open.
 */
#include "engine/platform/Application.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/DetachedProcess.h"
#include "engine/platform/PlayerPrefs.h"

namespace engine {
namespace {

struct ApplicationState {
  bool quitRequested = false;
  int sleepTimeout = 0;
  Application::Launcher launcher;
};

ApplicationState& State() {
  static ApplicationState state;
  return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

// xdg-open hands anything else to whatever handles it (files, other programs' schemes);
// a button's link is only ever a web page.
bool Application::IsWebLink(std::string_view url) {
  size_t schemeEnd;
  if (StartsWithNoCase(url, "https://"))
    schemeEnd = 8;
  else if (StartsWithNoCase(url, "http://"))
    schemeEnd = 7;
  else
    return false;
  if (url.size() == schemeEnd || url[schemeEnd] == '/') return false;  // no host
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  return true;
}

void Application::Quit() {
  State().quitRequested = true;
}
bool Application::QuitRequested() {
  return State().quitRequested;
}
void Application::ClearQuitRequest() {
  State().quitRequested = false;
}

void Application::Reset() {
  State().quitRequested = false;
  // Goes through the setter so that a screen kept awake is released too, not just the stored
  // number.
  SetSleepTimeout(0);
}

void Application::ExitProcessNow(int code) {
  PlayerPrefs::Close();
  Log::CloseFile();
  // _Exit need not flush stdio buffers, so output still held in them could be lost without this.
  std::fflush(nullptr);
  std::_Exit(code);
}

bool Application::OpenURL(std::string_view url) {
  if (!IsWebLink(url)) {
    Log::Error("refused to open \"" + std::string(url) + "\": only http:// and https:// links are opened");
    return false;
  }
  const std::vector<std::string> argv = {"xdg-open", std::string(url)};
  std::string error;
  const Launcher& launcher = State().launcher;
  const bool started = launcher ? launcher(argv, error) : SpawnDetached(argv, error);
  if (!started) Log::Error("cannot open " + argv[1] + " in the browser: xdg-open: " + error);
  return started;
}

void Application::SetSleepTimeout(int seconds) {
  State().sleepTimeout = seconds;
  ApplySleepTimeout();
}

int Application::SleepTimeout() {
  return State().sleepTimeout;
}

void Application::ApplySleepTimeout() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (State().sleepTimeout > 0)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void Application::SetLauncherForTest(Launcher launcher) {
  State().launcher = std::move(launcher);
}

}  // namespace engine
