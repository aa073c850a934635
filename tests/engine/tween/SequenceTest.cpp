/*
 * Checks how a sequence places tweens, intervals and callbacks on one timeline and drives them as
 * the playhead moves. The tests hand tweens to a sequence, advance time with Step, and compare
 * value_, other_ or the recorded events with what that position calls for. Nested tweens are run
 * by their sequence, so starting, looping, killing and completing follow the playhead. Step sizes
 * matter, as several tests cross a child or loop boundary within one step.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

class SequenceTest : public TweenFixture {
 protected:
  // Drives a second number, so that two children can be told apart. The linear ease keeps expected
  // values proportional to time.
  TweenHandle OtherTo(float end, float duration) {
    return Tweens::To([this] { return other_; }, [this](float v) { other_ = v; }, end, duration).SetEase(Ease::Linear);
  }
  float other_ = 0;
};

TEST_F(SequenceTest, AppendPlaysOneAfterTheOther) {
  SequenceHandle sequence = Tweens::Sequence();
  sequence.Append(FloatTo(10, 1)).Append(OtherTo(10, 1));
  Step(0.5f);
  EXPECT_FLOAT_EQ(value_, 5);
  EXPECT_FLOAT_EQ(other_, 0);
  // Goes from 0.5 to 1.5 s: the time left after the first tween ends must carry over into the
  // second.
  Step(1);
  EXPECT_FLOAT_EQ(value_, 10);
  EXPECT_FLOAT_EQ(other_, 5);
  EXPECT_TRUE(sequence.IsActive());
  Step(0.5f);
  EXPECT_FLOAT_EQ(other_, 10);
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_TRUE(sequence.IsCompleted());
}

TEST_F(SequenceTest, ALaterTweenReadsItsStartValueWhenThePlayheadReachesIt) {
  SequenceHandle sequence = Tweens::Sequence();
  sequence.Append(FloatTo(10, 1)).Append(FloatTo(20, 1));
  // One step jumps over the second tween's start at 1 s. It must still begin from 10, giving 15
  // halfway to 20; a start value read at build time would be 0 and give 10.
  Step(1.5f);
  EXPECT_FLOAT_EQ(value_, 15);
}

TEST_F(SequenceTest, JoinAndInsertPlaceTweensInParallel) {
  float third = 0;
  SequenceHandle sequence = Tweens::Sequence();
  // Join shares the start of the last appended tween, 0, while Insert takes a time on the
  // timeline. The latest end is 0.5 + 1, hence the duration of 1.5.
  sequence.Append(FloatTo(10, 1))
      .Join(OtherTo(10, 0.5f))
      .Insert(0.5f, Tweens::To([&] { return third; }, [&](float v) { third = v; }, 10.0f, 1).SetEase(Ease::Linear));
  Step(0.25f);
  EXPECT_FLOAT_EQ(value_, 2.5f);
  EXPECT_FLOAT_EQ(other_, 5);
  EXPECT_FLOAT_EQ(third, 0);
  Step(0.5f);
  EXPECT_FLOAT_EQ(other_, 10);
  EXPECT_FLOAT_EQ(third, 2.5f);
  EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
}

TEST_F(SequenceTest, IntervalsAndCallbacksKeepTheirTimes) {
  SequenceHandle sequence = Tweens::Sequence();
  Record(sequence, "seq");
  TweenHandle move = FloatTo(10, 1);
  // The final PrependInterval shifts what is already placed by 0.5: the first callback to 0.5, the
  // move to 0.5..1.5 and the last callback from 1.5 to 2.
  sequence.InsertCallback(0, [this] { events_.push_back("at 0"); })
      .Append(move)
      .AppendInterval(0.5f)
      .AppendCallback([this] { events_.push_back("at end"); })
      .PrependInterval(0.5f);
  EXPECT_FLOAT_EQ(sequence.Duration(), 2);
  Step(0.25f);
  EXPECT_FLOAT_EQ(value_, 0);
  EXPECT_EQ(events_, (std::vector<std::string>{"seq:start", "seq:update"}))
      << "the callback at 0 moved to 0.5 with the prepended interval";
  events_.clear();
  Step(0.25f);
  EXPECT_EQ(events_, (std::vector<std::string>{"at 0", "seq:update"}));
  Step(0.5f);
  EXPECT_FLOAT_EQ(value_, 5);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value_, 10);
  events_.clear();
  Step(0.25f);
  EXPECT_TRUE(events_ == std::vector<std::string>{"seq:update"});
  Step(0.25f);
  // The first seq:update is left over from the step to 1.75 s, as the list is not cleared in
  // between. The callback at the very end still runs before the last update and completion.
  EXPECT_EQ(events_, (std::vector<std::string>{"seq:update", "at end", "seq:update", "seq:step", "seq:complete",
                                               "seq:kill"}));
}

TEST_F(SequenceTest, CallbackAtTheStartFiresOnTheFirstStepAfterOnStart) {
  SequenceHandle sequence = Tweens::Sequence();
  sequence.OnStart([this] { events_.push_back("start"); });
  sequence.AppendCallback([this] { events_.push_back("callback"); }).Append(FloatTo(10, 1));
  Step(0.25f);
  EXPECT_EQ(events_, (std::vector<std::string>{"start", "callback"}));
  EXPECT_FLOAT_EQ(value_, 2.5f);
}

TEST_F(SequenceTest, RestartLoopsReplayChildrenAndCallbacksFromTheOriginalStart) {
  value_ = 1;
  int callbacks = 0;
  SequenceHandle sequence = Tweens::Sequence();
  sequence.Append(FloatTo(2, 0.5f)).Append(FloatTo(1, 0.5f)).InsertCallback(0, [&] { ++callbacks; });
  sequence.SetLoops(2);
  Step(0.25f);
  EXPECT_FLOAT_EQ(value_, 1.5f);
  // Reaches 1.25 s. The value is 1.5 at both 0.25 and 0.75 s of a loop, so it is the callback
  // count of 2 that shows the second loop has begun.
  Step(0.25f, 4);
  EXPECT_FLOAT_EQ(value_, 1.5f);
  EXPECT_EQ(callbacks, 2);
  Step(0.25f, 3);
  EXPECT_FLOAT_EQ(value_, 1);
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, AStepAcrossTheLoopBoundaryStillReplaysTheStartCallback) {
  value_ = 1;
  int callbacks = 0;
  SequenceHandle sequence = Tweens::Sequence();
  sequence.InsertCallback(0, [&] { ++callbacks; }).Append(FloatTo(2, 0.5f)).Append(FloatTo(1, 0.5f));
  sequence.SetLoops(3);
  Step(0.3f, 4);  // 1.2 s: the fourth step goes from 0.9 into the second loop
  EXPECT_EQ(callbacks, 2);
  EXPECT_NEAR(value_, 1.4f, 1e-4f);
  // Goes from 0.2 s in the second loop to 0.2 s in the third. The callback at 0 must fire again,
  // and the value is 1 + 0.2 / 0.5 = 1.4.
  Step(1.0f);  // straight across another boundary to 2.2 s
  EXPECT_EQ(callbacks, 3);
  EXPECT_NEAR(value_, 1.4f, 1e-4f);
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwardsWithoutEarlierChildrenOverwritingLaterOnes) {
  value_ = 1;
  SequenceHandle sequence = Tweens::Sequence();
  sequence.Append(FloatTo(2, 0.5f)).Append(FloatTo(1, 0.5f));
  sequence.SetLoops(-1, LoopType::Yoyo);
  // Both children write value_. At 0.75 s the first is past its end, and writing its 2 after the
  // second child's 1.5 would spoil the result.
  Step(0.25f, 5);  // 1.25 s: backwards, 0.75 s into the timeline
  EXPECT_FLOAT_EQ(value_, 1.5f);
  Step(0.25f);  // 0.5 s into the timeline
  EXPECT_FLOAT_EQ(value_, 2);
  Step(0.25f);  // 0.25 s
  EXPECT_FLOAT_EQ(value_, 1.5f);
  Step(0.25f, 2);  // 2.25 s: forwards again, 0.25 s in
  EXPECT_FLOAT_EQ(value_, 1.5f);
  EXPECT_TRUE(sequence.IsActive());
}

TEST_F(SequenceTest, KillingASequenceKillsItsChildrenWithoutCompleting) {
  SequenceHandle sequence = Tweens::Sequence();
  TweenHandle first = FloatTo(10, 1);
  TweenHandle second = OtherTo(10, 1);
  Record(first, "first");
  Record(second, "second");
  sequence.Append(first).Append(second);
  Step(0.5f);
  first.Kill();
  EXPECT_TRUE(first.IsActive()) << "a nested tween is controlled by its sequence";
  sequence.Kill();
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(second.IsActive());
  EXPECT_FALSE(sequence.IsCompleted());
  // The playhead did not reach the second tween, so it is killed without a start event, and
  // neither child reports completion.
  EXPECT_EQ(events_, (std::vector<std::string>{"first:start", "first:update", "first:kill", "second:kill"}));
  Step(1);
  EXPECT_FLOAT_EQ(value_, 5);
  EXPECT_FLOAT_EQ(other_, 0);
}

TEST_F(SequenceTest, CompletingASequenceRunsTheRestOfTheTimeline) {
  int callbacks = 0;
  SequenceHandle sequence = Tweens::Sequence();
  sequence.Append(FloatTo(10, 1)).AppendCallback([&] { ++callbacks; }).Append(OtherTo(10, 1));
  Step(0.25f);
  // Plays the remaining 1.75 s at once, so the callback fires and the tween that had not begun
  // still runs to its end.
  sequence.Complete();
  EXPECT_FLOAT_EQ(value_, 10);
  EXPECT_FLOAT_EQ(other_, 10);
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(sequence.IsCompleted());
}

TEST_F(SequenceTest, NestedSequencesAndDelayedChildrenKeepTheirPlace) {
  SequenceHandle inner = Tweens::Sequence();
  inner.Append(FloatTo(10, 1));
  SequenceHandle outer = Tweens::Sequence();
  // The delay takes up room on the timeline: 0.5 + 1 puts inner at 1.5 s, so at 1.75 s it is a
  // quarter done.
  outer.Append(OtherTo(10, 1).SetDelay(0.5f)).Append(inner);
  EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
  Step(0.75f);
  EXPECT_FLOAT_EQ(other_, 2.5f);
  Step(1);
  EXPECT_FLOAT_EQ(value_, 2.5f);
  Step(0.75f);
  EXPECT_FLOAT_EQ(value_, 10);
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, RefusesTweensThatCannotJoinAndSaysWhy) {
  ScopedLogCapture log;
  TweenHandle running = FloatTo(10, 1);
  Step(0.25f);
  SequenceHandle sequence = Tweens::Sequence();
  sequence.Append(running).Append(OtherTo(10, 1).SetSpeedBased());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "already started"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "speed-based"));
  EXPECT_FLOAT_EQ(sequence.Duration(), 0);
  Step(0.25f);
  EXPECT_FLOAT_EQ(value_, 5) << "the refused tween keeps running on its own";

  SequenceHandle outer = Tweens::Sequence();
  SequenceHandle inner = Tweens::Sequence();
  outer.Append(inner);
  // outer already holds inner, so accepting this would form a cycle with no finite duration.
  inner.Append(outer);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "contains this sequence"));
}

TEST_F(SequenceTest, ANestedTweenWhoseLinkExpiredIsSkipped) {
  auto owner = std::make_shared<int>(0);
  SequenceHandle sequence = Tweens::Sequence();
  TweenHandle linked = FloatTo(10, 1).SetLink(owner);
  sequence.Append(linked).Join(OtherTo(10, 1));
  Step(0.25f);
  owner.reset();
  // The setter in OtherTo does not touch setterCalls_, so an unchanged count means the linked
  // tween wrote nothing while the joined one went on to 5.
  const int calls = setterCalls_;
  Step(0.25f);
  EXPECT_EQ(setterCalls_, calls);
  EXPECT_FALSE(linked.IsActive());
  EXPECT_FLOAT_EQ(other_, 5);
}

TEST_F(SequenceTest, DelayedCallRunsOnce) {
  int calls = 0;
  // The returned handle is dropped, yet the call must still run at 0.5 s and not repeat in the
  // steps up to 1 s.
  Tweens::DelayedCall(0.5f, [&] { ++calls; });
  Step(0.25f);
  EXPECT_EQ(calls, 0);
  Step(0.25f, 3);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
