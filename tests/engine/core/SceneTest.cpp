/*
 * Runs two registered scene builders through load, unload and copy, and checks when their objects
 * appear and go. SetUp registers both before a test loads anything, and the Level builder hands
 * its Recorders the fixture's journal, so the order of callbacks can be read back. An additive
 * load or an unload is only requested by its call; the next frame carries it out.
 */
#include "CoreFixture.h"
#include "engine/core/Scene.h"

using engine::GameObject;
using engine::SceneManager;

class SceneTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SceneManager::Register(0, "Menu", [](engine::Scene&) { GameObject::Create("MenuThing"); });
    SceneManager::Register(1, "Level", [this](engine::Scene&) {
      GameObject* o = GameObject::Create("LevelThing");
      o->AddComponent<coretest::Recorder>(&journal);
      GameObject* later = GameObject::Create("Later");
      later->AddComponent<coretest::Recorder>(&journal, "later");
    });
  }
  std::vector<std::string> journal;
};

TEST_F(SceneTest, AdditiveLoadIsReadyOnALaterFrameAndWakesOnlyOnceBuilt) {
  SceneManager::LoadScene(0);
  SceneManager::LoadSceneAdditive(1);
  // The additive load is still waiting here, while scene 0 is already listed.
  EXPECT_EQ(GameObject::Find("LevelThing"), nullptr);
  EXPECT_EQ(SceneManager::LoadedBuildIndices(), (std::vector<int>{0}));
  Frames(1);
  ASSERT_NE(GameObject::Find("LevelThing"), nullptr);
  EXPECT_EQ(SceneManager::LoadedBuildIndices(), (std::vector<int>{0, 1}));
  // Both objects existed before either woke.
  EXPECT_EQ(journal[0], "r:Awake");
  EXPECT_EQ(journal[2], "later:Awake");
  EXPECT_EQ(GameObject::Find("LevelThing")->scene()->buildIndex(), 1);
}

TEST_F(SceneTest, UnloadDestroysTheScenesObjectsAtTheEndOfTheFrame) {
  SceneManager::LoadScene(0);
  SceneManager::LoadSceneAdditive(1);
  Frames(1);
  engine::Ref<GameObject> thing(GameObject::Find("LevelThing"));
  SceneManager::UnloadSceneAsync(1);
  // The request alone leaves the object alive; the Ref turns false once the frame has run.
  EXPECT_TRUE(thing);
  Frames(1);
  EXPECT_FALSE(thing);
  EXPECT_NE(GameObject::Find("MenuThing"), nullptr);
  EXPECT_EQ(SceneManager::LoadedBuildIndices(), (std::vector<int>{0}));
  EXPECT_NE(std::find(journal.begin(), journal.end(), "r:OnDestroy"), journal.end());
}

TEST_F(SceneTest, ObjectsCopiedIntoALevelObjectBelongToTheLevel) {
  SceneManager::LoadScene(0);
  SceneManager::LoadSceneAdditive(1);
  Frames(1);
  GameObject* holder = GameObject::Find("LevelThing");
  // The source comes from scene 0 but the copy hangs under an object of scene 1, so unloading 1
  // has to take it along.
  GameObject* made = GameObject::Instantiate(*GameObject::Find("MenuThing"), &holder->transform());
  engine::Ref<GameObject> ref(made);
  SceneManager::UnloadSceneAsync(1);
  Frames(1);
  EXPECT_FALSE(ref);
}
