/*
 * Checks the text form of saved progress in both directions: GameDataToJson writes records,
 * GameDataFromJson reads them back, and ReadStoredGameData reads what it can and counts the rest.
 * The strict reader gives no value as soon as one record is unreadable, while the lenient one
 * fails only when the text as a whole is not a record list. Odd but numeric values are pulled into
 * the range of their field instead of being refused. The last test sends thousands of records
 * through writer and reader and expects identical values and identical text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "Scripts/Common/GameDataJson.h"

namespace {

// Name and id agree for each record; the other fields keep their defaults until a test sets them.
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
  // The comparison is on exact text, so key order, missing spaces and the ".0" of a whole time are
  // all part of the format.
  EXPECT_EQ(
      GameDataToJson(data),
      R"({"_data":[{"_name":"Level1","_levelId":1,"_stars":0,"_score":0,"_time":0.0,"_unlocked":false},)"
      R"({"_name":"Level2","_levelId":2,"_stars":3,"_score":1240,"_time":12.5,"_unlocked":true}]})");
  EXPECT_EQ(GameDataToJson(GameData{}), R"({"_data":[]})");
}

TEST(GameDataJsonTest, TimeIsWrittenAsTheShortestFloatThatReadsBack) {
  struct Case {
    float time;
    const char* written;
  };
  // 0.1f must come out as "0.1", not as the longer digits it has when widened to double, and whole
  // times keep one decimal.
  const Case cases[] = {{0.0f, "0.0"}, {12.0f, "12.0"}, {0.1f, "0.1"}, {-3.25f, "-3.25"}, {45.0f, "45.0"}};
  for (const Case& c : cases) {
    GameData data = Records({4});
    data._data[0]->SetTime(c.time);
    const std::string text = GameDataToJson(data);
    // The comma closes the number: without it "0.1" would also be found at the start of
    // 0.10000000149.
    EXPECT_NE(text.find(std::string("\"_time\":") + c.written + ","), std::string::npos) << text;
    const auto back = GameDataFromJson(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(back->_data[0]->Time(), c.time) << text;
  }
}

TEST(GameDataJsonTest, ATimeJsonCannotHoldIsWrittenAsZero) {
  GameData data = Records({4});
  // JSON has no notation for infinity, so the writer puts zero and the record stays readable.
  data._data[0]->SetTime(std::numeric_limits<float>::infinity());
  const auto back = GameDataFromJson(GameDataToJson(data));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->_data[0]->Time(), 0.0f);
}

TEST(GameDataJsonTest, ReadsNewRecordsInStoredOrderAndAnyNumberAsTime) {
  // Level 9 before level 2 shows that reading does not sort. The times are an integer, 7, and an
  // exponent form, 1.5e1 = 15, and the unknown key "extra" is ignored.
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
  // Compares the pointers, not the contents: each record is an object of its own.
  EXPECT_NE(data->_data[0], data->_data[1]);
}

TEST(GameDataJsonTest, RejectsTextThatIsNotSavedProgressWithoutThrowing) {
  const std::string good =
      R"("_name":"Level1","_levelId":1,"_stars":0,"_score":0,"_time":0.0,"_unlocked":false)";
  // The cases go from text that is not JSON, through wrong shapes, to single fields that are
  // missing or of the wrong type. The NUL case is joined as a std::string so that its length
  // reaches past the NUL and the "x" behind it counts as trailing text. The last case has one good
  // record and one incomplete one, and the whole text is still refused.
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
      R"({"_data":[{"_name":"Level1","_levelId":1,"_stars":2.5,"_score":0,"_time":0.0,"_unlocked":false}]})",
      R"({"_data":[{"_name":"Level1","_levelId":1,"_stars":0,"_score":0,"_time":"0","_unlocked":false}]})",
      R"({"_data":[{"_name":"Level1","_levelId":1,"_stars":0,"_score":0,"_time":0.0,"_unlocked":1}]})",
      "{\"_data\":[{" + good + "},{\"_name\":\"Level2\"}]}",
  };
  for (const std::string& text : cases) {
    std::optional<GameData> data;
    EXPECT_NO_THROW(data = GameDataFromJson(text)) << text;
    EXPECT_FALSE(data.has_value()) << text;
  }
  // The same good record alone is accepted, so the refusals above come from what was put around
  // it.
  EXPECT_TRUE(GameDataFromJson("{\"_data\":[{" + good + "}]}").has_value());
}

// One record whose `key` holds `number` as written, the others plain.
std::string RecordWith(const std::string& key, const std::string& number) {
  std::string record =
      R"({"_name":"Level3","_levelId":3,"_stars":1,"_score":500,"_time":0.0,"_unlocked":true})";
  const std::string field = "\"" + key + "\":";
  const size_t at = record.find(field) + field.size();
  // The old value ends at the next comma or brace, so this also works for the last field. With
  // _score and 1e300, the 500 is cut out and 1e300 takes its place.
  record.replace(at, record.find_first_of(",}", at) - at, number);
  return "{\"_data\":[" + record + "]}";
}

TEST(GameDataJsonTest, UnusualNumbersReadAsTheNearestValueTheFieldHolds) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    const char* key;
    const char* number;
    double read;
  };
  // Stars are held to 0 to 3, so 1e1 reads as 3 and -4 as 0. Scores stop at the 32-bit limits:
  // 4294967296 reads as the maximum and does not wrap round to 0. A time beyond the float range
  // becomes the largest finite float of its sign, not infinity.
  const Case cases[] = {
      {"_stars", "2.0", 2},
      {"_stars", "1e1", 3},
      {"_stars", "-4", 0},
      {"_stars", "2147483647", 3},
      {"_stars", "-1e300", 0},
      {"_score", "1800.0", 1800},
      {"_score", "4294967296", kMax},
      {"_score", "-2147483649", kMin},
      {"_score", "1e300", kMax},
      {"_score", "18446744073709551615", kMax},
      {"_levelId", "3.0", 3},
      {"_levelId", "-0.0", 0},
      {"_time", "1e300", std::numeric_limits<float>::max()},
      {"_time", "-1e300", -std::numeric_limits<float>::max()},
      {"_time", "3.4028235e+38", std::numeric_limits<float>::max()},
      {"_time", "7", 7},
  };
  for (const Case& c : cases) {
    const std::string text = RecordWith(c.key, c.number);
    SCOPED_TRACE(text);
    const auto data = GameDataFromJson(text);
    ASSERT_TRUE(data.has_value());
    const PlayerData& r = *data->_data.at(0);
    const std::string key = c.key;
    // A double holds every 32-bit integer and every float exactly, so one type can compare all
    // four fields.
    double read = r.Time();
    if (key == "_stars") read = r.Stars();
    if (key == "_score") read = r.Score();
    if (key == "_levelId") read = r.LevelID();
    EXPECT_EQ(read, c.read);
  }
}

TEST(GameDataJsonTest, ARecordThatCannotBeReadIsLeftOutAndCounted) {
  const std::string good =
      R"({"_name":"Level1","_levelId":1,"_stars":2,"_score":0,"_time":0.0,"_unlocked":true})";
  const std::string bad =
      R"({"_name":"Level2","_levelId":2,"_stars":1.5,"_score":0,"_time":0.0,"_unlocked":true})";
  // The fractional star count and the bare 7 make two unreadable records. The good one between
  // them ends up at index 0, so no gap marks the place of a dropped record.
  const auto stored = ReadStoredGameData("{\"_data\":[" + bad + "," + good + ",7]}");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->unreadableRecords, 2);
  ASSERT_EQ(stored->data._data.size(), 1u);
  EXPECT_EQ(stored->data._data[0]->LevelID(), 1);
  EXPECT_EQ(stored->data._data[0]->Stars(), 2);
  // Here _data is not a list at all, so there are no records to pick from and the result is empty.
  EXPECT_FALSE(ReadStoredGameData("{\"_data\":7}").has_value());
}

// Whatever the writer is given reads back as the same values: the fields' extremes and a spread of
// float bit patterns over the whole range.
TEST(GameDataJsonTest, EverythingWrittenReadsBack) {
  using F = std::numeric_limits<float>;
  using I = std::numeric_limits<std::int32_t>;
  GameData data;
  // Includes the smallest denormals, negative zero, and 16777217, which a float cannot hold and
  // rounds to 16777216.
  const float extremes[] = {
      F::max(), -F::max(), F::min(), -F::min(), F::denorm_min(), -F::denorm_min(),
      0.0f,     -0.0f,     1.0f,     0.1f,      16777217.0f,     3.4028234663852886e38f};
  for (const float time : extremes) {
    data._data.push_back(std::make_shared<PlayerData>("Level1", I::max()));
    data._data.back()->SetScore(I::min());
    data._data.back()->SetStars(3);
    data._data.back()->SetTime(time);
    data._data.push_back(std::make_shared<PlayerData>("", I::min()));
    data._data.back()->SetScore(I::max());
    data._data.back()->SetTime(time);
    data._data.back()->SetUnlocked(true);
  }
  // A fixed seed gives the same records in every run, so a failing index can be found again.
  std::mt19937 random(12345);
  while (data._data.size() < 20000) {
    const auto bits = static_cast<std::uint32_t>(random());
    float time = 0;
    std::memcpy(&time, &bits, sizeof time);
    // Infinities and NaNs have no JSON form and could not come back equal.
    if (!std::isfinite(time)) continue;
    data._data.push_back(std::make_shared<PlayerData>("Level9", static_cast<std::int32_t>(random())));
    data._data.back()->SetScore(static_cast<std::int32_t>(random()));
    data._data.back()->SetStars(static_cast<std::int32_t>(random() % 4));
    data._data.back()->SetTime(time);
  }
  const std::string text = GameDataToJson(data);
  const auto back = GameDataFromJson(text);
  ASSERT_TRUE(back.has_value()) << text.substr(0, 400);
  ASSERT_EQ(back->_data.size(), data._data.size());
  for (size_t i = 0; i < data._data.size(); ++i) {
    const PlayerData& written = *data._data[i];
    const PlayerData& read = *back->_data[i];
    ASSERT_EQ(read.Name(), written.Name()) << i;
    ASSERT_EQ(read.LevelID(), written.LevelID()) << i;
    ASSERT_EQ(read.Score(), written.Score()) << i;
    ASSERT_EQ(read.Stars(), written.Stars()) << i;
    ASSERT_EQ(read.Unlocked(), written.Unlocked()) << i;
    // Negative zero compares equal to zero, so a lost sign would slip past the equality test
    // below.
    ASSERT_EQ(std::signbit(read.Time()), std::signbit(written.Time())) << i;
    ASSERT_EQ(read.Time(), written.Time())
        << i << " written as " << GameDataToJson(GameData{{data._data[i]}});
  }
  EXPECT_EQ(GameDataToJson(*back), text) << "a second save writes the same text";
}

}  // namespace
