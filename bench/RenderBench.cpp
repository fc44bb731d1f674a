// Per-frame costs of drawing: a frame of level 30 at 1080p beside bare SDL drawing the same quads,
// the world pass over a level's worth of sprites, cache hits for textures and text, and animators
// choosing their state.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameRun.h"
#include "engine/app/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Viewport.h"
#include "engine/render/Animator.h"
#include "engine/render/BlitLog.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WorldPass.h"

namespace {

std::string BenchSvg() {
  const auto path = std::filesystem::temp_directory_path() / "splitshot-bench-ball.svg";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // its path is returned. Each call rewrites the same file.
  std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                         "<circle cx='50' cy='50' r='48' fill='#e8283a'/></svg>";
  return path.string();
}

// A software target; small by default, so that the CPU side of a pass dominates, not the pixel fill.
struct Target {
  explicit Target(int w = 480, int h = 270) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
  }
  // The renderer draws into the surface's pixels, so it goes first. Whatever holds textures of
  // this renderer must be declared after the Target, so that it is destroyed before it.
  ~Target() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

// Bare SDL drawing a recorded frame's quads: the same count, places and sizes, each from a texture
// of exactly its drawn size (a disc with a soft edge, blended, as a sprite is), never turned.
class BareQuads {
 public:
  explicit BareQuads(SDL_Renderer* renderer) : renderer_(renderer) {}
  // Textures belong to the renderer, which therefore has to outlive this object.
  ~BareQuads() {
    for (auto& [size, texture] : textures_) SDL_DestroyTexture(texture);
  }
  // A copy would hold the same texture pointers and destroy them a second time.
  BareQuads(const BareQuads&) = delete;
  BareQuads& operator=(const BareQuads&) = delete;

  // Makes the textures a frame needs; outside the timed part.
  void Prepare(const std::vector<engine::BlitRecord>& quads) {
    for (const engine::BlitRecord& q : quads) TextureOf(Size(q.w), Size(q.h));
  }
  // Repaints the whole target, then copies the quads in their recorded order, so later ones cover
  // earlier ones as in the game's frame. If Prepare has seen the same quads, every TextureOf call
  // here is a plain map lookup, because both round sizes through Size.
  void Draw(const std::vector<engine::BlitRecord>& quads, int w, int h) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, 90, 140, 200, 255);
    const SDL_Rect field{0, 0, w, h};
    SDL_RenderFillRect(renderer_, &field);
    for (const engine::BlitRecord& q : quads) {
      const SDL_Rect dst{static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y)), Size(q.w),
                         Size(q.h)};
      SDL_RenderCopy(renderer_, TextureOf(dst.w, dst.h), nullptr, &dst);
    }
    // SDL may queue draw commands; flushing makes the rasterising happen inside the caller's timed
    // span.
    SDL_RenderFlush(renderer_);
  }
  std::size_t bytes() const { return bytes_; }

 private:
  // Rounds to whole pixels but never below 1, since a quad 0.3 wide would otherwise ask for a
  // surface of width 0.
  static int Size(float v) { return std::max(1, static_cast<int>(std::lround(v))); }
  SDL_Texture* TextureOf(int w, int h) {
    // A single lookup both finds and reserves the entry: an existing size returns at once, a new
    // one gets a null slot that is filled below.
    auto [it, fresh] = textures_.try_emplace({w, h}, nullptr);
    if (!fresh) return it->second;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    const float cx = static_cast<float>(w) / 2.f, cy = static_cast<float>(h) / 2.f;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f - cx) / cx,
                    dy = (static_cast<float>(y) + 0.5f - cy) / cy;
        // The distance from the centre, 1 at the rim, is turned back into pixels and clamped,
        // which leaves a fade about one pixel wide. For a 100 x 100 disc, pixel (99, 50) has dx
        // 0.99 and dy 0.01, so edge is about 0.5 and alpha 126; at (97, 50) edge clamps to 1; the
        // corners come out negative and clamp to 0.
        const float edge = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * std::min(cx, cy), 0.f, 1.f);
        // The pitch is in bytes and may include padding, so the row step is pitch / 4 pixels
        // rather than w. Alpha sits in the top byte, as ARGB8888 lays it out.
        px[y * (s->pitch / 4) + x] = (static_cast<Uint32>(edge * 255) << 24) | 0xE8283Au;
      }
    }
    it->second = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_SetTextureBlendMode(it->second, SDL_BLENDMODE_BLEND);
    bytes_ += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    SDL_FreeSurface(s);
    return it->second;
  }

  SDL_Renderer* renderer_;
  std::map<std::pair<int, int>, SDL_Texture*> textures_;
  std::size_t bytes_ = 0;
};

// Takes a copy because nth_element reorders its input. An even count yields the upper of the two
// middle values: {4, 1, 3, 2} gives 3. An empty list gives 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// A frame of level 30 a minute in (the bot playing) drawn by the game into a 1920 x 1080 software
// target, and right after it the same quads drawn by bare SDL. The time column is the game's frame;
// ratio is the median game frame over the median bare frame of the same run.
void BM_Level30Frame1080p(benchmark::State& state) {
  constexpr int kW = 1920, kH = 1080;
  bench::LevelAtOneMinute level(true);
  if (!level.error().empty()) {
    state.SkipWithError(level.error().c_str());
    return;
  }
  Target target(kW, kH);
  BareQuads bare(target.renderer);
  std::vector<engine::BlitRecord> quads;
  // Room taken in advance, so that logging up to 4096 quads does not grow the vector while the
  // game's frame is being timed.
  quads.reserve(4096);
  double scaled = 0, switches = 0, count = 0;
  std::vector<double> game, baseline;
  {
    engine::FrameDrawer drawer(target.renderer);
    const engine::Viewport view = engine::Viewport::Letterbox(kW, kH);
    for (int i = 0; i < 30; ++i) {  // what the level shows is rasterised before the timed frames
      engine::Runtime::Frame(bench::kFrame);
      drawer.Draw(view);
      SDL_RenderFlush(target.renderer);
    }
    for (auto _ : state) {
      // The game's update runs before the clock starts; only drawing and flushing are measured.
      engine::Runtime::Frame(bench::kFrame);
      quads.clear();
      engine::BlitLog::Start(&quads);
      const auto start = std::chrono::steady_clock::now();
      drawer.Draw(view);
      SDL_RenderFlush(target.renderer);
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      engine::BlitLog::Stop();
      // Manual time is given in seconds, while took is in milliseconds.
      state.SetIterationTime(took.count() / 1000);
      game.push_back(took.count());

      // Sizes that first appear in this frame get their textures here, before the bare clock
      // starts.
      bare.Prepare(quads);
      const auto bareStart = std::chrono::steady_clock::now();
      bare.Draw(quads, kW, kH);
      const std::chrono::duration<double, std::milli> bareTook = std::chrono::steady_clock::now() - bareStart;
      baseline.push_back(bareTook.count());

      count += static_cast<double>(quads.size());
      switches += engine::TextureSwitches(quads);
      for (const engine::BlitRecord& q : quads) {
        // Counts a quad when either rounded side differs from its texture: 118.4 wide from a
        // texture 118 wide is not scaled, 118.6 is.
        scaled += (std::lround(q.w) != q.textureW || std::lround(q.h) != q.textureH) ? 1 : 0;
      }
    }
    // Read inside the block because the drawer and its textures end with it.
    state.counters["texture_mb"] = static_cast<double>(drawer.textures().stats().bytes) / (1 << 20);
  }
  // The totals gathered over all frames become averages per frame below, whereas the times are
  // reported as medians, which a few slow frames barely move.
  const double n = static_cast<double>(state.iterations());
  state.counters["game_ms"] = Median(game);
  state.counters["bare_ms"] = Median(baseline);
  state.counters["ratio"] = Median(game) / Median(baseline);
  state.counters["quads"] = count / n;
  state.counters["scaled_quads"] = scaled / n;
  state.counters["texture_switches"] = switches / n;
  state.counters["bare_texture_mb"] = static_cast<double>(bare.bytes()) / (1 << 20);
}
BENCHMARK(BM_Level30Frame1080p)
    ->Iterations(120)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_WorldPassSprites(benchmark::State& state) {
  // Starts from an empty scene, so objects left by another benchmark are not drawn and counted in
  // the time.
  engine::ResetEngine();
  const std::string ball = BenchSvg();
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject* o = engine::GameObject::Create("Ball");
    // Spreads the sprites over a grid with x from -9 to 9 and y from -5 to 4: sprite 45 lands at
    // (-2, -3). That makes 190 places, so with 300 sprites the last 110 share a place with an
    // earlier one.
    o->transform().SetPosition({static_cast<float>(i % 19) - 9, static_cast<float>(i / 19 % 10) - 5, 0});
    // The orders 0, 1, 2 alternate, so creation order is not the drawing order and the pass has
    // sorting to deal with.
    o->AddComponent<engine::SpriteRenderer>(ball, engine::Vec2{0.3f, 0.3f}).SetSortingOrder(i % 3);
  }
  Target target;
  engine::TextureCache textures(target.renderer);
  engine::WorldPass pass;
  const engine::Viewport view = engine::Viewport::Letterbox(480, 270);
  // No engine frame runs in the loop, so every iteration draws the same unchanged scene.
  for (auto _ : state) {
    pass.Draw(target.renderer, textures, view);
    SDL_RenderFlush(target.renderer);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  engine::ResetEngine();
}
BENCHMARK(BM_WorldPassSprites)->Arg(50)->Arg(300);

void BM_TextureCacheHit(benchmark::State& state) {
  Target target;
  engine::TextureCache textures(target.renderer);
  const engine::SpriteId ball = engine::SpriteAssets::Intern(BenchSvg());
  // Makes the entry before timing. The loop then asks for 118 x 121, close to this size but not
  // equal, so the lookup has to deal with a near match as well.
  textures.Get(ball, {120, 120});
  for (auto _ : state) benchmark::DoNotOptimize(textures.Get(ball, {118, 121}));
}
BENCHMARK(BM_TextureCacheHit);

void BM_TextCacheHit(benchmark::State& state) {
  Target target;
  engine::TextCache text(target.renderer);
  // The first request pays for making the text; the loop repeats exactly the same key.
  text.Get({"Score 123456", 36, true});
  for (auto _ : state) benchmark::DoNotOptimize(text.Get({"Score 123456", 36, true}));
}
BENCHMARK(BM_TextCacheHit);

void BM_AnimatorsPerFrame(benchmark::State& state) {
  engine::ResetEngine();
  engine::ParameterId speed;
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject* o = engine::GameObject::Create("Walker");
    o->AddComponent<engine::SpriteRenderer>("player/idle.svg");
    auto& a = o->AddComponent<engine::Animator>();
    // "Dead" is not set here, so the choice is between walk, which needs Speed above 0.1, and
    // idle, which has no condition and comes last.
    a.AddState(engine::AnimatorState("die", {"player/die.svg"}).Once().When("Dead"));
    a.AddState(engine::AnimatorState("walk", {"player/walk1.svg", "player/walk2.svg"}, 10)
                   .When("Speed", engine::FloatTest::Greater, 0.1f));
    a.AddState(engine::AnimatorState("idle", {"player/idle.svg"}));
    // Overwritten on each pass: the id from the last animator is used for all of them below, which
    // relies on a name having the same id in every animator.
    speed = a.Id("Speed");
    animators.push_back(&a);
  }
  float v = 0;
  for (auto _ : state) {
    // Flips between 1 and 0, starting with 1, so the walk condition changes on every frame and no
    // animator can settle in one state.
    v = v > 0 ? 0 : 1;
    for (engine::Animator* a : animators) a->SetFloat(speed, v);
    // Runs a whole engine frame, so the time covers everything the frame does for these objects,
    // not the animators' choice alone.
    engine::Runtime::Frame(1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  engine::ResetEngine();
}
BENCHMARK(BM_AnimatorsPerFrame)->Arg(100);

}  // namespace
