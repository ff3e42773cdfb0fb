/*
 * Runs chains of fake steps and compares the order in which they executed with an expected trace.
 * A step drives the chain itself: Continue runs the following step inside the same call, Interrupt
 * stops the chain, and a step that does neither leaves it waiting. The sequence class also keeps
 * the latest chain registered, so creating another stops the previous one, and the last tests
 * check how long old chains stay alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/FrameworkSequence.h"
#include "testkit/EngineTest.h"

using namespace framework::app;

namespace {

// Shared by the steps of every chain in a test, so entries from several sequences appear in true
// execution order. SetUp clears it between tests.
std::vector<std::string> g_trace;

// A step that records itself and then continues, interrupts or waits, as told.
class FakeStep : public FrameworkHandler {
public:
  // With Waits, Execute returns without calling Continue or Interrupt, and the chain rests until
  // the test calls Finish.
  enum Action { Continues, Interrupts, Waits };
  FakeStep(std::string name, Action action = Continues) : _name(std::move(name)), _action(action) {}
  void Execute() override {
    g_trace.push_back(_name);
    if (_action == Continues) Continue();
    else if (_action == Interrupts) Interrupt();
  }
  void Finish() { Continue(); }

private:
  std::string _name;
  Action _action;
};
// Behaves like FakeStep but is a distinct type, which gives the typed inserts something to find
// among plain FakeStep neighbours.
class OtherStep : public FakeStep {
public:
  using FakeStep::FakeStep;
};

class FrameworkSequenceTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_trace.clear();
  }
  static std::unique_ptr<FakeStep> S(std::string name, FakeStep::Action a = FakeStep::Continues) {
    return std::make_unique<FakeStep>(std::move(name), a);
  }
};

}  // namespace

TEST_F(FrameworkSequenceTest, ContinueRunsTheNextStepBeforeItsOwnEndedCallback) {
  auto seq = FrameworkSequence::Create();
  seq->Next(S("a")).Next(S("b")).Next(S("c"));
  // The capture copies the callback already installed on the step before it is overwritten. The
  // wrapper has to call that copy, or the sequence would no longer learn that the step ended.
  seq->At(0)->Ended = [&, inner = seq->At(0)->Ended](bool hasNext) {
    g_trace.push_back(hasNext ? "a ended, next" : "a ended, none");
    inner(hasNext);
  };
  int ends = 0;
  seq->End.Subscribe([&] { ++ends; });
  seq->Start();
  // The entry for a comes last because its Continue runs b and c, nested, before it reports its
  // own end.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"a", "b", "c", "a ended, next"}));
  EXPECT_EQ(ends, 0);                                 // a chain that runs to its end is not stopped
  EXPECT_EQ(FrameworkSequence::LastSequence(), seq);  // and stays registered
}

TEST_F(FrameworkSequenceTest, InterruptStopsTheChainExceptFromTheLastStep) {
  struct Case {
    int interruptAt;
    std::vector<std::string> trace;
    bool stopped;
  };
  // Interrupting at index 0 or 1 leaves later steps unrun, raises End once and clears the
  // registration. At index 2 nothing follows, so the chain counts as having run to its end: End
  // stays silent and the sequence remains registered.
  for (const Case& c : {Case{0, {"s0"}, true}, Case{1, {"s0", "s1"}, true}, Case{2, {"s0", "s1", "s2"}, false}}) {
    g_trace.clear();
    // Clears the registration so that the LastSequence check concerns this case's chain alone.
    FrameworkSequence::Reset();
    auto seq = FrameworkSequence::Create();
    for (int i = 0; i < 3; ++i) seq->Next(S("s" + std::to_string(i), i == c.interruptAt ? FakeStep::Interrupts : FakeStep::Continues));
    int ends = 0;
    seq->End.Subscribe([&] { ++ends; });
    seq->Start();
    EXPECT_EQ(g_trace, c.trace) << c.interruptAt;
    EXPECT_EQ(ends, c.stopped ? 1 : 0) << c.interruptAt;
    EXPECT_EQ(FrameworkSequence::LastSequence() == nullptr, c.stopped) << c.interruptAt;
  }
}

TEST_F(FrameworkSequenceTest, AChainOfOneStepAndAnEmptyChain) {
  auto empty = FrameworkSequence::Create();
  empty->Start();
  EXPECT_TRUE(g_trace.empty());
  auto one = FrameworkSequence::Create();
  one->Next(S("only"));
  one->Start();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"only"}));
}

TEST_F(FrameworkSequenceTest, InsertRelinksAndTypedInsertsFindTheFirstExactType) {
  auto seq = FrameworkSequence::Create();
  seq->Next(S("a")).Next(std::make_unique<OtherStep>("o1")).Next(std::make_unique<OtherStep>("o2")).Next(S("z"));
  // Index 1 is the position the new step takes, pushing o1 back: a, inserted, o1, o2, z. The two
  // typed inserts below then settle around o1, the first OtherStep, and leave o2 alone.
  seq->Insert(1, S("inserted"));
  seq->InsertAfter<OtherStep>(S("after o1"));
  seq->InsertBefore<OtherStep>(S("before o1"));
  seq->Start();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"a", "inserted", "before o1", "o1", "after o1", "o2", "z"}));

  // No step has the fixture's type, so the insert is refused with a log line and the count stays
  // at 7.
  seq->InsertAfter<FrameworkSequenceTest>(S("nowhere"));
  EXPECT_EQ(seq->Count(), 7);
  EXPECT_TRUE(log().Contains("[Framework] Cant insert handler because specified type is not found"));
}

TEST_F(FrameworkSequenceTest, ANewSequenceStopsThePreviousOneWithAWarningButAWaitingStepLivesOn) {
  auto first = FrameworkSequence::Create();
  first->Next(S("wait", FakeStep::Waits)).Next(S("after wait"));
  int firstEnds = 0;
  first->End.Subscribe([&] { ++firstEnds; });
  first->Start();
  // Taken before first is released. The pointer remains usable after the reset because a chain
  // with a waiting step is kept alive elsewhere.
  auto* waiting = static_cast<FakeStep*>(first->At(0));

  auto second = FrameworkSequence::Create();
  EXPECT_EQ(firstEnds, 1);
  EXPECT_TRUE(log().Contains("[Framework] Interrupt previous sequence because another one has started"));
  EXPECT_EQ(FrameworkSequence::LastSequence(), second);
  first.reset();

  waiting->Finish();  // the old step's wait completes later: it still runs on
  EXPECT_EQ(g_trace, (std::vector<std::string>{"wait", "after wait"}));
}

TEST_F(FrameworkSequenceTest, EndedChainsAreLetGoByALaterCreateWhileAWaitingOneIsKept) {
  // Weak pointers let the test see when chains are released without prolonging their lives.
  std::weak_ptr<FrameworkSequence> ended, interrupted, waiting, lastReturned, oneReturned;
  {
    // A level's chain: its last step reports and returns without continuing.
    auto d = FrameworkSequence::Create();
    // The last step never calls Continue, yet the chain must count as ended, since no step is left
    // for it to wait for.
    d->Next(S("first")).Next(S("last returns", FakeStep::Waits));
    d->Start();
    lastReturned = d;
    auto e = FrameworkSequence::Create();
    e->Next(S("only step returns", FakeStep::Waits));
    e->Start();
    oneReturned = e;
    auto a = FrameworkSequence::Create();
    a->Next(S("ran to its end"));
    a->Start();
    ended = a;
    auto b = FrameworkSequence::Create();
    b->Next(S("interrupts", FakeStep::Interrupts)).Next(S("never"));
    b->Start();
    interrupted = b;
    auto c = FrameworkSequence::Create();
    c->Next(S("waits", FakeStep::Waits)).Next(S("after the wait"));
    c->Start();
    waiting = c;
  }
  FrameworkSequence::Create();  // same frame: a step of an ended chain may still be on the stack
  EXPECT_FALSE(ended.expired());
  // Moves on to the next frame, so that the Create below may release the ended chains.
  Step();
  FrameworkSequence::Create();
  EXPECT_TRUE(ended.expired());
  EXPECT_TRUE(interrupted.expired());
  EXPECT_TRUE(lastReturned.expired());
  EXPECT_TRUE(oneReturned.expired());
  ASSERT_FALSE(waiting.expired());

  // The locked pointer lives until the end of this statement, long enough to protect the chain
  // during Finish. Keeping it in a variable would make the expiry check below fail.
  static_cast<FakeStep*>(waiting.lock()->At(0))->Finish();
  Step();
  FrameworkSequence::Create();
  EXPECT_TRUE(waiting.expired());
  EXPECT_EQ(g_trace, (std::vector<std::string>{"first", "last returns", "only step returns", "ran to its end",
                                               "interrupts", "waits", "after the wait"}));
}
