/*
 * Checks the two directions of Json: ParseUntrusted turns text into a value or into nothing,
 * without throwing, and DumpCompact writes a value on one line. Some tests feed the output of the
 * second back into the first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Json.h"

namespace engine {
namespace {

TEST(JsonParseUntrusted, RejectsWhatIsNotOneJsonText) {
  // So many open brackets would exhaust the stack of a parser that calls itself for each level;
  // here it must simply give no value.
  const std::string deep(100000, '[');
  // The explicit length of 15 is 7 for the object, 1 for the zero byte and 7 for "garbage".
  // Without it the string would end at the zero byte and be valid JSON.
  const std::string cases[] = {
      "",
      "   ",
      "{",
      "{\"a\":}",
      "[1,2",
      "nul",
      "{'a':1}",
      "{\"a\":1,}",
      "1 2",
      "\"\xff\xfe\"",  // invalid UTF-8 inside a string
      "\"tab\there\"",
      std::string("{\"a\":1}\0garbage", 15),
      deep,
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 20));
    std::optional<nlohmann::json> parsed;
    EXPECT_NO_THROW(parsed = Json::ParseUntrusted(text));
    EXPECT_FALSE(parsed.has_value());
  }
}

TEST(JsonParseUntrusted, AcceptsValidText) {
  const auto parsed =
      Json::ParseUntrusted(" {\"LevelData\": [{\"stars\": 3, \"_time\": 12.5}], \"ok\": true} ");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ((*parsed)["LevelData"][0]["stars"], 3);
  EXPECT_TRUE((*parsed)["LevelData"][0]["_time"].is_number_float());
  EXPECT_EQ((*parsed)["ok"], true);

  // Nesting is not refused as such: 500 closed levels must still be read.
  const std::string nested = std::string(500, '[') + std::string(500, ']');
  EXPECT_TRUE(Json::ParseUntrusted(nested).has_value());
  EXPECT_EQ(Json::ParseUntrusted("0"), nlohmann::json(0));
}

TEST(JsonDumpCompact, KeepsInsertionOrderOnOneLine) {
  nlohmann::ordered_json record;
  record["zeta"] = 1;
  record["alpha"] = "a b";
  record["mid"] = nlohmann::ordered_json::array({1, 2});
  EXPECT_EQ(Json::DumpCompact(record), "{\"zeta\":1,\"alpha\":\"a b\",\"mid\":[1,2]}");

  // The plain json type sorts its keys, so the order in the output comes from the type passed in,
  // not from DumpCompact.
  nlohmann::json sorted;
  sorted["zeta"] = 1;
  sorted["alpha"] = 2;
  EXPECT_EQ(Json::DumpCompact(sorted), "{\"alpha\":2,\"zeta\":1}");
}

TEST(JsonDumpCompact, ReplacesInvalidUtf8InsteadOfThrowing) {
  nlohmann::ordered_json record;
  // The literal is split because a hex escape takes in every hex digit that follows, and c is one.
  record["name"] = std::string(
      "ab\xff"
      "c");
  std::string text;
  EXPECT_NO_THROW(text = Json::DumpCompact(record));
  // EF BF BD is U+FFFD, the replacement character, in UTF-8. The bad byte is lost but its
  // neighbours stay, and the text can be parsed again.
  EXPECT_EQ(text,
            "{\"name\":\"ab\xEF\xBF\xBD"
            "c\"}");
  EXPECT_TRUE(Json::ParseUntrusted(text).has_value());
}

TEST(JsonDumpCompact, NumbersReadBackAsTheSameNumbers) {
  nlohmann::ordered_json record;
  record["_time"] = 45.0;
  record["fraction"] = 0.1;
  record["big"] = 2147483647;
  record["negative"] = -3;
  const auto back = Json::ParseUntrusted(Json::DumpCompact(record));
  ASSERT_TRUE(back.has_value());
  // 45.0 must be written with its fraction; as plain 45 it would come back as an integer.
  EXPECT_TRUE((*back)["_time"].is_number_float());
  EXPECT_EQ((*back)["_time"].get<double>(), 45.0);
  EXPECT_EQ((*back)["fraction"].get<double>(), 0.1);
  EXPECT_EQ((*back)["big"].get<int>(), 2147483647);
  EXPECT_EQ((*back)["negative"].get<int>(), -3);
}

}  // namespace
}  // namespace engine
