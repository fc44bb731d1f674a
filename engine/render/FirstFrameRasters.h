#pragma once
// The rasters a start's first frame loads from the store, read again at the next start on a
// thread of their own while the window's renderer is being made: the GL driver's start holds the
// main thread for tens of milliseconds, and the menu's first frame would otherwise read its
// megabytes of rasters only after it. The keys are kept beside the rasters; the store checks each
// file against its key as always, so changed art or another window size is simply read afresh.
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/RasterStore.h"

struct SDL_Surface;

namespace engine {

class FirstFrameRasters {
 public:
  // Begins reading what the last start's first frame loaded from the store in `storeDir`.
  explicit FirstFrameRasters(std::filesystem::path storeDir);
  ~FirstFrameRasters();
  FirstFrameRasters(const FirstFrameRasters&) = delete;
  FirstFrameRasters& operator=(const FirstFrameRasters&) = delete;

  // A new surface for `key`: the one read ahead when there is one (waiting for it while it is
  // being read), else `store`'s. Until Finish, the keys asked for are noted unless `note` is
  // false (what is made ahead in the background is no part of the frame). Any thread.
  SDL_Surface* Load(const RasterStore& store, const RasterKey& key, RasterOffset& offset, bool note = true);
  // The first frame is on screen: keeps the keys it asked for, for the next start, if they
  // changed, and lets go of what was read ahead and not asked for. Later calls do nothing.
  void Finish();

  std::size_t served() const;  // rasters handed out from the read-ahead

  // Where the keys are kept, in the store's folder.
  static std::filesystem::path ListFile(const std::filesystem::path& storeDir);

  // The one a window's start uses; Load passes through to the store without it.
  static void StartForProcess(const std::filesystem::path& storeDir);
  static SDL_Surface* LoadForProcess(const RasterStore& store, const RasterKey& key, RasterOffset& offset,
                                     bool note = true);
  static void FinishForProcess();

 private:
  struct Noted {
    std::string source;
    int width = 0, fitW = 0, fitH = 0;
    std::uint32_t format = 0;
    bool trimmed = false;
    RasterKey key() const { return {source, width, fitW, fitH, format, trimmed}; }
  };
  struct Ahead {
    SDL_Surface* surface = nullptr;
    RasterOffset offset;
    bool read = false;
  };
  void ReadAll();
  static std::string Encode(const std::vector<Noted>& keys);
  static std::vector<Noted> Decode(const std::string& bytes);

  const std::filesystem::path dir_;
  const RasterStore store_;
  std::vector<Noted> listed_;  // as the last start left them
  std::string listedBytes_;
  mutable std::mutex mutex_;
  std::condition_variable readOne_;
  std::map<std::filesystem::path, Ahead> ahead_;
  std::vector<Noted> noted_;
  bool noting_ = true;
  std::size_t served_ = 0;
  std::thread reader_;
};

}  // namespace engine
