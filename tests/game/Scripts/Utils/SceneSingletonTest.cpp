/*
 * Checks the life of the instance slot that each SceneSingleton class owns. A component fills it
 * from Awake through SetInstance, a later one replaces it, and quitting or destruction empties it;
 * reading it while empty logs an error and throws. Where misuse checks are on, such a read is also
 * reported as misuse, so tests that make one hold an ExpectMisuse and compare its count through
 * MisuseReports.
 */
#include <gtest/gtest.h>

#include "Scripts/Utils/SceneSingleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/GameFixture.h"
#include "support/Misuse.h"

namespace {

using engine::GameObject;

class ProbeManager : public SceneSingleton<ProbeManager> {
 public:
  void Awake() override { SetInstance(this); }
  // Tells one probe from another when a test asks which of them holds the slot.
  int tag = 0;
};

class OtherManager : public SceneSingleton<OtherManager> {
 public:
  void Awake() override { SetInstance(this); }
};

// The object is switched on or off before the component is added, because on an active object
// adding it runs Awake, and so the registration, at once. Switching it off afterwards would be too
// late.
ProbeManager& MakeProbe(int tag, bool active = true) {
  GameObject* object = GameObject::Create("Probe");
  object->SetActive(active);
  ProbeManager& probe = object->AddComponent<ProbeManager>();
  probe.tag = tag;
  return probe;
}

// Reaches for the probe every frame, as a manager's Update would.
class ProbeUser : public engine::BehaviourOf<ProbeUser> {
 public:
  // The try is counted before the read, since a read of the empty slot throws and skips the rest:
  // tries then grows while reached stays as it was.
  void Update() override {
    ++tries;
    reached += ProbeManager::Instance().tag;
  }
  int tries = 0;
  int reached = 0;
};

class SceneSingletonTest : public gametest::GameTest {};

// Each read of an empty slot is also misuse in words where the checks are on.
int MisuseReports(int reads) {
  return engine::kMisuseChecked ? reads : 0;
}

TEST_F(SceneSingletonTest, ReadingAnEmptySlotLogsTheClassAndThrows) {
  engine::testing::ExpectMisuse misuse;
  engine::Log::Capture log;
  EXPECT_FALSE(ProbeManager::IsInitialized());
  EXPECT_THROW(ProbeManager::Instance(), NullReferenceException);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
  EXPECT_TRUE(LogHas(log, "ProbeManager", engine::LogLevel::Error));
  EXPECT_TRUE(LogHas(log, "must register itself as Instance", engine::LogLevel::Error));
  // EXPECT_THROW keeps no exception to look at, so the slot is read once more to compare the
  // message with the log. That makes two reads, hence MisuseReports(2) below.
  try {
    ProbeManager::Instance();
  } catch (const NullReferenceException& e) {
    EXPECT_EQ(std::string(e.what()), log.Lines()[0].text);
  }
  EXPECT_EQ(misuse.count(), MisuseReports(2));
  if (engine::kMisuseChecked) {
    EXPECT_EQ(misuse.last(), log.Lines()[0].text);
  }
}

TEST_F(SceneSingletonTest, AnEmptySlotReadInAnUpdateEndsThatCallOnlyAndTheGameGoesOn) {
  engine::testing::ExpectMisuse misuse;
  engine::Log::Capture log;
  ProbeUser& user = GameObject::Create("User")->AddComponent<ProbeUser>();
  // Three frames mean three failed reads and three reports. The fourth frame finds tag 4 and adds
  // it to a sum still at 0.
  Frames(3);
  EXPECT_EQ(user.tries, 3);
  EXPECT_TRUE(LogHas(log, "Update of ProbeUser on 'User' failed: ", engine::LogLevel::Error));
  MakeProbe(4);
  Frames(1);
  EXPECT_EQ(user.reached, 4) << "the next frame's call reaches the instance registered meanwhile";
  EXPECT_EQ(misuse.count(), MisuseReports(3));
}

TEST_F(SceneSingletonTest, TheObjectCreatedLastWins) {
  MakeProbe(1);
  MakeProbe(2);
  ASSERT_TRUE(ProbeManager::IsInitialized());
  EXPECT_EQ(ProbeManager::Instance().tag, 2);
}

TEST_F(SceneSingletonTest, EachClassHasItsOwnSlot) {
  MakeProbe(1);
  EXPECT_TRUE(ProbeManager::IsInitialized());
  EXPECT_FALSE(OtherManager::IsInitialized());
  GameObject::Create("Other")->AddComponent<OtherManager>();
  EXPECT_TRUE(OtherManager::IsInitialized());
  EXPECT_EQ(ProbeManager::Instance().tag, 1);
}

TEST_F(SceneSingletonTest, AnInactiveObjectRegistersWhenFirstActivated) {
  ProbeManager& probe = MakeProbe(7, false);
  EXPECT_FALSE(ProbeManager::IsInitialized());
  probe.gameObject().SetActive(true);
  EXPECT_EQ(&ProbeManager::Instance(), &probe);
}

TEST_F(SceneSingletonTest, TheQuitHookEmptiesTheSlot) {
  MakeProbe(1);
  engine::Runtime::Quit();
  EXPECT_FALSE(ProbeManager::IsInitialized());
  engine::Log::Capture log;
  engine::testing::ExpectMisuse misuse;
  EXPECT_THROW(ProbeManager::Instance(), NullReferenceException);
  EXPECT_TRUE(LogHas(log, "ProbeManager", engine::LogLevel::Error));
  EXPECT_EQ(misuse.count(), MisuseReports(1));
}

TEST_F(SceneSingletonTest, ADestroyedInstanceIsNeverReached) {
  ProbeManager& first = MakeProbe(1);
  GameObject::Destroy(&first.gameObject());
  EXPECT_TRUE(ProbeManager::IsInitialized());  // destruction happens at the end of the frame
  Frames(1);
  EXPECT_FALSE(ProbeManager::IsInitialized());
  {
    // The block ends the expectation before the next probe is made, so it covers the one failing
    // read only.
    engine::testing::ExpectMisuse misuse;
    EXPECT_THROW(ProbeManager::Instance(), NullReferenceException);
    EXPECT_EQ(misuse.count(), MisuseReports(1));
  }
  MakeProbe(2);
  EXPECT_EQ(ProbeManager::Instance().tag, 2);
}

}  // namespace
