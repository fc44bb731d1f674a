// Per-frame costs of drawing: the world pass over a level's worth of sprites, cache hits for
// textures and text, and animators choosing their state.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Viewport.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WorldPass.h"

namespace {

std::string BenchSvg() {
  const auto path = std::filesystem::temp_directory_path() / "splitshot-bench-ball.svg";
  std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                         "<circle cx='50' cy='50' r='48' fill='#e8283a'/></svg>";
  return path.string();
}

// A small software target: the CPU side of the pass dominates, not the pixel fill.
struct Target {
  Target() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 480, 270, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~Target() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

void BM_WorldPassSprites(benchmark::State& state) {
  engine::Runtime::Reset();
  const std::string ball = BenchSvg();
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject* o = engine::GameObject::Create("Ball");
    o->transform().SetPosition({static_cast<float>(i % 19) - 9, static_cast<float>(i / 19 % 10) - 5, 0});
    o->AddComponent<engine::SpriteRenderer>(ball, engine::Vec2{0.3f, 0.3f}).SetSortingOrder(i % 3);
  }
  Target target;
  engine::TextureCache textures(target.renderer);
  engine::WorldPass pass;
  const engine::Viewport view = engine::Viewport::Letterbox(480, 270);
  for (auto _ : state) {
    pass.Draw(target.renderer, textures, view);
    SDL_RenderFlush(target.renderer);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  engine::Runtime::Reset();
}
BENCHMARK(BM_WorldPassSprites)->Arg(50)->Arg(300);

void BM_TextureCacheHit(benchmark::State& state) {
  Target target;
  engine::TextureCache textures(target.renderer);
  const engine::SpriteId ball = engine::SpriteAssets::Intern(BenchSvg());
  textures.Get(ball, {120, 120});
  for (auto _ : state) benchmark::DoNotOptimize(textures.Get(ball, {118, 121}));
}
BENCHMARK(BM_TextureCacheHit);

void BM_TextCacheHit(benchmark::State& state) {
  Target target;
  engine::TextCache text(target.renderer);
  text.Get({"Score 123456", 36, true});
  for (auto _ : state) benchmark::DoNotOptimize(text.Get({"Score 123456", 36, true}));
}
BENCHMARK(BM_TextCacheHit);

void BM_AnimatorsPerFrame(benchmark::State& state) {
  engine::Runtime::Reset();
  engine::ParameterId speed;
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject* o = engine::GameObject::Create("Walker");
    o->AddComponent<engine::SpriteRenderer>("player/idle.svg");
    auto& a = o->AddComponent<engine::Animator>();
    a.AddState(engine::AnimatorState("die", {"player/die.svg"}).Once().When("Dead"));
    a.AddState(engine::AnimatorState("walk", {"player/walk1.svg", "player/walk2.svg"}, 10)
                   .When("Speed", engine::FloatTest::Greater, 0.1f));
    a.AddState(engine::AnimatorState("idle", {"player/idle.svg"}));
    speed = a.Id("Speed");
    animators.push_back(&a);
  }
  float v = 0;
  for (auto _ : state) {
    v = v > 0 ? 0 : 1;
    for (engine::Animator* a : animators) a->SetFloat(speed, v);
    engine::Runtime::Frame(1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  engine::Runtime::Reset();
}
BENCHMARK(BM_AnimatorsPerFrame)->Arg(100);

}  // namespace
