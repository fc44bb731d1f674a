/*
 * Reads the rasters on a saved list of keys on a worker thread and hands them to callers that ask
 * for the same files, while noting the keys asked for this time. The constructor lists the
 * expected files in a map, ReadAll fills the entries, and Load waits for an entry and takes it
 * out. Finish ends the thread, frees what is left and saves the new list. One mutex guards the
 * map, the notes and the counter; raster reads and the list's writing happen outside it.
 */
#include "engine/render/FirstFrameRasters.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr char kMagic[8] = {'S', 'S', 'F', 'I', 'R', 'S', 'T', '1'};
// A menu frame loads a few dozen rasters; more than this is not a first frame worth reading ahead.
constexpr std::size_t kMostKeys = 64;
constexpr std::uint64_t kLargestSource = 4u << 20;

template <class T>
void Put(std::string& out, T value) {
  // Raw bytes in the machine's own order, which is why Encode casts each number to a fixed width;
  // Take must read the same types in the same order.
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
bool Take(const std::string& in, std::size_t& at, T& value) {
  // `at` never passes the end, so the subtraction cannot wrap. Too short an input leaves `at` and
  // `value` untouched.
  if (in.size() - at < sizeof value) return false;
  std::memcpy(&value, in.data() + at, sizeof value);
  at += sizeof value;
  return true;
}

std::unique_ptr<FirstFrameRasters>& ForProcess() {
  static std::unique_ptr<FirstFrameRasters> instance;
  return instance;
}

}  // namespace

fs::path FirstFrameRasters::ListFile(const fs::path& storeDir) {
  return storeDir / "first-frame.keys";
}

FirstFrameRasters::FirstFrameRasters(fs::path storeDir) : dir_(std::move(storeDir)), store_(dir_) {
  if (dir_.empty()) return;
  std::ifstream in(ListFile(dir_), std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  // The upper bound is 64 keys of 4 MiB each, 256 MiB, checked before memory is taken for the
  // file.
  if (size <= 0 || size > static_cast<std::streamoff>(kMostKeys * kLargestSource)) return;
  listedBytes_.resize(static_cast<std::size_t>(size));
  if (!in.seekg(0).read(listedBytes_.data(), size)) return;
  listed_ = Decode(listedBytes_);
  if (listed_.empty()) return;
  // Every entry is in place before the thread starts: an early Load then finds its file and waits,
  // instead of reading it a second time.
  for (const Noted& n : listed_) ahead_.emplace(store_.FileOf(n.key()), Ahead{});
  reader_ = std::thread([this] { ReadAll(); });
}

FirstFrameRasters::~FirstFrameRasters() {
  // The thread uses the map, the mutex and the store, so it must end before any of them goes.
  if (reader_.joinable()) reader_.join();
  for (auto& [file, a] : ahead_) SDL_FreeSurface(a.surface);
}

void FirstFrameRasters::ReadAll() {
  for (const Noted& n : listed_) {
    RasterOffset offset;
    SDL_Surface* surface = store_.Load(n.key(), offset);
    const std::lock_guard<std::mutex> lock(mutex_);
    Ahead& a = ahead_[store_.FileOf(n.key())];
    if (a.read) {
      SDL_FreeSurface(surface);  // listed twice
    } else {
      // A null surface is marked read as well; otherwise a Load waiting for this file would not
      // wake until Finish.
      a = {surface, offset, true};
    }
    readOne_.notify_all();
  }
}

SDL_Surface* FirstFrameRasters::Load(const RasterStore& store, const RasterKey& key, RasterOffset& offset,
                                     bool note) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Only this very store: another folder's file of the same name is not the one read ahead.
    if (store.dir() == dir_) {
      // Noted even when the read-ahead is about to serve it, or the next start's list would lose
      // it. Keys beyond the 64th are not noted.
      if (note && noting_ && noted_.size() < kMostKeys) {
        noted_.push_back({std::string(key.source), key.width, key.fitW, key.fitH, key.format, key.trimmed});
      }
      // Looked up again after each wake: Finish may have let everything go meanwhile.
      const fs::path file = store.FileOf(key);
      readOne_.wait(lock, [&] {
        const auto found = ahead_.find(file);
        return found == ahead_.end() || found->second.read;
      });
      const auto it = ahead_.find(file);
      if (it != ahead_.end()) {
        SDL_Surface* surface = it->second.surface;
        offset = it->second.offset;
        // The surface now belongs to the caller, so asking again for the same key goes to the
        // store. An entry without a surface falls through to the store too.
        ahead_.erase(it);
        if (surface) {
          ++served_;
          return surface;
        }
      }
    }
  }
  return store.Load(key, offset);
}

void FirstFrameRasters::Finish() {
  // Joined before the lock is taken: ReadAll needs the mutex for each raster, so joining while
  // holding it could wait for ever.
  if (reader_.joinable()) reader_.join();
  std::vector<Noted> noted;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!noting_) return;
    noting_ = false;
    noted.swap(noted_);
    for (auto& [file, a] : ahead_) SDL_FreeSurface(a.surface);
    ahead_.clear();
  }
  readOne_.notify_all();
  std::error_code ec;
  if (dir_.empty() || !fs::is_directory(dir_, ec)) return;  // nothing was ever kept
  const std::string bytes = Encode(noted);
  if (bytes == listedBytes_) return;
  const fs::path target = ListFile(dir_);
  // Written beside the list and renamed over it, so a failed write leaves the old list whole. The
  // process id keeps two running processes from sharing a temporary file.
  const fs::path temp = target.string() + ".tmp" + std::to_string(getpid());
  bool ok = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    ok = static_cast<bool>(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush());
  }
  if (ok) fs::rename(temp, target, ec);
  if (!ok || ec) fs::remove(temp, ec);
}

std::size_t FirstFrameRasters::served() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return served_;
}

std::string FirstFrameRasters::Encode(const std::vector<Noted>& keys) {
  // The header takes 12 bytes and each key 32 plus its source: one key with a 100-byte source
  // makes 144 bytes.
  std::string out(kMagic, sizeof kMagic);
  Put(out, static_cast<std::uint32_t>(keys.size()));
  for (const Noted& n : keys) {
    Put(out, static_cast<std::int32_t>(n.width));
    Put(out, static_cast<std::int32_t>(n.fitW));
    Put(out, static_cast<std::int32_t>(n.fitH));
    Put(out, n.format);
    Put(out, static_cast<std::uint32_t>(n.trimmed ? 1 : 0));
    Put(out, static_cast<std::uint64_t>(n.source.size()));
    out += n.source;
  }
  return out;
}

// Anything short, long or odd reads as no list: the next first frame writes a good one.
std::vector<FirstFrameRasters::Noted> FirstFrameRasters::Decode(const std::string& in) {
  if (in.size() < sizeof kMagic || std::memcmp(in.data(), kMagic, sizeof kMagic) != 0) return {};
  std::size_t at = sizeof kMagic;
  std::uint32_t count = 0;
  // The count is checked before the vector is sized, so a damaged file cannot ask for a huge
  // allocation.
  if (!Take(in, at, count) || count > kMostKeys) return {};
  std::vector<Noted> keys(count);
  for (Noted& n : keys) {
    std::int32_t width = 0, fitW = 0, fitH = 0;
    std::uint32_t trimmed = 0;
    std::uint64_t size = 0;
    if (!Take(in, at, width) || !Take(in, at, fitW) || !Take(in, at, fitH) || !Take(in, at, n.format) ||
        !Take(in, at, trimmed) || !Take(in, at, size) || size > kLargestSource || in.size() - at < size)
      return {};
    n.width = width;
    n.fitW = fitW;
    n.fitH = fitH;
    n.trimmed = trimmed != 0;
    n.source.assign(in, at, static_cast<std::size_t>(size));
    at += static_cast<std::size_t>(size);
  }
  if (at != in.size()) return {};
  return keys;
}

void FirstFrameRasters::StartForProcess(const fs::path& storeDir) {
  // The first folder given holds for the whole process. The instance stays after Finish, when its
  // loads simply go to the store.
  if (!ForProcess()) ForProcess() = std::make_unique<FirstFrameRasters>(storeDir);
}

SDL_Surface* FirstFrameRasters::LoadForProcess(const RasterStore& store, const RasterKey& key,
                                               RasterOffset& offset, bool note) {
  FirstFrameRasters* ahead = ForProcess().get();
  return ahead ? ahead->Load(store, key, offset, note) : store.Load(key, offset);
}

void FirstFrameRasters::FinishForProcess() {
  if (ForProcess()) ForProcess()->Finish();
}

}  // namespace engine
