#include "Scripts/Common/GameDataJson.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

GameData Records(std::initializer_list<int> levels) {
  GameData data;
  for (int level : levels) data._data.push_back(std::make_shared<PlayerData>(LevelName(level), level));
  return data;
}

TEST(GameDataJsonTest, WritesTheCompactFormInDeclarationOrder) {
  GameData data = Records({1, 2});
  data._data[1]->SetStars(3);
  data._data[1]->SetScore(1240);
  data._data[1]->SetTime(12.5f);
  data._data[1]->SetUnlocked(true);
  EXPECT_EQ(GameDataToJson(data),
            R"({"_data":[{"_name":"Level1","_levelId":1,"_stars":0,"_score":0,"_time":0.0,"_unlocked":false},)"
            R"({"_name":"Level2","_levelId":2,"_stars":3,"_score":1240,"_time":12.5,"_unlocked":true}]})");
  EXPECT_EQ(GameDataToJson(GameData{}), R"({"_data":[]})");
}

TEST(GameDataJsonTest, TimeIsWrittenAsTheShortestFloatThatReadsBack) {
  struct Case {
    float time;
    const char* written;
  };
  const Case cases[] = {{0.0f, "0.0"}, {12.0f, "12.0"}, {0.1f, "0.1"}, {-3.25f, "-3.25"}, {45.0f, "45.0"}};
  for (const Case& c : cases) {
    GameData data = Records({4});
    data._data[0]->SetTime(c.time);
    const std::string text = GameDataToJson(data);
    EXPECT_NE(text.find(std::string("\"_time\":") + c.written + ","), std::string::npos) << text;
    const auto back = GameDataFromJson(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(back->_data[0]->Time(), c.time) << text;
  }
}

TEST(GameDataJsonTest, ATimeJsonCannotHoldIsWrittenAsZero) {
  GameData data = Records({4});
  data._data[0]->SetTime(std::numeric_limits<float>::infinity());
  const auto back = GameDataFromJson(GameDataToJson(data));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->_data[0]->Time(), 0.0f);
}

TEST(GameDataJsonTest, ReadsNewRecordsInStoredOrderAndAnyNumberAsTime) {
  const auto data = GameDataFromJson(
      R"({"_data":[{"_name":"Level9","_levelId":9,"_stars":2,"_score":4800,"_time":7,"_unlocked":true},)"
      R"({"_name":"Level2","_levelId":2,"_stars":1,"_score":-5,"_time":1.5e1,"_unlocked":false,"extra":[1]}]})");
  ASSERT_TRUE(data.has_value());
  ASSERT_EQ(data->_data.size(), 2u);
  const PlayerData& first = *data->_data[0];
  EXPECT_EQ(first.Name(), "Level9");
  EXPECT_EQ(first.LevelID(), 9);
  EXPECT_EQ(first.Stars(), 2);
  EXPECT_EQ(first.Score(), 4800);
  EXPECT_EQ(first.Time(), 7.0f);
  EXPECT_TRUE(first.Unlocked());
  EXPECT_EQ(data->_data[1]->LevelID(), 2);
  EXPECT_EQ(data->_data[1]->Score(), -5);
  EXPECT_EQ(data->_data[1]->Time(), 15.0f);
  EXPECT_NE(data->_data[0], data->_data[1]);
}

TEST(GameDataJsonTest, RejectsTextThatIsNotSavedProgressWithoutThrowing) {
  const std::string good = R"("_name":"Level1","_levelId":1,"_stars":0,"_score":0,"_time":0.0,"_unlocked":false)";
  const std::string cases[] = {
      "",
      "not json",
      "{\"_data\":[",
      "[]",
      "{}",
      R"({"_data":null})",
      R"({"_data":{}})",
      R"({"_data":[1]})",
      R"({"_data":[{}]})",
      "{\"_data\":[{" + good + "}]} trailing",
      std::string("{\"_data\":[]}") + '\0' + "x",
      R"({"_data":[{"_levelId":1,"_stars":0,"_score":0,"_time":0.0,"_unlocked":false}]})",
      R"({"_data":[{"_name":1,"_levelId":1,"_stars":0,"_score":0,"_time":0.0,"_unlocked":false}]})",
      R"({"_data":[{"_name":"Level1","_levelId":1.5,"_stars":0,"_score":0,"_time":0.0,"_unlocked":false}]})",
      R"({"_data":[{"_name":"Level1","_levelId":1,"_stars":"3","_score":0,"_time":0.0,"_unlocked":false}]})",
      R"({"_data":[{"_name":"Level1","_levelId":1,"_stars":0,"_score":4294967296,"_time":0.0,"_unlocked":false}]})",
      R"({"_data":[{"_name":"Level1","_levelId":-2147483649,"_stars":0,"_score":0,"_time":0.0,"_unlocked":false}]})",
      R"({"_data":[{"_name":"Level1","_levelId":1,"_stars":0,"_score":0,"_time":"0","_unlocked":false}]})",
      R"({"_data":[{"_name":"Level1","_levelId":1,"_stars":0,"_score":0,"_time":1e300,"_unlocked":false}]})",
      R"({"_data":[{"_name":"Level1","_levelId":1,"_stars":0,"_score":0,"_time":0.0,"_unlocked":1}]})",
      "{\"_data\":[{" + good + "},{\"_name\":\"Level2\"}]}",
  };
  for (const std::string& text : cases) {
    std::optional<GameData> data;
    EXPECT_NO_THROW(data = GameDataFromJson(text)) << text;
    EXPECT_FALSE(data.has_value()) << text;
  }
  EXPECT_TRUE(GameDataFromJson("{\"_data\":[{" + good + "}]}").has_value());
}

}  // namespace
