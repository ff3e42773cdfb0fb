/*
 * Parses small input scripts and plays them back as touches and key presses. The parser tests
 * cover the accepted syntax, the wording and escaping of error messages, and the limits on files,
 * times and coordinates. The player tests hand a parsed script to InputScriptPlayer, then step the
 * engine frame by frame and read the outcome from Input. Ground events pass through a projection
 * callback on their way to the screen, and without one they are skipped.
 */
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputScriptPlayer.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class InputScriptTest : public testkit::EngineTest {};

TEST_F(InputScriptTest, ParsesEveryVerbWithCommentsBlankLinesAndFingerIds) {
  // The text mixes tabs, a CRLF ending, a trailing comment and a last line without a newline. The
  // finger id is optional and defaults to 0.
  const char* text =
      "# a comment line\n"
      "\n"
      "0 down 100 200\n"
      "0.25  move\t110.5 -20   # trailing comment\n"
      "0.5 up\n"
      "1 tap 5 6 2\n"
      "1 downw 1 6.5\r\n"
      "1.5 movew -0.5 2 1\n"
      "2 tapw 2 0\n"
      "2 up 3";
  std::string error;
  auto script = InputScript::Parse(text, &error);
  ASSERT_TRUE(script) << error;
  struct Expected {
    double time;
    ScriptVerb verb;
    Vec2 point;
    bool onGround;
    int finger;
    int line;
  };
  // The verbs ending in w give the same ScriptVerb as the plain ones and differ only in onGround.
  // An up has no point, so the number after it is the finger: "up 3" lifts finger 3.
  const std::vector<Expected> expected = {
      {0, ScriptVerb::Down, {100, 200}, false, 0, 3}, {0.25, ScriptVerb::Move, {110.5f, -20}, false, 0, 4},
      {0.5, ScriptVerb::Up, {0, 0}, false, 0, 5},     {1, ScriptVerb::Tap, {5, 6}, false, 2, 6},
      {1, ScriptVerb::Down, {1, 6.5f}, true, 0, 7},   {1.5, ScriptVerb::Move, {-0.5f, 2}, true, 1, 8},
      {2, ScriptVerb::Tap, {2, 0}, true, 0, 9},       {2, ScriptVerb::Up, {0, 0}, false, 3, 10},
  };
  ASSERT_EQ(script->Events().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const ScriptedInput& e = script->Events()[i];
    SCOPED_TRACE("event " + std::to_string(i));
    EXPECT_DOUBLE_EQ(e.time, expected[i].time);
    EXPECT_EQ(e.verb, expected[i].verb);
    EXPECT_EQ(e.point, expected[i].point);
    EXPECT_EQ(e.onGround, expected[i].onGround);
    EXPECT_EQ(e.fingerId, expected[i].finger);
    EXPECT_EQ(e.line, expected[i].line);
  }
  // The duration is the time of the last event. Two events may share a time, as both do at 2.
  EXPECT_DOUBLE_EQ(script->Duration(), 2);
  // A text without events is a valid, empty script, not an error.
  EXPECT_TRUE(InputScript::Parse("# nothing\n\n   \n")->Empty());
}

TEST_F(InputScriptTest, BadLineIsReportedWithItsNumberTextAndReason) {
  struct Case {
    const char* line;
    const char* reason;
  };
  // Some reasons are only the start of the message, since the test looks for them as substrings.
  const Case cases[] = {
      {"1.0 jump 1 2", "unknown verb \"jump\""},
      {"abc down 1 2", "the time \"abc\" is not a number"},
      {"-1 down 1 2", "the time \"-1\""},
      {"0.5", "expected <time> <verb>"},
      {"0.5 down 10", "expected down <x> <y> [finger]"},
      {"0.5 tapw 1", "expected tapw <x> <z> [finger]"},
      {"0.5 down 10 x", "\"x\" is not a number"},
      {"0.5 move 1 2 3 4", "expected move <x> <y> [finger]"},
      {"0.5 up 1 2", "expected up [finger]"},
      {"0.5 up -1", "the finger id \"-1\""},
      {"0.5 down 1 2 1.5", "the finger id \"1.5\""},
      {"0.5 down nan 2", "\"nan\" is not a number"},
      {"0.1 up", "the time goes backwards"},
      {"1 2 3 4 5 6 7", "too many values"},
      {"0.5 key", "expected key <name>"},
      {"0.5 key F13", "unknown key \"F13\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The bad line is always the third. The valid event at 0.2 before it is what makes "0.1 up" go
    // backwards.
    std::string text = std::string("# header\n0.2 down 1 1\n") + c.line + "  # note\n0.9 up\n";
    std::string error;
    log().Clear();
    EXPECT_FALSE(InputScript::Parse(text, &error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    // Only the opening quote is matched, which leaves room for the rest of the source line, such
    // as its note, inside the quotation.
    EXPECT_NE(error.find(std::string("\"") + c.line), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // The log must carry the same message that the caller receives.
    EXPECT_TRUE(log().Contains(error));
  }
}

// A script's bytes reach the terminal only escaped: control bytes, NUL and bytes that are not
// UTF-8 are quoted as escapes, well-formed UTF-8 as itself.
TEST_F(InputScriptTest, BadBytesAreQuotedEscaped) {
  using namespace std::string_literals;
  struct Case {
    std::string line;
    std::string quoted;
  };
  // The s suffix keeps the NUL inside the string; a plain literal would end there on conversion.
  // The literal holding \x9b is split in two because the hex escape would otherwise take in the
  // digit 1 that follows.
  const Case cases[] = {
      {"0.5 ju\0mp 1 2"s, "unknown verb \"ju\\0mp\""},
      {"0.5 down \xff\xfe 2", "\"\\xff\\xfe\" is not a number"},
      {"0.5 down \x1b[2J 2", "\"\\x1b[2J\" is not a number"},
      {"0.5 down \xc2\x9b" "1m 2", "\"\\xc2\\x9b1m\" is not a number"},  // a C1 control, well-formed UTF-8
      {"0.5 down \xed\xa0\x80 2", "\"\\xed\\xa0\\x80\" is not a number"},  // a surrogate
      {"0.5 down \xc0\xaf 2", "\"\\xc0\\xaf\" is not a number"},  // an overlong '/'
      {"0.5 down 1\\2 2", "\"1\\\\2\" is not a number"},
      {"0.5 down d\xc3\xa9j\xc3\xa0 2", "\"d\xc3\xa9j\xc3\xa0\" is not a number"},  // "déjà" as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoted);
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.line + "\n", &error));
    EXPECT_NE(error.find(c.quoted), std::string::npos) << error;
    for (const char ch : error) {
      // Where char is signed, bytes from 0x80 up are negative and would fail the comparison,
      // although well-formed UTF-8 is allowed here.
      const auto byte = static_cast<unsigned char>(ch);
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7f) << "a raw control byte in: " << error;
    }
  }
  // The line quoted in full, cut at its length limit, escapes the same way.
  std::string error;
  // The explicit length of 12 carries the three NULs and the newline into the string.
  EXPECT_FALSE(InputScript::Parse(std::string("0.5 \0\0\0 1 2\n", 12), &error));
  EXPECT_NE(error.find("\"0.5 \\0\\0\\0 1 2\""), std::string::npos) << error;
  // A line of bytes that each print as a four-character escape still gives a short message.
  EXPECT_FALSE(InputScript::Parse("0.5 " + std::string(200, '\x93') + " 1 2\n", &error));
  // Escaped in full, the 200 bytes would take 800 characters, so the limit has to hold for the
  // escaped text.
  EXPECT_LT(error.size(), 400u) << error;
  EXPECT_NE(error.find("..."), std::string::npos) << error;
}

TEST_F(InputScriptTest, LoadReadsAFileAndReportsAMissingOne) {
  auto path = dataDir() / "script.txt";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // Load opens it.
  std::ofstream(path) << "0 tap 1 2\n";
  auto script = InputScript::Load(path);
  ASSERT_TRUE(script);
  EXPECT_EQ(script->Events().size(), 1u);

  std::string error;
  EXPECT_FALSE(InputScript::Load(dataDir() / "missing.txt", &error));
  EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
}

TEST_F(InputScriptTest, OnlyARegularFileOfSaneSizeIsReadAndErrorsQuoteAnExcerpt) {
  const auto fifo = dataDir() / "fifo";
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so a loader
  // that simply opened it would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto big = dataDir() / "big.txt";
  {
    // The inner block closes the stream, so the file has its full size before it is loaded.
    std::ofstream out(big);
    const std::string line = "0 tap 1 2\n";
    // Ten-byte lines are added until the size passes 4 MiB: the file ends at 4194310 bytes, 6 more
    // than 4194304.
    for (size_t written = 0; written <= (size_t{4} << 20); written += line.size()) out << line;
  }
  const std::pair<std::filesystem::path, const char*> refused[] = {
      {"/dev/zero", "not a regular file"}, {fifo, "not a regular file"}, {dataDir(), "not a regular file"},
      {big, "larger than the limit"}};
  for (const auto& [path, why] : refused) {
    SCOPED_TRACE(path.string());
    std::string error;
    EXPECT_FALSE(InputScript::Load(path, &error));
    EXPECT_NE(error.find(why), std::string::npos) << error;
  }

  const std::string longToken(1 << 20, 'x');
  // The 1 MiB token takes the place of the verb, the time, a coordinate, the finger id and the key
  // name in turn, as each is quoted by a different message.
  for (const std::string& text : {"0 " + longToken + " 1 2\n", longToken + " up\n", "0 tap " + longToken + " 2\n",
                                  "0 up " + longToken + "\n", "0 key " + longToken + "\n"}) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, &error));
    EXPECT_LT(error.size(), 300u) << error.substr(0, 300);
    EXPECT_NE(error.find("..."), std::string::npos) << error.substr(0, 300);
  }
  std::string error;
  EXPECT_FALSE(InputScript::Parse("1e300 up\n", &error));
  EXPECT_NE(error.find("later than 86400 s"), std::string::npos) << error;
  // Found by fuzzing: a coordinate too large for a float became infinite.
  EXPECT_FALSE(InputScript::Parse("0.5 tap 9999999999999999999999999999999999999999999999230 90\n", &error));
  EXPECT_NE(error.find("a coordinate is beyond 1000000"), std::string::npos) << error;
  // 1e39 is beyond the range of a float, while the next line shows that the limit of 1000000
  // itself is still accepted, with either sign.
  EXPECT_FALSE(InputScript::Parse("0.5 movew 1 -1e39\n", &error));
  EXPECT_TRUE(InputScript::Parse("0.5 movew 1000000 -1000000\n", &error)) << error;
  log().Clear();
}

// The player, at 50 frames per second: frame n ends at n * 0.02 s of real time.
class InputScriptPlayerTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(50);
  }
  // A failed ASSERT leaves only this helper, not the calling test. The script is moved into the
  // player, and the default projection is an empty function.
  void Play(const char* text, WorldToScreenFn project = {}) {
    auto script = InputScript::Parse(text);
    ASSERT_TRUE(script);
    InputScriptPlayer::Start(std::move(*script), std::move(project));
  }
};

TEST_F(InputScriptPlayerTest, EventsFireInTheFrameThatReachesTheirRealTime) {
  Play("0 down 10 20\n0.05 move 30 40\n0.1 up\n0.2 tap 7 8 1\n");
  Step();  // t = 0.02
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // The move at 0.05 falls between two frame ends: it is still pending at 0.04 and fires in the
  // frame that ends at 0.06.
  Step(2);  // t = 0.06
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(30, 40));
  Step(2);  // t = 0.1
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step(5);  // t = 0.2: the tap begins
  ASSERT_NE(Input::FindTouch(1), nullptr);
  EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Began);
  ASSERT_NE(InputScriptPlayer::Active(), nullptr);
  // The player counts as finished once the last event has fired, even though the tap's finger is
  // still down.
  EXPECT_TRUE(InputScriptPlayer::Active()->Finished());
  Step();
  // A tap lifts by itself one frame after it begins, and the ended touch is gone in the frame
  // after that.
  EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Ended);
  Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputScriptPlayerTest, AKeyIsPressedForOneFrame) {
  Play("0.04 key F1\n");
  Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::F1));
  Step();  // t = 0.04
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
  Step();
  // The script has no event for the release; the key goes up by itself in the next frame.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::F1));
}

TEST_F(InputScriptPlayerTest, GroundEventsAreProjectedWhenTheyFire) {
  Vec3 offset{0, 0, 0};
  // The callback captures offset by reference, so changing it later acts like a moved camera. Had
  // the second point been projected at the start, it would be (200, 650) instead of (205, 655).
  Play("0 downw 1 6.5\n0.1 movew 2 6.5\n", [&](const Vec3& world, Vec2& screen) {
    EXPECT_EQ(world.y, 0);
    screen = Vec2(world.x, world.z) * 100.0f + Vec2(offset.x, offset.z);
    return true;
  });
  Step();
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 650));
  offset = {5, 0, 5};  // the camera moved before the second event
  Step(5);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(205, 655));
}

TEST_F(InputScriptPlayerTest, GroundEventWithoutAPlaceOnScreenIsSkippedWithAWarning) {
  // No projection is given, so the ground tap has no place on screen. The touch on finger 1 must
  // still arrive, which shows that skipping one event does not stop the rest.
  Play("0 tapw 1 1\n0 down 5 5 1\n");
  Step();
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_TRUE(log().Contains("line 1"));
  EXPECT_EQ(log().Count(LogType::Warning), 1);
}

}  // namespace
