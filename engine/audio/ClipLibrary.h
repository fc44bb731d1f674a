#pragma once
// All the game's clips by name. A file ASSETS/sounds/NAME.wav (or .ogg) replaces the synthesised
// clip of that name. Every clip exists as soon as the library does; synthesised samples are made
// on first use, or ahead of it on a background thread. Clips live as long as the library and
// pointers to them stay valid. Look clips up when a scene is built, not per frame.
#include <filesystem>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/DataPaths.h"

namespace engine {

class ClipLibrary {
 public:
  // Construct after Audio::Init: with a sound device open, synthesis starts in the background at
  // once (SynthesiseInBackground); headless, nothing is synthesised until asked for, and the
  // silent back end never asks.
  explicit ClipLibrary(const std::filesystem::path& assetDir = DataPaths::AssetDir());
  // Waits for the clip being synthesised in the background, if any; the rest are not made.
  ~ClipLibrary();
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;

  // Null for a name the library does not hold.
  const AudioClip* Find(std::string_view name) const;
  std::size_t size() const { return clips_.size(); }

  // Makes every clip's samples on a background thread, effects first, one clip at a time.
  // A clip asked for meanwhile waits for its own synthesis only. Once per library.
  void SynthesiseInBackground();

 private:
  std::vector<std::unique_ptr<AudioClip>> clips_;
  std::vector<std::jthread> workers_;  // after clips_: joined before the clips go
};

}  // namespace engine
