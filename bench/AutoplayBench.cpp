// The autoplay bot's look ahead alone, on seeded fields shaped like play: balls of every size
// spread over the field, about a third of them low around the player, moving and falling as the
// level's balls do. range(0) is the number of balls: 3 as in a duel, 16 as in level 30 a minute in.
// Its cost is part of every frame the bot plays, so this is the figure to watch when changing it.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "automation/AutoplayAim.h"

namespace {

struct Field {
  autoplay::PlayerView player;
  std::vector<autoplay::BallView> balls;
};

std::vector<Field> MakeFields(int ballsPerField) {
  std::mt19937 rng(20261224);
  std::uniform_real_distribution<float> across(-8.5f, 8.5f), height(-2.5f, 5.0f), speed(-4.0f, 4.0f),
      unit(0, 1);
  const float radii[] = {0.25f, 0.45f, 0.7f, 1.0f};
  std::vector<Field> fields(512);
  for (Field& f : fields) {
    f.player.x = across(rng);
    f.player.muzzleX = f.player.x + 0.45f;
    f.player.muzzleY = -2.55f;
    f.player.shotBusy = unit(rng) < 0.5f;
    f.balls.resize(static_cast<size_t>(ballsPerField));
    for (size_t i = 0; i < f.balls.size(); ++i) {
      autoplay::BallView& b = f.balls[i];
      b.radius = radii[rng() % 4];
      b.position = {across(rng), i % 3 == 0 ? -3.8f + b.radius + unit(rng) * 2.0f : height(rng)};
      b.velocity = {speed(rng), speed(rng) * 2};
      b.gravity = 9.81f;
    }
  }
  return fields;
}

void BM_AutoplayLookAhead(benchmark::State& state) {
  const std::vector<Field> fields = MakeFields(static_cast<int>(state.range(0)));
  size_t next = 0;
  int walks = 0;
  for (auto _ : state) {
    const Field& f = fields[next];
    next = next + 1 == fields.size() ? 0 : next + 1;
    const autoplay::Decision d = autoplay::Decide(f.player, f.balls);
    walks += d.walk;
    benchmark::DoNotOptimize(walks);
  }
}

}  // namespace

BENCHMARK(BM_AutoplayLookAhead)
    ->ArgName("balls")
    ->Arg(3)
    ->Arg(16)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
