/*
 * Drives animation tracks through time and checks which callbacks they report and what pose they
 * leave. Setting, adding or clearing changes the tracks at once but only queues the callbacks.
 * Update moves the tracks, then delivers the queue, and Apply writes the current pose to the
 * skeleton. A recorder registered by the fixture turns callbacks into text lines in a shared log,
 * which the tests take and empty between steps.
 */
#include "engine/skeleton/AnimationState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/engine/skeleton/TestSkeletons.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Records everything the state reports as "kind animation[ detail]".
class SkeletonAnimationStateTest : public ::testing::Test {
 protected:
  // The data is declared first because the skeleton and the state are built from it, and members
  // are initialised in declaration order.
  SkeletonAnimationStateTest() : data_(test::MakeDoll()), skeleton_(data_), state_(data_) {
    AnimationListener recorder;
    recorder.start = [this](TrackEntry& e) { log_.push_back("start " + e.AnimationName()); };
    recorder.interrupt = [this](TrackEntry& e) { log_.push_back("interrupt " + e.AnimationName()); };
    recorder.end = [this](TrackEntry& e) { log_.push_back("end " + e.AnimationName()); };
    recorder.complete = [this](TrackEntry& e) { log_.push_back("complete " + e.AnimationName()); };
    recorder.dispose = [this](TrackEntry& e) { log_.push_back("dispose " + e.AnimationName()); };
    // The string and the integer are both written even when unset, so an event without text shows
    // two spaces, as in "event talk step  0".
    recorder.event = [this](TrackEntry& e, const Event& ev) {
      log_.push_back("event " + e.AnimationName() + " " + std::string(ev.Name()) + " " + std::string(ev.stringValue) +
                     " " + std::to_string(ev.intValue));
    };
    state_.AddListener(std::move(recorder));
  }

  // Taking the log also empties it, so each check sees only what was reported since the last one.
  Log TakeLog() { return std::exchange(log_, {}); }

  std::shared_ptr<const SkeletonData> data_;
  Skeleton skeleton_;
  AnimationState state_;
  Log log_;
};

TEST_F(SkeletonAnimationStateTest, CallbacksWaitForTheNextUpdate) {
  TrackEntry* entry = state_.SetAnimation(0, "wave", false);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(log_.empty());
  bool entryHeardStart = false;
  // The recorder would already have written "start wave" if it ran first, so an empty log proves
  // the order.
  entry->Listener().start = [&](TrackEntry&) { entryHeardStart = log_.empty(); };  // entry listener runs first
  // A step of zero delivers the queued callbacks without moving time.
  state_.Update(0);
  EXPECT_TRUE(entryHeardStart);
  EXPECT_EQ(TakeLog(), (Log{"start wave"}));
}

TEST_F(SkeletonAnimationStateTest, EventsArriveInOrderAfterTheUpdateWithTheirValues) {
  state_.SetAnimation(0, "talk", false);
  state_.SetAnimation(1, "wave", true);
  float waveTimeSeenByEvent = -1;
  state_.GetCurrent(0)->Listener().event = [&](TrackEntry&, const Event& event) {
    if (event.Name() == "step") waveTimeSeenByEvent = state_.GetCurrent(1)->TrackTime();
    // The addresses are compared, so the event must refer to the entry in the skeleton data and
    // not to a copy.
    EXPECT_EQ(event.data, &data_->Events()[static_cast<size_t>(data_->FindEvent(event.Name()))]);
  };
  state_.Update(0.6f);
  // Both tracks moved before any callback ran.
  EXPECT_FLOAT_EQ(waveTimeSeenByEvent, 0.6f);
  EXPECT_EQ(TakeLog(), (Log{"start talk", "start wave", "event talk text hello 7", "event talk step  0"}));
  state_.Update(0.6f);
  // Both animations last 1 second and go from 0.6 to 1.2 here. The looping one reports complete as
  // well, at the end of its first loop.
  EXPECT_EQ(TakeLog(), (Log{"event talk text default 3", "complete talk", "complete wave"}));
  state_.Update(0.6f);
  EXPECT_TRUE(TakeLog().empty());  // a finished, non-looping entry stays quiet
}

TEST_F(SkeletonAnimationStateTest, LoopingCompletesEveryLoopAndRepeatsEvents) {
  TrackEntry* entry = state_.SetAnimation(0, "talk", true);
  state_.Update(0.3f);
  EXPECT_FALSE(entry->IsComplete());
  TakeLog();
  state_.Update(1.0f);  // 0.3 -> 1.3: rest of loop 1 and the start of loop 2
  EXPECT_EQ(TakeLog(), (Log{"event talk step  0", "event talk text default 3", "complete talk",
                            "event talk text hello 7"}));
  // One finished loop is enough for this to hold, although the entry keeps playing.
  EXPECT_TRUE(entry->IsComplete());
  // The animation time wraps within the loop: 1.3 - 1.0 = 0.3.
  EXPECT_NEAR(entry->AnimationTime(), 0.3f, 1e-5f);
  // From 1.3 to 3.3 the track passes the loop ends at 2 and 3, so each must be reported even
  // though they fall in one step.
  state_.Update(2.0f);  // two more loop ends in one step
  const Log log = TakeLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "complete talk"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "event talk step  0"), 2);
}

TEST_F(SkeletonAnimationStateTest, KeysAtTheEdgesFireOncePerLoop) {
  state_.SetAnimation(0, "edges", true);  // "step" at 0, "text" at 1 (the end)
  state_.Update(0.5f);
  EXPECT_EQ(TakeLog(), (Log{"start edges", "event edges step  0"}));
  state_.Update(0.5f);  // lands exactly on the loop end
  // At the loop end the last key fires first, then complete, then the key at 0 of the next loop.
  // That key has now been used, so the step from 1.0 to 1.5 must not fire it again.
  EXPECT_EQ(TakeLog(), (Log{"event edges text default 3", "complete edges", "event edges step  0"}));
  state_.Update(0.5f);
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(SkeletonAnimationStateTest, ReplacedEntryIsInterruptedEndedAndDisposed) {
  TrackEntry* wave = state_.SetAnimation(0, "wave", false);
  state_.Update(0.1f);
  TakeLog();
  bool waveEnded = false;
  wave->Listener().end = [&](TrackEntry& e) { waveEnded = &e == wave; };
  TrackEntry* swap = state_.SetAnimation(0, "swap", false);
  // The new entry is current straight away, while the old one's callbacks wait for the update.
  EXPECT_EQ(state_.GetCurrent(0), swap);
  state_.Update(0.1f);
  EXPECT_TRUE(waveEnded);
  EXPECT_EQ(TakeLog(), (Log{"interrupt wave", "end wave", "dispose wave", "start swap"}));

  state_.ClearTrack(0);
  EXPECT_EQ(state_.GetCurrent(0), nullptr);
  state_.Update(0.1f);
  EXPECT_EQ(TakeLog(), (Log{"end swap", "dispose swap"}));  // cleared, not interrupted
}

TEST_F(SkeletonAnimationStateTest, AddAnimationQueuesAfterTheCurrentOne) {
  state_.SetAnimation(0, "wave", false);
  // A delay of 0 queues the entry at the end of "wave", which is 1 second long. The track reaches
  // 0.9 + 0.2 = 1.1, leaving 0.1 for the new entry.
  TrackEntry* next = state_.AddAnimation(0, "short", false, 0);
  ASSERT_NE(next, nullptr);
  state_.Update(0.9f);
  EXPECT_EQ(state_.GetCurrent(0)->AnimationName(), "wave");
  TakeLog();
  state_.Update(0.2f);
  EXPECT_EQ(state_.GetCurrent(0), next);
  EXPECT_NEAR(next->TrackTime(), 0.1f, 1e-5f);  // the rest of the step carried over
  EXPECT_EQ(TakeLog(), (Log{"complete wave", "interrupt wave", "end wave", "dispose wave", "start short"}));
}

TEST_F(SkeletonAnimationStateTest, AddAnimationDelays) {
  struct Case {
    bool currentLoops;
    float played;  // of the current entry before the add
    float delay;
    float startsAt;  // current entry's track time when the queued one takes over
  };
  const Case cases[] = {
      {false, 0, 0.3f, 0.3f},    // positive: that far into the previous entry
      {false, 0, -0.25f, 0.75f},  // zero or less: relative to the previous entry's end
      {true, 1.2f, 0, 2.0f},      // looping: at the end of the loop in progress
  };
  for (const Case& c : cases) {
    // A separate state for each case keeps entries from an earlier case off the track.
    AnimationState state(data_);
    TrackEntry* current = state.SetAnimation(0, "wave", c.currentLoops);
    state.Update(c.played);
    state.AddAnimation(0, "short", false, c.delay);
    // Stops 0.01 before the expected switch, and the next step ends 0.01 after it. For the looping
    // case that is 1.99 and then 2.01, which avoids depending on exact float equality.
    state.Update(c.startsAt - c.played - 0.01f);
    EXPECT_EQ(state.GetCurrent(0), current) << c.delay;
    state.Update(0.02f);
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "short") << c.delay;
  }
}

TEST_F(SkeletonAnimationStateTest, AddOnAnEmptyTrackStartsAtOnce) {
  // With no earlier entry to wait for, the delay of 5 does not hold back the takeover. Tracks 0
  // and 1 are empty, so tracks need not be filled in order.
  TrackEntry* entry = state_.AddAnimation(2, "wave", true, 5);
  EXPECT_EQ(state_.GetCurrent(2), entry);
}

TEST_F(SkeletonAnimationStateTest, UnknownNamesAndTracksAreErrors) {
  ScopedLogCapture capture;
  EXPECT_EQ(state_.SetAnimation(0, "dance", true), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "'dance'"));
  // Names are matched with case, so "Wave" does not find "wave".
  EXPECT_EQ(state_.AddAnimation(0, "Wave", true, 0), nullptr);
  EXPECT_EQ(state_.SetAnimation(-1, "wave", true), nullptr);
  // Valid tracks run from 0 to kMaxTracks - 1.
  EXPECT_EQ(state_.SetAnimation(AnimationState::kMaxTracks, "wave", true), nullptr);
  EXPECT_EQ(state_.GetCurrent(0), nullptr);
}

TEST_F(SkeletonAnimationStateTest, CallbackMaySetANewAnimationOnItsOwnTrack) {
  TrackEntry* first = state_.SetAnimation(0, "short", false);
  // This replaces the entry while its own callback is being delivered. The callbacks queued by
  // that are delivered in the same Update, after the one now running.
  first->Listener().complete = [this](TrackEntry& e) {
    TrackEntry* next = state_.SetAnimation(e.TrackIndex(), "wave", true);
    ASSERT_NE(next, nullptr);
  };
  state_.Update(0.6f);
  ASSERT_NE(state_.GetCurrent(0), nullptr);
  EXPECT_EQ(state_.GetCurrent(0)->AnimationName(), "wave");
  EXPECT_EQ(TakeLog(), (Log{"start short", "complete short", "interrupt short", "end short", "dispose short",
                            "start wave"}));
  state_.Update(0.25f);
  state_.Apply(skeleton_);
  // "wave" turns the arm to 90 at 0.5 seconds, so 45 is its pose at 0.25. The new entry therefore
  // took no time from the 0.6 step in which it was set.
  EXPECT_NEAR(skeleton_.FindBone("arm")->rotation, 45, 1e-3f);
}

TEST_F(SkeletonAnimationStateTest, ReplacingResetsWhatOnlyTheOldAnimationKeyed) {
  state_.SetAnimation(0, "wave", false);
  state_.Update(0.5f);
  state_.Apply(skeleton_);
  EXPECT_NEAR(skeleton_.FindBone("arm")->rotation, 90, 1e-3f);

  state_.SetAnimation(0, "swap", false);
  state_.Update(0);
  state_.Apply(skeleton_);
  // "swap" does not key the arm, so applying it returns the bone to 0 instead of leaving the 90
  // from "wave".
  EXPECT_FLOAT_EQ(skeleton_.FindBone("arm")->rotation, 0);
  EXPECT_EQ(skeleton_.FindSlot("body")->Attachment()->name, "body_2");

  // An empty animation gives back what the last one changed, here the attachment. Clearing a track
  // does not, as the next test shows.
  state_.SetEmptyAnimation(0);
  state_.Update(0);
  state_.Apply(skeleton_);
  EXPECT_EQ(skeleton_.FindSlot("body")->Attachment()->name, "body_1");
}

TEST_F(SkeletonAnimationStateTest, ClearingLeavesThePose) {
  state_.SetAnimation(0, "wave", false);
  state_.Update(0.5f);
  state_.Apply(skeleton_);
  // With no entry left, Apply has nothing to write or reset, so the arm keeps its last pose.
  state_.ClearTracks();
  state_.Update(0.5f);
  state_.Apply(skeleton_);
  EXPECT_NEAR(skeleton_.FindBone("arm")->rotation, 90, 1e-3f);
}

TEST_F(SkeletonAnimationStateTest, HigherTracksWinAndTimeScalesMultiply) {
  state_.SetAnimation(0, "short", false);  // keys hip rotation
  TrackEntry* top = state_.SetAnimation(1, "short", false);
  state_.SetTimeScale(2);
  top->SetTimeScale(0.5f);
  state_.Update(0.125f);
  // The state's scale applies to both tracks: 0.125 * 2 = 0.25 here, and 0.125 * 2 * 0.5 = 0.125
  // for the upper one.
  EXPECT_FLOAT_EQ(state_.GetCurrent(0)->TrackTime(), 0.25f);
  EXPECT_FLOAT_EQ(top->TrackTime(), 0.125f);
  state_.Apply(skeleton_);
  EXPECT_NEAR(skeleton_.FindBone("hip")->rotation, 7.5f, 1e-3f);  // track 1's pose at 0.125
}

TEST_F(SkeletonAnimationStateTest, RemovedListenerHearsNothingMore) {
  int heard = 0;
  // Only start is set and the other callbacks stay empty, so a listener may handle just part of
  // what is reported.
  const int id = state_.AddListener({.start = [&](TrackEntry&) { ++heard; }});
  state_.SetAnimation(0, "wave", false);
  state_.Update(0);
  state_.RemoveListener(id);
  // This start is queued after the removal, so the count stays at the one from "wave".
  state_.SetAnimation(0, "swap", false);
  state_.Update(0);
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace engine
