/*
 * Parses each doll text of a server reply into a contestant and joins it with the reply's id,
 * votes and star points, in reply order. Places and stars are then worked out from the index in a
 * separate pass, which runs last so that dropped dolls leave no gap in the places. After a change
 * to the order of the public list, SetPositionAndStars has to run again.
 */
#include "contests/instant/InstaContestParticipantDolls.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/platform/Json.h"

namespace game {
namespace {

// An empty text counts as blank too, since all_of holds for an empty range.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

InstaContestParticipantDolls::InstaContestParticipantDolls(
    const InstaContestParticipantsResponse& serverResponse, std::optional<int> registerParticipantId) {
  for (const ParticipantDoll& doll : serverResponse.data) {
    if (IsBlank(doll.doll_text)) continue;
    InstaContestantsDoll entry;
    if (const engine::Status read = engine::FromJson(doll.doll_text, entry.DollData); !read) {
      throw std::invalid_argument("InstaContestParticipantDolls: participant " +
                                  std::to_string(doll.participant_id) +
                                  " has a doll text that is not a doll record: " + read.Message());
    }
    // Replaces whatever id the text carried; the podium finds a walking doll's entry by this id.
    entry.DollData.SetId(doll.participant_id);
    entry.ParticipantId = doll.participant_id;
    entry.Votes = doll.votes_received;
    entry.ProgressPoints = doll.stars;
    ContestantsDolls.push_back(std::move(entry));
  }
  SetPositionAndStars(registerParticipantId);
}

int InstaContestParticipantDolls::StarsOfPosition(int position) {
  switch (position) {
    case 0:
      return 5;
    case 1:
      return 3;
    case 2:
      return 2;
    default:
      return 1;
  }
}

void InstaContestParticipantDolls::SetPositionAndStars(std::optional<int> registerParticipantId) {
  for (std::size_t i = 0; i < ContestantsDolls.size(); ++i) {
    InstaContestantsDoll& entry = ContestantsDolls[i];
    entry.Position = static_cast<int>(i);
    entry.Stars = StarsOfPosition(entry.Position);
    if (registerParticipantId) entry.IsMe = entry.ParticipantId == *registerParticipantId;
  }
}

void InstaContestParticipantDolls::RenumberParticipantId() {
  for (std::size_t i = 0; i < ContestantsDolls.size(); ++i) {
    // The server's ids are lost here, so a later SetPositionAndStars can match only an index.
    ContestantsDolls[i].ParticipantId = static_cast<int>(i);
    ContestantsDolls[i].DollData.SetId(static_cast<int>(i));
  }
}

}  // namespace game
