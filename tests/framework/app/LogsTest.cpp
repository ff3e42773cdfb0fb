/*
 * Tests a log viewer that keeps engine messages in a list and draws a text line for those whose
 * type is shown. A message passes the severity limit first, then is cut and stored within limits
 * on count and bytes, and is drawn only if its type is among the shown ones. Filters switch types
 * on and off, count their messages, and cause a redraw that is spread over frames. The canvas
 * viewer wraps the same component and adds opening, closing and a toggle key.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/app/Logs.h"
#include "framework/app/LogsViewer.h"
#include "platform/input/Input.h"
#include "platform/base/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "testkit/EngineTest.h"

using namespace framework::app;
using platform::LogType;

namespace {

class LogsTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fixed clock makes the expected lines exact. Its parts are printed without leading zeros,
    // as in [14:7:9].
    Logs::SetNowSource([] { return LogTime{14, 7, 9}; });
  }
  // A viewer showing `shown`, with a filter per type in `filtered`.
  Logs& MakeViewer(LogType severity, std::vector<LogType> shown, std::vector<LogType> filtered = {}) {
    auto& object = Create("Logs");
    // The object stays inactive while the fields are filled, so the component initializes with the
    // complete setup when it is activated.
    object.SetActive(false);
    auto& logs = object.AddComponent<Logs>();
    logs.holder = &object.CreateChild("Holder");
    logs.severity = severity;
    logs.types = std::move(shown);
    for (LogType type : filtered) {
      auto filter = std::make_unique<Filter>();
      filter->type = type;
      filter->active = false;  // toggled once at initialisation: shown
      filter->text = &object.CreateChild("Count").AddComponent<platform::Text>();
      filter->image = &object.CreateChild("Button").AddComponent<platform::Image>();
      logs.filters.push_back(std::move(filter));
    }
    object.SetActive(true);
    return logs;
  }
  // Gives the drawn lines from oldest to newest, leaving out entries whose text object no longer
  // exists.
  std::vector<std::string> Lines(const Logs& logs) {
    std::vector<std::string> lines;
    for (const auto& text : logs.Texts())
      if (text) lines.push_back(text->GetText());
    return lines;
  }
};

}  // namespace

TEST_F(LogsTest, SeverityKeepsMessagesUpToItsTypeNumber) {
  // Errors, asserts and warnings pass a limit of Warning, while plain logs and exceptions have
  // higher numbers and are dropped. That keeps three of the five messages.
  Logs& logs = MakeViewer(LogType::Warning, {LogType::Error, LogType::Warning});
  logs.HandleLog("e", "", LogType::Error);
  logs.HandleLog("a", "", LogType::Assert);
  logs.HandleLog("w", "", LogType::Warning);
  logs.HandleLog("l", "", LogType::Log);
  logs.HandleLog("x", "", LogType::Exception);
  ASSERT_EQ(logs.Items().size(), 3u);
  EXPECT_EQ(logs.Items()[1].message, "a");
  EXPECT_EQ(Lines(logs).size(), 2u);  // asserts are kept but not shown
}

TEST_F(LogsTest, LinesCarryTheIconTheTimeTheMessageAndTheTrace) {
  Logs& logs = MakeViewer(LogType::Exception, {LogType::Error, LogType::Warning, LogType::Log});
  logs.HandleLog("Boom", "at Main()", LogType::Error);
  ASSERT_EQ(Lines(logs).size(), 1u);
  // A drawn line puts the trace after a line break outside the bold part, while the item's own
  // Build() has no bold and uses a break tag.
  EXPECT_EQ(Lines(logs)[0], "<b><sprite name=error> [14:7:9] Boom</b>\nat Main()");
  EXPECT_EQ(logs.Items()[0].Build(), "<sprite name=error> [14:7:9] Boom<br/>at Main()");
  // With icon, time and trace switched off, only the message in bold is left.
  logs.type = false;
  logs.date = false;
  logs.trace = false;
  EXPECT_EQ(logs.Build(logs.Items()[0]), "<b>Boom</b>");
  Log early{LogTime{9, 5, 3}, "m", "", LogType::Warning};
  EXPECT_EQ(early.Date(), "[9:5:3]");
  EXPECT_EQ(early.Type(), "<sprite name=warning>");
  // Asserts have no icon of their own, and exceptions share the one for errors.
  EXPECT_EQ((Log{{}, "", "", LogType::Assert}).Type(), "");
  EXPECT_EQ((Log{{}, "", "", LogType::Exception}).Type(), "<sprite name=error>");
}

TEST_F(LogsTest, TheViewerListensToTheEngineLogNewestOnTop) {
  Logs& logs = MakeViewer(LogType::Exception, {LogType::Warning, LogType::Log});
  platform::Log::Info("first");
  platform::Log::Warning("second");
  ASSERT_EQ(logs.Items().size(), 2u);
  platform::SceneObject* holder = logs.holder.Get();
  ASSERT_EQ(holder->ChildCount(), 2);
  // In the holder the newest line is child 0, the reverse of the order in Texts().
  EXPECT_NE(holder->GetChild(0)->GetComponent<platform::Text>()->GetText().find("second"), std::string::npos);
}

TEST_F(LogsTest, FiltersCountTheirTypeAndAddingATypeRedrawsOneLinePerFrame) {
  Logs& logs = MakeViewer(LogType::Exception, {}, {LogType::Error, LogType::Log});
  // The list of shown types was passed in empty: each filter starts inactive, is toggled once at
  // initialization and adds its own type.
  EXPECT_EQ(logs.types, (std::vector<LogType>{LogType::Error, LogType::Log}));
  EXPECT_TRUE(logs.filters[0]->active);
  EXPECT_EQ(logs.filters[0]->image->GetColor(), logs.activeColor);
  logs.ToggleFilter(1);  // hide plain logs
  EXPECT_EQ(logs.filters[1]->image->GetColor(), logs.inactiveColor);
  for (int i = 0; i < 100; ++i) logs.HandleLog("line", "", LogType::Log);
  logs.HandleLog("bad", "", LogType::Error);
  // A hidden type is still kept and counted; only its lines are left out.
  EXPECT_EQ(logs.filters[1]->count, 100);
  EXPECT_EQ(logs.filters[1]->text->GetText(), "100");
  EXPECT_EQ(logs.filters[0]->text->GetText(), "1");
  Step();
  EXPECT_EQ(Lines(logs).size(), 1u);

  int drawn = 0;
  logs.onDraw.Subscribe([&] { ++drawn; });
  EXPECT_TRUE(logs.ToggleFilter(LogType::Log));
  // The type is already shown after the toggle, so adding it again reports false.
  EXPECT_FALSE(logs.AddFilter(LogType::Log));
  EXPECT_TRUE(Lines(logs).empty());  // cleared, then drawn over the next frames
  // 100 plain logs and one error make 101 lines at one per frame: 50 after 50 steps, and all of
  // them after 51 more. onDraw is raised once for the whole redraw, not once per line.
  Step(50);
  EXPECT_EQ(Lines(logs).size(), 50u);
  Step(51);
  EXPECT_EQ(Lines(logs).size(), 101u);
  Step();
  EXPECT_EQ(drawn, 1);

  logs.ClearItems();
  EXPECT_TRUE(logs.Items().empty());
  EXPECT_EQ(logs.filters[1]->text->GetText(), "0");
  // Warning was never shown, so there is nothing to remove.
  EXPECT_FALSE(logs.RemoveFilter(LogType::Warning));
}

TEST_F(LogsTest, OldMessagesAreDroppedPastTheLimit) {
  Logs& logs = MakeViewer(LogType::Exception, {LogType::Log});
  // Numbers the messages from 0 and goes ten past the limit, so 0 to 9 are dropped and the front
  // becomes "10".
  for (size_t i = 0; i < Logs::kMaxItems + 10; ++i) logs.HandleLog(std::to_string(i), "", LogType::Log);
  EXPECT_EQ(logs.Items().size(), Logs::kMaxItems);
  EXPECT_EQ(logs.Items().front().message, "10");
  Step();
  // Only the newest lines stay drawn: each is a UI object.
  const std::vector<std::string> lines = Lines(logs);
  ASSERT_EQ(lines.size(), Logs::kMaxLines);
  EXPECT_NE(lines.back().find(std::to_string(Logs::kMaxItems + 9)), std::string::npos) << lines.back();
  // The oldest drawn line is kMaxLines back from the end: the last number is kMaxItems + 9, which
  // makes this one kMaxItems + 10 - kMaxLines.
  EXPECT_NE(lines.front().find(std::to_string(Logs::kMaxItems + 10 - Logs::kMaxLines)), std::string::npos)
      << lines.front();
  // An item's drawn flag has to be cleared when its line is removed, or more items than lines
  // would be marked.
  EXPECT_EQ(std::count_if(logs.Items().begin(), logs.Items().end(), [](const auto& item) { return item.drawn; }),
            static_cast<long>(Logs::kMaxLines));
}

TEST_F(LogsTest, KeptMessagesAreBoundedByTheirBytesToo) {
  Logs& logs = MakeViewer(LogType::Exception, {});
  // 6 000 messages of 20 kB would be 120 MB: only the newest that fit in the byte budget stay.
  const std::string body(20000, 'x');
  for (int i = 0; i < 6000; ++i) logs.HandleLog(std::to_string(i) + " " + body, "", LogType::Log);
  EXPECT_LE(logs.ItemBytes(), Logs::kMaxItemBytes);
  // A message is 20000 bytes plus at most four digits and a space, 20005 in all. Dividing by 20006
  // therefore gives a lower bound for how many must fit.
  const size_t fit = Logs::kMaxItemBytes / (body.size() + 6);
  EXPECT_GE(logs.Items().size(), fit);
  EXPECT_LT(logs.Items().size(), fit + 10);
  EXPECT_EQ(logs.Items().back().message.substr(0, 5), "5999 ");
  for (size_t i = 1; i < logs.Items().size(); ++i)  // oldest first, none skipped
    ASSERT_EQ(std::stoi(logs.Items()[i].message), std::stoi(logs.Items()[i - 1].message) + 1);

  // One huge message keeps its head (cut at a character, marked), and its trace is cut as well.
  std::string huge = "head ";
  for (int i = 0; i < 100000; ++i) huge += "\xc3\xa9";  // 'é', two bytes each
  logs.HandleLog(huge, huge, LogType::Error);
  const Log& last = logs.Items().back();
  EXPECT_LE(last.message.size(), Logs::kMaxMessageBytes);
  EXPECT_EQ(last.message.rfind("head ", 0), 0u);
  EXPECT_TRUE(last.message.ends_with(" [...]"));
  // The head has 5 bytes and the mark 6, together 11. Whole two-byte characters keep the total
  // odd, and half a character would make it even.
  EXPECT_EQ(last.message.size() % 2, (std::string("head ").size() + std::string(" [...]").size()) % 2)
      << "cut inside a character";
  EXPECT_LE(last.trace.size(), Logs::kMaxMessageBytes);
  EXPECT_LE(logs.ItemBytes(), Logs::kMaxItemBytes);

  logs.ClearItems();
  EXPECT_EQ(logs.ItemBytes(), 0u);
  logs.HandleLog("small", "", LogType::Log);
  // The budget counts the bytes of the text, so five letters with an empty trace make 5.
  EXPECT_EQ(logs.ItemBytes(), 5u);
}

TEST_F(LogsTest, TheCanvasViewerCollectsWhileClosedAndDrawsWhenOpened) {
  framework::app::LogsViewer& viewer = framework::app::LogsViewer::Build(Create("LogsViewer"));
  Logs& logs = *viewer.GetLogs();
  EXPECT_FALSE(viewer.IsOpen());
  platform::Log::Warning("careful");
  platform::Log::Error("broken");
  // The filters count while the viewer is closed, although no lines are drawn yet.
  EXPECT_EQ(logs.filters[0]->text->GetText(), "1");
  EXPECT_EQ(logs.filters[1]->text->GetText(), "1");
  viewer.Toggle();
  EXPECT_TRUE(viewer.IsOpen());
  // Two messages at one line per frame fit into three steps.
  Step(3);
  const std::vector<std::string> lines = Lines(logs);
  EXPECT_EQ(lines.size(), 2u);
  logs.filters[0]->Toggle();  // errors off
  Step(3);
  EXPECT_EQ(Lines(logs), std::vector<std::string>{"<b><sprite name=warning> [14:7:9] careful</b>"});
  viewer.Toggle();
  EXPECT_FALSE(viewer.IsOpen());
  // Closing the viewer takes its lines away.
  EXPECT_TRUE(Lines(logs).empty());
}

TEST_F(LogsTest, TheToggleKeyOpensAndClosesTheCanvasViewer) {
  framework::app::LogsViewer& viewer = framework::app::LogsViewer::Build(Create("LogsViewer"));
  platform::Input::InjectKeyDown(platform::KeyCode::F1);
  Step();
  EXPECT_TRUE(viewer.IsOpen());
  Step(3);  // held: no second toggle
  EXPECT_TRUE(viewer.IsOpen());
  platform::Input::InjectKeyUp(platform::KeyCode::F1);
  // F1 is released here so that the next press counts as a new one, and pressing F2 must leave the
  // viewer open.
  platform::Input::InjectKeyDown(platform::KeyCode::F2);
  Step();
  EXPECT_TRUE(viewer.IsOpen());
  platform::Input::InjectKeyDown(platform::KeyCode::F1);
  Step();
  EXPECT_FALSE(viewer.IsOpen());
  // With no key set, a fresh press of F1 does nothing.
  viewer.toggleKey = platform::KeyCode::None;
  platform::Input::InjectKeyUp(platform::KeyCode::F1);
  platform::Input::InjectKeyDown(platform::KeyCode::F1);
  Step(2);
  EXPECT_FALSE(viewer.IsOpen());
}

TEST_F(LogsTest, ALineTemplateThatLogsDoesNotCascade) {
  // Building a line from this template logs a message, which comes back to the viewer while it is
  // still drawing.
  platform::ObjectTemplates::Register("NoisyLine", [](platform::SceneObject& root) {
    root.AddComponent<platform::Text>();
    platform::Log::Info("line made");
  });
  auto& object = Create("Logs");
  object.SetActive(false);
  auto& logs = object.AddComponent<Logs>();
  logs.lineTemplate.name = "NoisyLine";
  logs.types = {LogType::Log};
  object.SetActive(true);
  platform::Log::Info("hello");
  ASSERT_GE(logs.Items().size(), 2u);
  EXPECT_EQ(logs.Items()[0].message, "hello");
  EXPECT_EQ(logs.Items()[1].message, "line made");
  // The nested message is kept but gets no line during the same call. Drawing it at once would
  // build another line, log again and never end.
  EXPECT_EQ(Lines(logs).size(), 1u);
}
