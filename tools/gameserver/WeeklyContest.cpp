/*
 * Runs a repeating contest with two phases: pictures are entered during Preparation and voted on
 * during Active. No timer drives it; the request handlers and Phase first call AdvanceLocked,
 * which brings the state up to the given time and ranks a contest as its vote ends. HandleContest
 * then passes the request to a reply method that works on the current contest, or on the last
 * finished one when results are listed. One mutex guards all changing state. The reply methods and
 * those ending in Locked do not take it themselves, so their callers must hold it.
 */
#include "tools/gameserver/WeeklyContest.h"

#include "tools/gameserver/ContestToken.h"
#include "tools/gameserver/FormData.h"
#include "tools/gameserver/UserIdCheck.h"

#include <algorithm>
#include <limits>

namespace gameserver {

namespace {

// The eight bytes every PNG starts with. None of them is zero, so the view built from the literal
// covers them all.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
// Switches passed one by one before the rest of a long clock jump is skipped in whole cycles.
constexpr int kSwitchesBeforeSkip = 4;

}  // namespace

WeeklyContest::WeeklyContest(const UserIdCheck& idCheck, std::string contestSalt)
    : idCheck_(idCheck), contestSalt_(std::move(contestSalt)) {}

// Picture addresses are built when an entry is added, so entries that already exist keep the
// earlier prefix.
void WeeklyContest::SetBaseUrl(std::string baseUrl) {
  std::lock_guard lock(mutex_);
  baseUrl_ = std::move(baseUrl);
}

// Replaces the state as it stands and does not rank the contest being left. A phaseEndsAtMs of 0
// lets the next AdvanceLocked start a full phase from its own time.
void WeeklyContest::SetPhase(WeeklyPhaseState state) {
  std::lock_guard lock(mutex_);
  state_ = state;
}

// A switch time already set is not recomputed; the new lengths count from the next switch on.
// Negative lengths become 0, which holds the phase.
void WeeklyContest::SetPhaseDurations(std::int64_t preparationMs, std::int64_t activeMs) {
  std::lock_guard lock(mutex_);
  preparationMs_ = std::max<std::int64_t>(0, preparationMs);
  activeMs_ = std::max<std::int64_t>(0, activeMs);
}

void WeeklyContest::SetTopCount(std::size_t count) {
  std::lock_guard lock(mutex_);
  topCount_ = count;
}

std::int32_t WeeklyContest::AddContestant(WeeklyContestantSeed seed) {
  std::lock_guard lock(mutex_);
  WeeklyEntry entry;
  // Taken before the address is built, because the picture name contains it. The counter is shared
  // by all contests, so an id is not reused in a later one.
  entry.participantId = nextParticipantId_++;
  entry.userId = std::move(seed.userId);
  entry.picture = std::move(seed.picture);
  entry.pictureUrl = seed.pictureUrl.empty()
                         ? baseUrl_ + kPicturePath + PictureNameLocked(seed.contestId, entry.participantId)
                         : std::move(seed.pictureUrl);
  entry.score = seed.score;
  entry.dollstars = seed.dollstars;
  contests_[seed.contestId].entries.push_back(std::move(entry));
  return nextParticipantId_ - 1;
}

WeeklyPhaseState WeeklyContest::Phase(std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  AdvanceLocked(nowMs);
  return state_;
}

std::vector<WeeklyEntry> WeeklyContest::Contestants(std::int32_t contestId) const {
  std::lock_guard lock(mutex_);
  const auto it = contests_.find(contestId);
  return it == contests_.end() ? std::vector<WeeklyEntry>{} : it->second.entries;
}

std::vector<std::int32_t> WeeklyContest::Leaderboard(std::int32_t contestId) const {
  std::lock_guard lock(mutex_);
  const auto it = contests_.find(contestId);
  return it == contests_.end() ? std::vector<std::int32_t>{} : it->second.leaderboard;
}

// Names are rebuilt from the entries and compared as a whole, so no text from the request is
// parsed. Entries without picture bytes are skipped, as their address may point elsewhere.
std::optional<WeeklyPicture> WeeklyContest::Picture(const std::string& name) const {
  std::lock_guard lock(mutex_);
  for (const auto& [contestId, contest] : contests_) {
    for (const auto& entry : contest.entries) {
      if (!entry.picture.empty() && PictureNameLocked(contestId, entry.participantId) == name) {
        return WeeklyPicture{entry.picture, entry.pictureSeconds};
      }
    }
  }
  return std::nullopt;
}

std::string WeeklyContest::PictureNameLocked(std::int32_t contestId, std::int32_t participantId) const {
  // Contest 3 and participant 12 give "3_12.png". Picture depends on the same form, so addresses
  // already handed out break if it changes.
  return std::to_string(contestId) + "_" + std::to_string(participantId) + ".png";
}

void WeeklyContest::AdvanceLocked(std::int64_t nowMs) {
  auto durationOf = [this](WeeklyPhase phase) { return phase == WeeklyPhase::Preparation ? preparationMs_ : activeMs_; };
  // A contest set up without a switch time starts its phase at the first request.
  if (state_.phaseEndsAtMs == 0) state_.phaseEndsAtMs = nowMs + durationOf(state_.phase);
  int switches = 0;
  // A switch is due at the exact millisecond of the end time. A phase of length 0 ends the loop,
  // which is how it is held for ever.
  while (nowMs >= state_.phaseEndsAtMs && durationOf(state_.phase) > 0) {
    if (switches == kSwitchesBeforeSkip && preparationMs_ > 0 && activeMs_ > 0) {
      // The clock jumped far ahead: the contests in between had no entries, so skip them whole.
      const std::int64_t cycle = preparationMs_ + activeMs_;
      // Four switches are two whole cycles, so the phase is the one the loop began with, and
      // adding whole cycles keeps it so. With phases of 4 and 3 days and 30 days left to cover, 30
      // / 7 gives 4: the contest number rises by 4, the end moves 28 days, and the loop handles
      // the last 2 days. Less than one cycle remains, so at most two more switches follow.
      const std::int64_t skipped = (nowMs - state_.phaseEndsAtMs) / cycle;
      state_.contestId += static_cast<std::int32_t>(std::min<std::int64_t>(skipped, kMaxInt / 2));
      state_.phaseEndsAtMs += skipped * cycle;
    }
    if (state_.phase == WeeklyPhase::Preparation) {
      state_.phase = WeeklyPhase::Active;
    } else {
      // Must run before the number goes up, so that the leaderboard is filed under the contest
      // that just ended.
      FinishLocked(state_.contestId);
      ++state_.contestId;
      state_.phase = WeeklyPhase::Preparation;
    }
    // Uses the length of the phase just entered and counts from the old end, not from nowMs, so a
    // late request does not shift the schedule.
    state_.phaseEndsAtMs += durationOf(state_.phase);
    ++switches;
  }
}

// Stores the ranking as participant ids. The lookup creates a contest nobody entered, which then
// finishes with an empty leaderboard.
void WeeklyContest::FinishLocked(std::int32_t contestId) {
  Contest& contest = contests_[contestId];
  contest.finished = true;
  contest.leaderboard.clear();
  for (const WeeklyEntry* entry : RankedLocked(contest)) contest.leaderboard.push_back(entry->participantId);
  lastFinished_ = contestId;
}

// The pointers lead into contest.entries, so they hold only while the lock is kept and no entry is
// added. The sort is stable: scores 5, 9, 5 rank as second, first, third, with ties in order of
// arrival.
std::vector<const WeeklyEntry*> WeeklyContest::RankedLocked(const Contest& contest) const {
  std::vector<const WeeklyEntry*> ranked;
  for (const auto& entry : contest.entries) ranked.push_back(&entry);
  std::stable_sort(ranked.begin(), ranked.end(), [](const WeeklyEntry* a, const WeeklyEntry* b) { return a->score > b->score; });
  return ranked;
}

Json WeeklyContest::HandleContest(const FormData& form, std::int64_t nowMs) {
  // The full int32 range is allowed here so that a number such as 7 reaches the next check and is
  // answered with UnknownAction.
  const std::int32_t requestType = form.Int32("request_type", std::numeric_limits<std::int32_t>::min(), kMaxInt);
  if (requestType < 0 || requestType > 3) {
    throw RequestError(ReturnCode::UnknownAction, "unknown request_type " + std::to_string(requestType));
  }
  const std::string& userId = idCheck_.Read(form, "user_id");
  std::lock_guard lock(mutex_);
  // Has to come before the dispatch, because SendDoll and Vote test the phase and must see the one
  // valid at nowMs.
  AdvanceLocked(nowMs);
  switch (requestType) {
    case 0: return TimeReply(nowMs);
    case 1:
      form.Text("package_name");
      return ContestantsReply(userId);
    case 2: return SendDoll(form, userId, nowMs);
    default: return Vote(form, userId);
  }
}

Json WeeklyContest::TimeReply(std::int64_t nowMs) {
  // A phase held by length 0 can have its end in the past; the client then gets 0 and not a
  // negative time.
  const std::int64_t remainingMs = std::max<std::int64_t>(0, state_.phaseEndsAtMs - nowMs);
  Json data;
  data["contestId"] = state_.contestId;
  data["contestStatus"] = static_cast<std::int32_t>(state_.phase);
  // Rounded up, so a client that waits the stated seconds finds the switch done.
  data["timeUntilNextStatus"] = static_cast<std::int32_t>(std::min<std::int64_t>((remainingMs + 999) / 1000, kMaxInt));
  data["serverTime"] = nowMs;
  return OkReply(std::move(data));
}

Json WeeklyContest::ContestantsReply(const std::string& userId) {
  // While a contest takes entries the players look at the result of the one before; while it is
  // voted on they see its preliminary standing.
  std::int32_t listed = state_.contestId;
  // While contest 5 takes entries, this lists contest 4 if that was the last to finish. Before any
  // has finished, the running contest is listed.
  if (state_.phase == WeeklyPhase::Preparation && lastFinished_) listed = *lastFinished_;
  const Contest& contest = contests_[listed];
  std::int32_t myId = -1;
  Json contestants = Json::array();
  for (const auto& entry : contest.entries) {
    // Seeded entries may have no owner, so an empty user id must not match them; myId then stays
    // -1.
    if (!userId.empty() && entry.userId == userId) myId = entry.participantId;
    Json row;
    row["participantId"] = entry.participantId;
    row["pictureUrl"] = entry.pictureUrl;
    row["score"] = entry.score;
    row["dollstars"] = entry.dollstars;
    contestants.push_back(std::move(row));
  }
  Json data;
  data["contestId"] = listed;
  data["myId"] = myId;
  data["league"] = 0;
  data["league_change"] = 0;
  data["contestants"] = std::move(contestants);
  return OkReply(std::move(data));
}

// All checks on the upload and the phase come before the first change, so a refused upload leaves
// an earlier entry as it was.
Json WeeklyContest::SendDoll(const FormData& form, const std::string& userId, std::int64_t nowMs) {
  const FormPart& image = form.File("image_data");
  const std::string& code = form.Text("code");
  const std::int32_t userLevel = form.Int32("user_level", 0, kMaxInt);
  // A file shorter than eight bytes, even an empty one, simply compares unequal.
  if (image.value.compare(0, kPngSignature.size(), kPngSignature) != 0) {
    throw RequestError(ReturnCode::MalformedField, "file 'image_data' is not a PNG");
  }
  const auto expected = ContestToken::Compute(contestSalt_, image.value);
  // The message never shows the expected token: it would hand out a hash of the salt.
  if (!expected) throw RequestError(ReturnCode::MalformedField, "file 'image_data' is too short for a token");
  if (code != *expected) throw RequestError(ReturnCode::BadToken, "field 'code' does not match the upload");
  if (state_.phase != WeeklyPhase::Preparation) {
    throw RequestError(ReturnCode::WrongPhase, "the contest takes no entries while it is voted on");
  }
  Contest& contest = contests_[state_.contestId];
  auto it = std::find_if(contest.entries.begin(), contest.entries.end(),
                         [&](const WeeklyEntry& entry) { return entry.userId == userId; });
  if (it == contest.entries.end()) {
    // One entry per player and contest: a second upload replaces the picture and keeps the id.
    WeeklyEntry entry;
    entry.participantId = nextParticipantId_++;
    entry.userId = userId;
    entry.pictureUrl = baseUrl_ + kPicturePath + PictureNameLocked(state_.contestId, entry.participantId);
    contest.entries.push_back(std::move(entry));
    // push_back may move the vector's storage, so the iterator is fetched again afterwards.
    it = std::prev(contest.entries.end());
  }
  // On a repeated upload the score, the votes and the address stay; only the picture, its time and
  // the dollstars change.
  it->picture = image.value;
  it->pictureSeconds = nowMs / 1000;
  it->dollstars = userLevel;
  Json data;
  data["contestId"] = state_.contestId;
  data["participantId"] = it->participantId;
  data["savedImage"] = it->pictureUrl;
  return OkReply(std::move(data));
}

Json WeeklyContest::Vote(const FormData& form, const std::string& userId) {
  const std::int32_t candidateId = form.Int32("candidate_id", 1, kMaxInt);
  const auto cancel = form.OptionalText("cancel");
  if (cancel && *cancel != "1") throw RequestError(ReturnCode::MalformedField, "field 'cancel' must be 1");
  if (state_.phase != WeeklyPhase::Active) {
    throw RequestError(ReturnCode::WrongPhase, "votes are taken only while the contest is voted on");
  }
  Contest& contest = contests_[state_.contestId];
  auto it = std::find_if(contest.entries.begin(), contest.entries.end(),
                         [&](const WeeklyEntry& entry) { return entry.participantId == candidateId; });
  if (it == contest.entries.end()) {
    throw RequestError(ReturnCode::UnknownParticipant, "no contestant " + std::to_string(candidateId) + " in this contest");
  }
  // A counter, not a flag: three votes by one player for one candidate make it 3, and each can be
  // taken back once. It moves together with the score, so a cancel cannot eat into seeded points
  // or other players' votes. A pair not seen before starts at 0, which the cancel branch refuses.
  std::int32_t& given = contest.votes[{userId, candidateId}];
  if (cancel) {
    if (given == 0) throw RequestError(ReturnCode::UnknownParticipant, "no vote of this player to take back");
    --given;
    --it->score;
  } else {
    ++given;
    ++it->score;
  }
  Json data;
  data["participantId"] = it->participantId;
  data["score"] = it->score;
  return OkReply(std::move(data));
}

Json WeeklyContest::HandleTopDolls(const FormData& form, std::int64_t nowMs) {
  idCheck_.Read(form, "user_id");
  std::lock_guard lock(mutex_);
  AdvanceLocked(nowMs);
  // Before any contest has finished, the running one's best entries stand in for the winners.
  const std::int32_t shown = lastFinished_.value_or(state_.contestId);
  // Ranked afresh from the entries, since a contest still running has no leaderboard yet. The
  // pointers stay good because the lock is held to the end.
  const auto ranked = RankedLocked(contests_[shown]);
  Json urls = Json::array();
  for (std::size_t i = 0; i < ranked.size() && i < topCount_; ++i) urls.push_back(ranked[i]->pictureUrl);
  Json data;
  data["contest_id"] = shown;
  data["image_urls"] = std::move(urls);
  return OkReply(std::move(data));
}

}  // namespace gameserver
