/*
 * Checks how an animator picks a state from its parameters and plays that state's pictures on the
 * sprite renderer of the same object. The fixture builds a player with seven states; tests set
 * parameters, run frames with a fixed time step and read back the state, the frame index and the
 * sprite path. Selection happens during a frame, so a changed parameter shows only after the next
 * one has run.
 */
#include <gtest/gtest.h>

#include <string>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

namespace rendertest {
namespace {

using engine::AnimatorState;
using engine::FloatTest;

// A player-like animator: states in priority order, idle as the fallback.
class RenderAnimator : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    object = engine::GameObject::Create("Player");
    sprite = &object->AddComponent<engine::SpriteRenderer>("player/idle.svg", engine::Vec2{1, 1.4f});
    animator = &object->AddComponent<engine::Animator>();
    const std::vector<std::string> walk{"player/walk1.svg", "player/walk2.svg", "player/walk3.svg"};
    // The order of these calls is the priority: the first state whose conditions hold is chosen.
    // "idle" has no condition and so always holds, which is why it comes last; anything added
    // after it would never be reached.
    animator->AddState(AnimatorState("die", {"player/die.svg"}).Once().When("Dead"));
    animator->AddState(AnimatorState("attack", {"player/attack.svg"}).When("Shooting"));
    animator->AddState(
        AnimatorState("walkRight", walk, 10).Flip(false).When("Speed", FloatTest::Greater, 0.1f));
    animator->AddState(AnimatorState("walkLeft", walk, 10).Flip(true).When("Speed", FloatTest::Less, -0.1f));
    // Both conditions must hold. Mode 2 also satisfies "notZero" below, so "special" has to be
    // added before it.
    animator->AddState(
        AnimatorState("special", {"player/idle.svg"}).When("Mode", FloatTest::Equal, 2).When("Dead", false));
    animator->AddState(AnimatorState("notZero", {"player/idle.svg"}).When("Mode", FloatTest::NotEqual, 0));
    animator->AddState(AnimatorState("idle", {"player/idle.svg"}));
  }
  engine::GameObject* object = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
  engine::Animator* animator = nullptr;
};

struct SelectCase {
  bool dead, shooting;
  float speed, mode;
  const char* state;
};

// Sets the case's parameters, runs a frame and checks the state chosen.
void ExpectChosen(engine::Animator& animator, const SelectCase& c) {
  animator.SetBool("Dead", c.dead);
  animator.SetBool("Shooting", c.shooting);
  animator.SetFloat("Speed", c.speed);
  animator.SetFloat("Mode", c.mode);
  engine::Runtime::Frame(1.0 / 60.0);
  EXPECT_EQ(animator.currentStateName(), c.state)
      << "dead " << c.dead << " shooting " << c.shooting << " speed " << c.speed << " mode " << c.mode;
}

// Joins the animator fixture with a parameter, so each case starts with a fresh player and no
// state left over from the case before.
class RenderAnimatorSelect : public RenderAnimator, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(RenderAnimatorSelect, FirstStateWhoseConditionHoldsWins) {
  const SelectCase& c = GetParam();
  ExpectChosen(*animator, c);
}

// Several rows satisfy more than one state on purpose. With Dead, Shooting and Speed 1, "die",
// "attack" and "walkRight" all hold and "die" wins for being first.
const SelectCase kSelectCases[] = {
    {false, false, 0, 0, "idle"},      {false, false, 0.05f, 0, "idle"},  // not above the threshold
    {false, false, 1, 0, "walkRight"}, {false, false, -1, 0, "walkLeft"},  {false, true, 1, 0, "attack"},
    {true, true, 1, 0, "die"},         {false, false, 0, 2, "special"},    {true, false, 0, 2, "die"},
    {false, false, 0, 3, "notZero"},   {false, false, 0, -0.5f, "notZero"}};

INSTANTIATE_TEST_SUITE_P(Render, RenderAnimatorSelect, ::testing::ValuesIn(kSelectCases));

// One animator taken through every case and back, frame by frame: after each change of a parameter,
// a value set again unchanged, or a state added after play began, it chooses as a fresh one would.
TEST_F(RenderAnimator, ChoosesAfreshOnEveryChangeWithinOnePlay) {
  std::vector<SelectCase> walk;
  for (const SelectCase& c : kSelectCases) walk.push_back(c);
  // Going back in reverse gives every change between neighbouring cases in both directions; the
  // last case comes twice in a row at the turn.
  for (auto c = std::rbegin(kSelectCases); c != std::rend(kSelectCases); ++c) walk.push_back(*c);
  for (const SelectCase& c : walk) {
    // The second pass sets the same values again, so the choice must also stand when nothing has
    // changed.
    for (int repeat = 0; repeat < 2; ++repeat) {
      ExpectChosen(*animator, c);
    }
  }
  auto& other = engine::GameObject::Create("Other")->AddComponent<engine::Animator>();
  other.gameObject().AddComponent<engine::SpriteRenderer>("a.svg");
  other.AddState(AnimatorState("rest", {"a.svg"}).When("Resting"));
  Frames(1);
  ASSERT_EQ(other.currentStateName(), "rest") << "none holds: the first state";
  // This state has no condition, so it holds at once, while "rest" was only the fallback. The
  // animator must look through its states again although no parameter changed.
  other.AddState(AnimatorState("run", {"a.svg"}));
  Frames(1);
  EXPECT_EQ(other.currentStateName(), "run") << "a state added later is tried";
}

TEST_F(RenderAnimator, PlaysFramesOnTheSpriteRendererInScaledTime) {
  const engine::ParameterId speed = animator->Id("Speed");
  ASSERT_TRUE(speed.valid());
  animator->SetFloat(speed, -1);
  Frames(1, 0.05);  // enters walkLeft: frame 0
  EXPECT_EQ(animator->currentStateName(), "walkLeft");
  EXPECT_EQ(sprite->spritePath(), "player/walk1.svg");
  EXPECT_TRUE(sprite->flipX());
  // The entering frame does not count towards the state's time, so two steps of 0.05 s make 0.1 s,
  // one picture at 10 fps.
  Frames(2, 0.05);  // 0.1 s at 10 fps
  EXPECT_EQ(animator->currentFrame(), 1);
  EXPECT_EQ(sprite->spritePath(), "player/walk2.svg");
  // Four more steps bring the total to 0.3 s, the length of all three pictures, so the index wraps
  // from 2 to 0.
  Frames(4, 0.05);  // 0.3 s: loops back to the first frame
  EXPECT_EQ(animator->currentFrame(), 0);

  engine::Time::SetTimeScale(0);
  Frames(10, 0.05);
  EXPECT_EQ(animator->currentFrame(), 0) << "a paused game does not animate";
  // Put back before the next step, as the animator would otherwise stay frozen.
  engine::Time::SetTimeScale(1);

  animator->SetFloat(speed, 1);
  Frames(1, 0.05);
  EXPECT_EQ(animator->currentStateName(), "walkRight");
  EXPECT_FALSE(sprite->flipX());
  // Changing state starts its clock again at zero, though walkLeft had already run for 0.3 s.
  EXPECT_FLOAT_EQ(animator->stateTime(), 0);
}

TEST_F(RenderAnimator, AStateThatDoesNotLoopHoldsItsLastFrame) {
  // Two pictures at 10 fps last 0.2 s. The ten steps after the entering frame add 0.5 s, well past
  // the end, so the state is finished and stays on index 1.
  const AnimatorState fall = AnimatorState("fall", {"a.svg", "b.svg"}, 10).Once().When("Falling");
  auto& other = engine::GameObject::Create("Faller")->AddComponent<engine::Animator>();
  other.gameObject().AddComponent<engine::SpriteRenderer>("a.svg");
  other.AddState(fall);
  other.AddState(AnimatorState("rest", {"a.svg"}, 1));
  other.SetBool("Falling", true);
  Frames(1, 0.05);
  EXPECT_FALSE(other.stateFinished());
  Frames(10, 0.05);
  EXPECT_EQ(other.currentFrame(), 1);
  EXPECT_TRUE(other.stateFinished());
  EXPECT_EQ(other.gameObject().GetComponent<engine::SpriteRenderer>()->spritePath(), "b.svg");
}

TEST_F(RenderAnimator, StringAndIdOverloadsAgreeAndUnknownNamesReportOnce) {
  const engine::ParameterId dead = animator->Id("Dead");
  animator->SetBool("Dead", true);
  EXPECT_TRUE(animator->GetBool(dead));
  animator->SetBool(dead, false);
  EXPECT_FALSE(animator->GetBool("Dead"));
  EXPECT_FALSE(animator->Id("Nope").valid());

  // Started after the lookup of "Nope" above, so only the errors of the calls below are counted.
  engine::Log::Capture log;
  for (int i = 0; i < 5; ++i) animator->SetBool("Nope", true);
  EXPECT_FALSE(animator->GetBool("Nope"));
  animator->SetFloat("Dead", 3);  // a bool, not a float
  EXPECT_FALSE(animator->GetBool("Dead"));
  // Five sets and one get of "Nope" give a single error; using the bool "Dead" as a float gives
  // the second.
  EXPECT_EQ(ErrorCount(log), 2);
  EXPECT_TRUE(MentionsError(log, "Nope"));
}

TEST_F(RenderAnimator, CopyHasTheSameStatesAndIdsAndItsOwnSprite) {
  // Taken from the original and used on the copy below, which works only if copying keeps the
  // parameter ids.
  const engine::ParameterId dead = animator->Id("Dead");
  Frames(1);
  engine::GameObject* copy = engine::GameObject::Instantiate(*object, {3, 0, 0}, 0);
  auto* copied = copy->GetComponent<engine::Animator>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->stateCount(), animator->stateCount());
  copied->SetBool(dead, true);
  Frames(1);
  EXPECT_EQ(copied->currentStateName(), "die");
  // The two share no parameter values: setting Dead on the copy leaves the original idle, with its
  // own picture.
  EXPECT_EQ(animator->currentStateName(), "idle");
  EXPECT_EQ(copy->GetComponent<engine::SpriteRenderer>()->spritePath(), "player/die.svg");
  EXPECT_EQ(sprite->spritePath(), "player/idle.svg");
}

}  // namespace
}  // namespace rendertest
