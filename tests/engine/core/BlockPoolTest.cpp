/*
 * Checks that memory once freed serves later requests, first on the pool itself and then through
 * game objects copied and destroyed in waves. Results are read as differences in
 * SystemAllocations(), since work done before a test may already have moved the count.
 */
#include "CoreFixture.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Routine.h"

using engine::BlockPool;
using engine::GameObject;

namespace {

TEST(BlockPoolTest, AFreedBlockServesTheNextOfItsSize) {
  for (const std::size_t size :
       {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{200}, std::size_t{4096}}) {
    SCOPED_TRACE(size);
    void* first = BlockPool::Take(size);
    BlockPool::Give(first, size);
    // Read after the first Take, which may itself have gone to the system; only the second Take
    // must leave the count alone.
    const std::size_t taken = BlockPool::SystemAllocations();
    void* again = BlockPool::Take(size);
    EXPECT_EQ(again, first);
    EXPECT_EQ(BlockPool::SystemAllocations(), taken);
    BlockPool::Give(again, size);
  }
}

TEST(BlockPoolTest, BlocksBeyondTheLargestClassGoStraightToTheSystem) {
  const std::size_t before = BlockPool::SystemAllocations();
  // 65536 bytes a time. Were the first block kept for reuse, rounds two and three would take
  // nothing new and the count would end at before + 1.
  for (int i = 0; i < 3; ++i) BlockPool::Give(BlockPool::Take(64 * 1024), 64 * 1024);
  EXPECT_EQ(BlockPool::SystemAllocations(), before + 3);
}

// A ball as the level copies it: a body with a child, behaviours, and a sequence started per copy.
class Waiter : public engine::BehaviourOf<Waiter> {
 public:
  void Start() override { StartCoroutine(Wait()); }
  engine::Routine Wait() {
    co_await engine::WaitForSeconds(0.05);
    ++woke;
  }
  int woke = 0;
};
class Plain : public engine::BehaviourOf<Plain> {};

class PooledCopiesTest : public coretest::CoreTest {};

TEST_F(PooledCopiesTest, WaveAfterWaveOfCopiesTakesNothingNewFromTheSystem) {
  GameObject* tpl = GameObject::Create("Ball");
  // Kept inactive so that the template's own Waiter does not start; only the copies, which come to
  // life on Instantiate, run the sequence.
  tpl->SetActive(false);
  tpl->AddComponent<Waiter>();
  GameObject* child = GameObject::Create("Shine", &tpl->transform());
  child->AddComponent<Plain>();
  GameObject::Create("Spark", &child->transform())->AddComponent<Plain>();
  GameObject* holder = GameObject::Create("BallHandler");

  auto wave = [&] {
    std::vector<GameObject*> copies;
    for (int i = 0; i < 6; ++i) copies.push_back(GameObject::Instantiate(*tpl, &holder->transform()));
    RunFor(0.1);  // each copy's sequence runs out
    for (GameObject* c : copies) {
      EXPECT_EQ(c->GetComponent<Waiter>()->woke, 1);
      GameObject::Destroy(c);
    }
    // Destroy takes effect at the end of a frame, so this frame hands the memory back before the
    // next wave asks for it.
    Frames(1);
  };
  // Warm-up: these waves may still take from the system. The five after them, 30 copies in all,
  // may not.
  wave();
  wave();
  const std::size_t settled = BlockPool::SystemAllocations();
  for (int i = 0; i < 5; ++i) wave();
  EXPECT_EQ(BlockPool::SystemAllocations(), settled)
      << "objects, behaviours, child lists and sequences reuse the last wave's memory";
  EXPECT_EQ(holder->transform().childCount(), 0);
}

}  // namespace
