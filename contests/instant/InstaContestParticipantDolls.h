#pragma once
// The instant contest's contestants: one record per doll on the podium or in the result table, and the
// list built from a server reply with the places and the stars each place wins.

#include <optional>
#include <vector>

#include "app/state/DollData.h"
#include "net/ApiRecords.h"

namespace game {

/// One contestant; a plain record.
struct InstaContestantsDoll {
  /// The contestant's doll; its id equals ParticipantId.
  ::game::DollData DollData;
  /// The server's participant id (offline: the index in the list).
  int ParticipantId = 0;
  int Votes = 0;
  /// Stars won by the place: 5, 3, 2 for places 1 to 3, 1 below.
  int Stars = 0;
  /// The contestant's star-point total, which chooses the rank shown beside the doll.
  int ProgressPoints = 0;
  /// 0-based place in the list.
  int Position = 0;
  bool IsMe = false;

  /// The place shown to the player.
  int PlaceUI() const { return Position + 1; }
};

class InstaContestParticipantDolls {
 public:
  InstaContestParticipantDolls() = default;
  /// The reply's dolls in reply order, those without a doll record dropped, then places and stars.
  /// A doll text that is not a doll record throws std::invalid_argument (the caller logs it).
  InstaContestParticipantDolls(const InstaContestParticipantsResponse& serverResponse,
                               std::optional<int> registerParticipantId);

  std::vector<InstaContestantsDoll> ContestantsDolls;

  /// Position = index, Stars by place; IsMe set from the id when one is given, else left as it is.
  void SetPositionAndStars(std::optional<int> registerParticipantId);
  /// Every ParticipantId and doll id becomes the entry's index.
  void RenumberParticipantId();

  /// The stars a place (0-based) wins.
  static int StarsOfPosition(int position);
};

}  // namespace game
