#include "CoreFixture.h"
#include "engine/core/Ref.h"
#include "support/Misuse.h"

namespace {

using engine::GameObject;
using engine::Ref;

class RefTest : public coretest::CoreTest {};

// Reaching through an empty reference is the caller's fault: the checks say which kind it was.
TEST_F(RefTest, ReachingThroughADeadOrUnsetReferenceIsMisuseInWords) {
  Ref<GameObject> unset;
  Ref<GameObject> dead = GameObject::Create("Gone");
  GameObject::Destroy(dead.get());
  Frames(1);
  ASSERT_FALSE(dead);

  if (!engine::kMisuseChecked) {
    // No recovery exists, so a release build stops with the reason rather than crash through null.
    // (the reason goes to the log, which the fixture keeps, so only the stop is seen here)
    EXPECT_DEATH(dead.operator->(), "");
    EXPECT_DEATH(unset.operator->(), "");
    return;
  }
  engine::testing::ExpectMisuse misuse;
  EXPECT_EQ(dead.operator->(), nullptr);
  const std::string afterDead = misuse.last();
  EXPECT_EQ(unset.operator->(), nullptr);
  const std::string afterUnset = misuse.last();
  EXPECT_EQ(misuse.count(), 2);
  EXPECT_NE(afterDead.find("destroyed"), std::string::npos) << afterDead;
  EXPECT_NE(afterUnset.find("never set"), std::string::npos) << afterUnset;
}

TEST_F(RefTest, ALiveReferenceIsNoMisuseAndTestingOneNeverIs) {
  Ref<GameObject> live = GameObject::Create("Here");
  Ref<GameObject> dead = GameObject::Create("Gone");
  GameObject::Destroy(dead.get());
  Frames(1);
  engine::testing::ExpectMisuse misuse;
  EXPECT_EQ(live->name(), "Here");
  EXPECT_TRUE(live);
  EXPECT_FALSE(dead);
  EXPECT_EQ(dead.get(), nullptr);
  EXPECT_EQ(misuse.count(), 0);
}

}  // namespace
