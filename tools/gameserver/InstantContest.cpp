/*
 * Runs timed contests in memory: players register a doll, see the group they fall into, rate its
 * members and fetch the ranking. No phase is stored; each request compares its own time, in Unix
 * seconds, with the slot's limits. One mutex guards all state. The public methods take it, while
 * the action methods and the Locked helpers expect it to be held and pass around pointers that are
 * good only until it is released. Contests come from an explicit schedule or, when no stored
 * contest is left to finish, from a repeating cycle that is filled in on demand.
 */
#include "tools/gameserver/InstantContest.h"

#include "tools/gameserver/FormData.h"
#include "tools/gameserver/UserIdCheck.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace gameserver {

namespace {

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
// Contests of the repeating schedule get ids far above the explicit ones, so the two never meet.
constexpr std::int32_t kCycleIdBase = 1'000'000'000;
constexpr std::int64_t kMinCyclePeriod = 60;
constexpr std::int32_t kMaxStarsPerVote = 5;
constexpr std::int32_t kMaxRandomDolls = 100;

}  // namespace

InstantContest::InstantContest(const UserIdCheck& idCheck, std::function<std::int32_t(const std::string&)> starsOf,
                               std::uint32_t randomSeed)
    : idCheck_(idCheck), starsOf_(std::move(starsOf)), random_(randomSeed) {}

// Dressing and voting must each last at least a second, while the pause between them and the time
// for results may be empty: 0, 60, 60, 120, 120 passes.
void InstantContest::CheckSlot(const InstantContestSlot& slot) {
  if (!(slot.dressingStart < slot.dressingEnd && slot.dressingEnd <= slot.votingStart &&
        slot.votingStart < slot.votingEnd && slot.votingEnd <= slot.contestEnd)) {
    throw std::invalid_argument("instant contest times must run dressing, voting, end in order");
  }
}

std::int32_t InstantContest::Schedule(InstantContestSlot slot) {
  CheckSlot(slot);
  std::lock_guard lock(mutex_);
  // Id 0 asks for the next number. The counter is kept above each id scheduled here, so after an
  // explicit 7 the next automatic id is at least 8.
  if (slot.contestId == 0) slot.contestId = nextContestId_;
  if (contests_.count(slot.contestId)) throw std::invalid_argument("instant contest id already scheduled");
  nextContestId_ = std::max(nextContestId_, slot.contestId + 1);
  contests_[slot.contestId].slot = slot;
  return slot.contestId;
}

void InstantContest::SetCycle(std::optional<InstantContestCycle> cycle) {
  if (cycle) {
    // The probe starts at 0, so its end equals the length of one contest. Dressing 60, pause 10,
    // voting 60 and results 20 end at 150, so a period of 150 or more is accepted and 149 is
    // refused because contests would overlap.
    InstantContestSlot probe{0, 0, cycle->dressingSeconds, cycle->dressingSeconds + cycle->pauseSeconds,
                             cycle->dressingSeconds + cycle->pauseSeconds + cycle->votingSeconds,
                             cycle->dressingSeconds + cycle->pauseSeconds + cycle->votingSeconds + cycle->resultSeconds, 0};
    CheckSlot(probe);
    if (cycle->periodSeconds < kMinCyclePeriod || probe.contestEnd > cycle->periodSeconds) {
      throw std::invalid_argument("instant contest cycle must be at least a minute and hold one contest");
    }
  }
  std::lock_guard lock(mutex_);
  // An empty value turns the cycle off; contests it has already produced stay stored and run to
  // their end.
  cycle_ = cycle;
}

void InstantContest::SetGroupSize(std::size_t size) {
  std::lock_guard lock(mutex_);
  // At least 1, because the grouping divides by this number. Groups are worked out anew for each
  // request, so a change in mid-contest also regroups the players already entered.
  groupSize_ = std::max<std::size_t>(1, size);
}

std::int32_t InstantContest::AddEntry(std::int32_t contestId, std::string dollText, std::int32_t votes, std::int32_t stars) {
  std::lock_guard lock(mutex_);
  const auto it = contests_.find(contestId);
  if (it == contests_.end()) throw std::invalid_argument("no instant contest with that id");
  // Participant ids come from one counter shared by all contests and the offline pool, so an id is
  // not given out twice. The preset votes have no rating behind them; votes from players are added
  // on top.
  it->second.entries.push_back({contestId, nextParticipantId_++, "", std::move(dollText), votes, stars});
  return nextParticipantId_ - 1;
}

std::int32_t InstantContest::AddOfflineDoll(std::string dollText, std::int32_t votes, std::int32_t stars) {
  std::lock_guard lock(mutex_);
  offlinePool_.push_back({0, nextParticipantId_++, "", std::move(dollText), votes, stars});
  return nextParticipantId_ - 1;
}

std::vector<InstantEntry> InstantContest::Entries(std::int32_t contestId) const {
  std::lock_guard lock(mutex_);
  const auto it = contests_.find(contestId);
  // The caller gets a copy, which later votes and registrations do not change.
  return it == contests_.end() ? std::vector<InstantEntry>{} : it->second.entries;
}

std::optional<InstantContestSlot> InstantContest::Announced(std::int64_t nowSeconds) {
  std::lock_guard lock(mutex_);
  const Contest* contest = AnnouncedLocked(nowSeconds);
  if (!contest) return std::nullopt;
  // The slot is copied while the lock is held, as the contest itself may change afterwards.
  return contest->slot;
}

// Picks the unfinished stored contest that starts first, even if that start is still ahead. The
// cycle is consulted only when there is none, so an explicit contest far in the future holds back
// new cycle contests until it has ended.
InstantContest::Contest* InstantContest::AnnouncedLocked(std::int64_t nowSeconds) {
  Contest* best = nullptr;
  for (auto& [id, contest] : contests_) {
    if (contest.slot.contestEnd <= nowSeconds) continue;
    if (!best || contest.slot.dressingStart < best->slot.dressingStart) best = &contest;
  }
  if (best || !cycle_) return best;
  const InstantContestCycle& cycle = *cycle_;
  // Finds the period that holds this moment, or the next one if its contest is already over. With
  // a period of 600 and a length of 150, second 1300 gives k = 2 (1200 to 1350), while second 1400
  // moves on to k = 3, starting at 1800.
  std::int64_t k = nowSeconds / cycle.periodSeconds;
  const std::int64_t length = cycle.dressingSeconds + cycle.pauseSeconds + cycle.votingSeconds + cycle.resultSeconds;
  if (k * cycle.periodSeconds + length <= nowSeconds) ++k;
  // The remainder keeps the sum inside 32 bits. For k = 2 the id is 1000000002, so every request
  // within the same period arrives at the same contest.
  const auto id = static_cast<std::int32_t>(kCycleIdBase + k % (kMaxInt - kCycleIdBase));
  Contest& contest = contests_[id];
  InstantContestSlot& slot = contest.slot;
  slot.contestId = id;
  slot.dressingStart = k * cycle.periodSeconds;
  slot.dressingEnd = slot.dressingStart + cycle.dressingSeconds;
  slot.votingStart = slot.dressingEnd + cycle.pauseSeconds;
  slot.votingEnd = slot.votingStart + cycle.votingSeconds;
  slot.contestEnd = slot.votingEnd + cycle.resultSeconds;
  // Themes repeat after a hundred periods: k = 250 gives theme 50.
  slot.themeNumber = static_cast<std::int32_t>(k % 100);
  return &contest;
}

// Finds the contest that requests act on, which can differ from the announced one: a contest stays
// reachable for the grace time after its end, so late players can still fetch results. Where two
// overlap, the one that ends first wins.
InstantContest::Contest* InstantContest::RunningLocked(std::int64_t nowSeconds) {
  Contest* running = nullptr;
  for (auto& [id, contest] : contests_) {
    if (nowSeconds < contest.slot.dressingStart || nowSeconds >= contest.slot.contestEnd + kGraceSeconds) continue;
    if (!running || contest.slot.contestEnd < running->slot.contestEnd) running = &contest;
  }
  if (running) return running;
  // A repeating contest exists only once somebody asked for it; make it when it is due.
  Contest* announced = AnnouncedLocked(nowSeconds);
  // The announced contest may still lie ahead, and only one that has begun counts as running.
  if (announced && announced->slot.dressingStart <= nowSeconds) return announced;
  return nullptr;
}

InstantEntry* InstantContest::EntryOfLocked(Contest& contest, const std::string& hardwareId) {
  for (auto& entry : contest.entries) {
    if (entry.hardwareId == hardwareId) return &entry;
  }
  return nullptr;
}

// The member must be an element of this contest's own entries, since it is found by address and
// the search has no other end. The returned pointers become stale when an entry is added.
std::vector<InstantEntry*> InstantContest::GroupOfLocked(Contest& contest, const InstantEntry& member) const {
  // Groups fill in registration order: the first groupSize entries, then the next, and so on.
  std::size_t index = 0;
  while (&contest.entries[index] != &member) ++index;
  // Integer division rounds down to the start of the group: with groups of 4, index 6 gives 6 / 4
  // * 4 = 4, so the group is entries 4 to 7, or fewer while it is still filling.
  const std::size_t first = index / groupSize_ * groupSize_;
  std::vector<InstantEntry*> group;
  for (std::size_t i = first; i < contest.entries.size() && i < first + groupSize_; ++i) group.push_back(&contest.entries[i]);
  return group;
}

Json InstantContest::EntryJson(const InstantEntry& entry, bool alreadyRegistered) {
  Json json;
  json["contest_id"] = entry.contestId;
  json["participant_id"] = entry.participantId;
  json["already_registered"] = alreadyRegistered;
  json["votes_received"] = entry.votes;
  json["stars"] = entry.stars;
  json["doll_text"] = entry.dollText;
  return json;
}

// The action and the player id are read before the lock is taken, so a form without them is
// refused without waiting for other requests.
Json InstantContest::HandleContest(const FormData& form, std::int64_t nowMs) {
  const std::string& action = form.Text("action");
  const std::string& hardwareId = idCheck_.Read(form, "hardware_id");
  const std::int64_t nowSeconds = nowMs / 1000;
  // Held for the whole action, so a reply never shows a vote or registration half done.
  std::lock_guard lock(mutex_);
  if (action == "contest_info") return Info(nowSeconds);
  if (action == "register_doll") return Register(form, hardwareId, nowSeconds);
  if (action == "get_group_dolls") return GroupDolls(hardwareId, nowSeconds, false);
  if (action == "vote") return Vote(form, hardwareId, nowSeconds);
  if (action == "get_results") return GroupDolls(hardwareId, nowSeconds, true);
  throw RequestError(ReturnCode::UnknownAction, "unknown action '" + action + "'");
}

Json InstantContest::Info(std::int64_t nowSeconds) {
  const Contest* contest = AnnouncedLocked(nowSeconds);
  if (!contest) throw RequestError(ReturnCode::NoContest, "no instant contest is scheduled");
  const InstantContestSlot& slot = contest->slot;
  Json data;
  data["server_time_gmt"] = nowSeconds;
  data["dressing_start_time"] = slot.dressingStart;
  data["dressing_end_time"] = slot.dressingEnd;
  data["voting_start_time"] = slot.votingStart;
  data["voting_end_time"] = slot.votingEnd;
  data["contest_end_time"] = slot.contestEnd;
  data["theme_number"] = slot.themeNumber;
  return OkReply(std::move(data));
}

Json InstantContest::Register(const FormData& form, const std::string& hardwareId, std::int64_t nowSeconds) {
  const auto dollText = form.OptionalText("doll_text");
  if (dollText) {
    // With exceptions turned off, broken JSON comes back as a discarded value. It can then be
    // reported as a malformed field, where a parse exception would end as a server fault.
    const Json doll = Json::parse(*dollText, nullptr, false);
    if (doll.is_discarded() || !doll.is_object()) {
      throw RequestError(ReturnCode::MalformedField, "field 'doll_text' is not a JSON object");
    }
  }
  Contest* contest = RunningLocked(nowSeconds);
  if (!contest) throw RequestError(ReturnCode::NoContest, "no instant contest is running");
  // Registration stays open through dressing, pause and voting. This check is needed because the
  // contest still counts as running while results are shown.
  if (nowSeconds >= contest->slot.votingEnd) {
    throw RequestError(ReturnCode::WrongPhase, "registration closed with the end of the voting");
  }
  InstantEntry* entry = EntryOfLocked(*contest, hardwareId);
  // Noted before the insertion below, which makes entry non-null for new players as well.
  const bool alreadyRegistered = entry != nullptr;
  if (!entry) {
    // Without a doll there is nothing to show on the podium: only a player who entered one
    // earlier in this contest may register again empty-handed.
    if (!dollText) throw RequestError(ReturnCode::NotRegistered, "no doll sent and none registered before");
    contest->entries.push_back({contest->slot.contestId, nextParticipantId_++, hardwareId, *dollText, 0, 0});
    // The pointer is taken after the insertion, because growing the vector can move its elements.
    entry = &contest->entries.back();
  } else if (dollText) {
    // Only the doll changes; the participant id, the votes and the place in the group stay.
    entry->dollText = *dollText;
  }
  // Looked up again at each registration, so registering once more refreshes the stars. The
  // callback runs with this contest's mutex held and must not call back into the contest.
  entry->stars = starsOf_ ? starsOf_(hardwareId) : 0;
  return OkReply(EntryJson(*entry, alreadyRegistered));
}

// Serves two actions: the plain list opens when dressing ends and keeps registration order, the
// ranked one opens when voting ends. Both include the player's own entry.
Json InstantContest::GroupDolls(const std::string& hardwareId, std::int64_t nowSeconds, bool ranked) {
  Contest* contest = RunningLocked(nowSeconds);
  if (!contest) throw RequestError(ReturnCode::NoContest, "no instant contest is running");
  const std::int64_t opensAt = ranked ? contest->slot.votingEnd : contest->slot.dressingEnd;
  if (nowSeconds < opensAt) {
    throw RequestError(ReturnCode::WrongPhase, ranked ? "the voting has not ended yet" : "the dressing has not ended yet");
  }
  const InstantEntry* me = EntryOfLocked(*contest, hardwareId);
  if (!me) throw RequestError(ReturnCode::NotRegistered, "the player has no entry in this contest");
  auto group = GroupOfLocked(*contest, *me);
  if (ranked) {
    // Equal votes keep their registration order: 3, 5, 3 becomes 5, then the earlier 3, then the
    // later one. Only the pointers are sorted, because moving the entries themselves would change
    // who belongs to which group.
    std::stable_sort(group.begin(), group.end(), [](const InstantEntry* a, const InstantEntry* b) { return a->votes > b->votes; });
  }
  Json list = Json::array();
  for (const InstantEntry* entry : group) list.push_back(EntryJson(*entry, true));
  return OkReply(std::move(list));
}

Json InstantContest::Vote(const FormData& form, const std::string& hardwareId, std::int64_t nowSeconds) {
  const std::int32_t votedId = form.Int32("voted_participant_id", 1, kMaxInt);
  const std::int32_t stars = form.Int32("vote_count", 0, kMaxStarsPerVote);
  Contest* contest = RunningLocked(nowSeconds);
  if (!contest) throw RequestError(ReturnCode::NoContest, "no instant contest is running");
  // The end is exclusive: with voting from 100 to 160, a vote at 159 counts and one at 160 is
  // refused.
  if (nowSeconds < contest->slot.votingStart || nowSeconds >= contest->slot.votingEnd) {
    throw RequestError(ReturnCode::WrongPhase, "votes are taken only during the voting");
  }
  const InstantEntry* me = EntryOfLocked(*contest, hardwareId);
  if (!me) throw RequestError(ReturnCode::NotRegistered, "the player has no entry in this contest");
  const auto group = GroupOfLocked(*contest, *me);
  // The search covers only the player's own group, so an id from another group is refused as
  // unknown even if it exists.
  const auto voted = std::find_if(group.begin(), group.end(), [&](const InstantEntry* entry) { return entry->participantId == votedId; });
  if (voted == group.end()) {
    throw RequestError(ReturnCode::UnknownParticipant, "no entry " + std::to_string(votedId) + " in the player's group");
  }
  InstantEntry& entry = **voted;
  // A first vote creates the rating as 0. A later vote by the same player for the same entry
  // replaces the earlier one: 5 stars add 5, and changing to 2 adds 2 - 5 = -3, leaving 2. Sending
  // the same vote again therefore changes nothing.
  std::int32_t& rating = contest->ratings[{hardwareId, votedId}];
  entry.votes += stars - rating;
  rating = stars;
  Json list = Json::array();
  // The group points at the stored entries, so the reply already carries the new total.
  for (const InstantEntry* member : group) list.push_back(EntryJson(*member, true));
  return OkReply(std::move(list));
}

Json InstantContest::HandleRandomDolls(const FormData& form) {
  const std::int32_t limit = form.Int32("limit", 1, kMaxRandomDolls);
  const std::string& hardwareId = idCheck_.Read(form, "hardware_id");
  std::lock_guard lock(mutex_);
  // Other players' contest entries join the pool, so local play sees real dolls once there are any.
  std::vector<const InstantEntry*> pool;
  // Offline dolls join without a filter, while contest entries below are left out if they have no
  // doll or belong to the asking player. Finished contests contribute too.
  for (const auto& doll : offlinePool_) pool.push_back(&doll);
  for (const auto& [id, contest] : contests_) {
    for (const auto& entry : contest.entries) {
      if (!entry.dollText.empty() && entry.hardwareId != hardwareId) pool.push_back(&entry);
    }
  }
  // Shuffling the whole pool and taking its front gives a draw without repeats. The generator
  // moves on with each request, so a given seed repeats its draws only for the same sequence of
  // requests and pools.
  std::shuffle(pool.begin(), pool.end(), random_);
  Json list = Json::array();
  // A pool smaller than the limit gives a shorter list, and an empty pool an empty one, not an
  // error.
  for (std::size_t i = 0; i < pool.size() && i < static_cast<std::size_t>(limit); ++i) {
    list.push_back(EntryJson(*pool[i], false));
  }
  return OkReply(std::move(list));
}

}  // namespace gameserver
