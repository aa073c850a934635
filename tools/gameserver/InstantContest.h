#pragma once

#include "tools/gameserver/Reply.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace gameserver {

class FormData;
class UserIdCheck;

/// One instant contest's schedule, in Unix seconds (UTC).
struct InstantContestSlot {
  /// 0 lets the double pick the next free id.
  std::int32_t contestId = 0;
  std::int64_t dressingStart = 0;
  std::int64_t dressingEnd = 0;
  std::int64_t votingStart = 0;
  std::int64_t votingEnd = 0;
  std::int64_t contestEnd = 0;
  std::int32_t themeNumber = 0;
};

/// A schedule that repeats for ever, for local play: contest k starts at k × period seconds.
struct InstantContestCycle {
  std::int64_t periodSeconds = 600;
  std::int64_t dressingSeconds = 180;
  /// From the dressing end to the voting start.
  std::int64_t pauseSeconds = 10;
  std::int64_t votingSeconds = 120;
  /// From the voting end to the contest end, while the results are shown.
  std::int64_t resultSeconds = 60;
};

/// One entry of an instant contest, or one doll of the offline pool.
struct InstantEntry {
  std::int32_t contestId = 0;
  std::int32_t participantId = 0;
  /// Remote user id of the owner; empty for a doll a test added.
  std::string hardwareId;
  std::string dollText;
  std::int32_t votes = 0;
  std::int32_t stars = 0;
};

/// The instant contest: a schedule of short contests, entries in groups, star votes and results
/// ("/dress_impress.php"), and a pool of dolls for the offline contest ("/get_dolls.php").
/// Thread-safe.
class InstantContest {
 public:
  /// Entries per group unless a test changes it.
  static constexpr std::size_t kDefaultGroupSize = 5;
  /// How long after a contest's end its requests are still answered, for clients a little late.
  static constexpr std::int64_t kGraceSeconds = 5;

  /// Borrows the id check; `starsOf` answers a player's star points for their entries.
  InstantContest(const UserIdCheck& idCheck, std::function<std::int32_t(const std::string&)> starsOf,
                 std::uint32_t randomSeed);

  /// "/dress_impress.php", every action.
  Json HandleContest(const FormData& form, std::int64_t nowMs);
  /// "/get_dolls.php": up to "limit" dolls of other players, drawn at random.
  Json HandleRandomDolls(const FormData& form);

  /// Adds a contest to the schedule and answers its id. Throws std::invalid_argument when its
  /// times are out of order.
  std::int32_t Schedule(InstantContestSlot slot);
  /// Repeats contests for ever once the explicit schedule has run out; none stops that.
  void SetCycle(std::optional<InstantContestCycle> cycle);
  /// Entries per group.
  void SetGroupSize(std::size_t size);
  /// Adds an entry of another player to a scheduled contest and answers its participant id.
  std::int32_t AddEntry(std::int32_t contestId, std::string dollText, std::int32_t votes, std::int32_t stars);
  /// Adds a doll to the offline pool and answers its participant id.
  std::int32_t AddOfflineDoll(std::string dollText, std::int32_t votes, std::int32_t stars);

  /// The entries of a contest in registration order.
  std::vector<InstantEntry> Entries(std::int32_t contestId) const;
  /// The contest that "contest_info" would announce at that time.
  std::optional<InstantContestSlot> Announced(std::int64_t nowSeconds);

 private:
  struct Contest {
    InstantContestSlot slot;
    std::vector<InstantEntry> entries;
    /// Stars each voter gave each entry; a new rating replaces the voter's earlier one.
    std::map<std::pair<std::string, std::int32_t>, std::int32_t> ratings;
  };

  Contest* AnnouncedLocked(std::int64_t nowSeconds);
  Contest* RunningLocked(std::int64_t nowSeconds);
  std::vector<InstantEntry*> GroupOfLocked(Contest& contest, const InstantEntry& member) const;
  InstantEntry* EntryOfLocked(Contest& contest, const std::string& hardwareId);
  Json Info(std::int64_t nowSeconds);
  Json Register(const FormData& form, const std::string& hardwareId, std::int64_t nowSeconds);
  Json GroupDolls(const std::string& hardwareId, std::int64_t nowSeconds, bool ranked);
  Json Vote(const FormData& form, const std::string& hardwareId, std::int64_t nowSeconds);
  static Json EntryJson(const InstantEntry& entry, bool alreadyRegistered);
  static void CheckSlot(const InstantContestSlot& slot);

  const UserIdCheck& idCheck_;
  std::function<std::int32_t(const std::string&)> starsOf_;
  mutable std::mutex mutex_;
  std::mt19937 random_;
  std::map<std::int32_t, Contest> contests_;
  std::optional<InstantContestCycle> cycle_;
  std::size_t groupSize_ = kDefaultGroupSize;
  std::int32_t nextContestId_ = 1;
  std::int32_t nextParticipantId_ = 1;
  std::vector<InstantEntry> offlinePool_;
};

}  // namespace gameserver
