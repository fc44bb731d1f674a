/*
 * Asks fontconfig for a family's font file, and can look up the two game fonts ahead of time on
 * another thread. Both game fonts are matched within one loaded configuration, and only copied
 * strings leave it. StartFindingGameFonts leaves a future behind a mutex; FindGameFonts takes it
 * and waits, or looks the fonts up itself when there is none.
 */
#include "engine/render/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <mutex>

namespace engine {
namespace {

std::optional<std::string> Match(FcConfig* config, std::string_view family, bool bold) {
  const std::string name = std::string(family) + (bold ? ":bold" : "");
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  if (!pattern) return std::nullopt;
  // FcFontMatch expects both substitutions to have been made in the pattern first.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<std::string> file;
  FcChar8* matchedFamily = nullptr;
  FcChar8* path = nullptr;
  // Both strings belong to `match`, so the path is copied before the pattern is destroyed. The
  // family must equal the first name exactly, case included.
  if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
      FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
      family == reinterpret_cast<const char*>(matchedFamily)) {
    file = reinterpret_cast<const char*>(path);
  }
  FcPatternDestroy(match);
  return file;
}

// A configuration of our own, released after the look-up: fontconfig's global one lives until
// FcFini, which nobody calls, and shows up as a leak under the sanitizers.
template <class F>
auto WithConfig(F&& f) -> decltype(f(nullptr)) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  auto result = f(config);
  FcConfigDestroy(config);
  return result;
}

}  // namespace

std::optional<std::string> FindFontFile(std::string_view family, bool bold) {
  return WithConfig([&](FcConfig* config) { return Match(config, family, bold); });
}

namespace {

FontFiles LookUpGameFonts() {
  return WithConfig([](FcConfig* config) {
    FontFiles files;
    if (auto regular = Match(config, "DejaVu Sans", false)) files.regular = *regular;
    if (auto bold = Match(config, "DejaVu Sans", true)) files.bold = *bold;
    return files;
  });
}

std::mutex aheadMutex;
std::future<FontFiles> ahead;

}  // namespace

FontFiles FindGameFonts() {
  std::future<FontFiles> started;
  {
    const std::lock_guard<std::mutex> lock(aheadMutex);
    // Moved out so that get() waits without holding the mutex, and the next call finds no future.
    started = std::move(ahead);
  }
  // Taken once: a later look-up sees fonts installed since.
  return started.valid() ? started.get() : LookUpGameFonts();
}

void StartFindingGameFonts() {
  const std::lock_guard<std::mutex> lock(aheadMutex);
  // The async policy forces a thread; the default one may put the work off until get().
  if (!ahead.valid()) ahead = std::async(std::launch::async, LookUpGameFonts);
}

}  // namespace engine
