#pragma once

#include "tools/gameserver/Reply.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace gameserver {

class FormData;
class UserIdCheck;

/// The two phases the server reports; the values are the ones sent as `contestStatus`.
enum class WeeklyPhase : std::int32_t { Preparation = 0, Active = 1 };

/// One entry of a weekly contest.
struct WeeklyEntry {
  std::int32_t participantId = 0;
  /// Remote user id of the owner; empty for an entry a test seeded.
  std::string userId;
  std::string pictureUrl;
  /// The uploaded PNG, served under the picture address; empty when the URL points elsewhere.
  std::string picture;
  /// When the picture arrived, Unix seconds; its Last-Modified date.
  std::int64_t pictureSeconds = 0;
  std::int32_t score = 0;
  std::int32_t dollstars = 0;
};

/// A served contest picture with its modification time.
struct WeeklyPicture {
  std::string bytes;
  std::int64_t modifiedSeconds = 0;
};

/// What a test seeds into a contest.
struct WeeklyContestantSeed {
  std::int32_t contestId = 0;
  std::string userId;
  /// PNG bytes the double serves; used when `pictureUrl` is empty.
  std::string picture;
  /// An address to hand out instead of a served picture.
  std::string pictureUrl;
  std::int32_t score = 0;
  std::int32_t dollstars = 0;
};

/// The current contest as the time reply states it.
struct WeeklyPhaseState {
  std::int32_t contestId = 0;
  WeeklyPhase phase = WeeklyPhase::Preparation;
  /// Unix time in milliseconds when the phase switches.
  std::int64_t phaseEndsAtMs = 0;
};

/// The weekly fashion contest: phases that follow the clock, entries with their pictures, votes,
/// and the leaderboard of every finished contest. Answers "/fashion_contest.php" and
/// "/get_weekend_dolls.php". Thread-safe.
class WeeklyContest {
 public:
  /// Where uploaded pictures are served, below the server's base URL.
  static constexpr const char* kPicturePath = "/contest_images/";

  /// Borrows the id check; the salt checks upload tokens.
  WeeklyContest(const UserIdCheck& idCheck, std::string contestSalt);

  /// "/fashion_contest.php", every request type.
  Json HandleContest(const FormData& form, std::int64_t nowMs);
  /// "/get_weekend_dolls.php": pictures of the best entries of the last finished contest.
  Json HandleTopDolls(const FormData& form, std::int64_t nowMs);
  /// The picture served under `kPicturePath` + name, if any.
  std::optional<WeeklyPicture> Picture(const std::string& name) const;

  /// The base URL that picture addresses start with; set once the port is known.
  void SetBaseUrl(std::string baseUrl);
  /// Sets the current contest, phase and switch time.
  void SetPhase(WeeklyPhaseState state);
  /// Lengths of the two phases used when the clock passes a switch; 0 holds the phase for ever.
  void SetPhaseDurations(std::int64_t preparationMs, std::int64_t activeMs);
  /// How many pictures the top-dolls reply lists at most.
  void SetTopCount(std::size_t count);
  /// Adds an entry and answers its participant id.
  std::int32_t AddContestant(WeeklyContestantSeed seed);

  /// The phase at that time, after any switches the clock has passed.
  WeeklyPhaseState Phase(std::int64_t nowMs);
  /// Entries of a contest in the order they arrived.
  std::vector<WeeklyEntry> Contestants(std::int32_t contestId) const;
  /// Participant ids of a finished contest, best first; empty while it runs.
  std::vector<std::int32_t> Leaderboard(std::int32_t contestId) const;

 private:
  struct Contest {
    std::vector<WeeklyEntry> entries;
    /// Votes per voter and candidate, so a cancel can only take back what that voter gave.
    std::map<std::pair<std::string, std::int32_t>, std::int32_t> votes;
    std::vector<std::int32_t> leaderboard;
    bool finished = false;
  };

  void AdvanceLocked(std::int64_t nowMs);
  void FinishLocked(std::int32_t contestId);
  std::vector<const WeeklyEntry*> RankedLocked(const Contest& contest) const;
  Json TimeReply(std::int64_t nowMs);
  Json ContestantsReply(const std::string& userId);
  Json SendDoll(const FormData& form, const std::string& userId, std::int64_t nowMs);
  Json Vote(const FormData& form, const std::string& userId);
  std::string PictureNameLocked(std::int32_t contestId, std::int32_t participantId) const;

  const UserIdCheck& idCheck_;
  const std::string contestSalt_;
  mutable std::mutex mutex_;
  std::string baseUrl_;
  WeeklyPhaseState state_{1, WeeklyPhase::Preparation, 0};
  std::int64_t preparationMs_ = 4LL * 24 * 60 * 60 * 1000;
  std::int64_t activeMs_ = 3LL * 24 * 60 * 60 * 1000;
  std::size_t topCount_ = 10;
  std::int32_t nextParticipantId_ = 1;
  std::map<std::int32_t, Contest> contests_;
  std::optional<std::int32_t> lastFinished_;
};

}  // namespace gameserver
