/*
 * Holds server replies as plain structs that the JSON layer fills through each record's
 * ENGINE_JSON_FIELDS list. A reply record adds its payload as a member called data and lists
 * returnCode and message again beside it. Check the optional reply with BaseResponseCheckHelper
 * first, then read the payload through the accessors, whose names often differ from the server's.
 * Accessors for strings, lists and nested records return references or pointers into the record,
 * so a reply must stay alive as long as anything read from it. ListRequest and ListResponse carry
 * bare arrays through a one-field object.
 */
#pragma once
// The records the game server sends back (and the few it is sent), field by field as the server names
// them. Every reply with a status derives from BaseResponse; a reply that lacks "returnCode" keeps the
// initial pattern and so counts as a failure.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DateTime.h"
#include "engine/platform/Json.h"

namespace game {

struct BaseResponse {
  ENGINE_JSON_FIELDS(returnCode, message)

  /// The 32-bit pattern 0x85555556: what a record holds when the server sent no status.
  static constexpr std::int32_t kNoReturnCode = -2058005162;

  // Starting out negative makes an unfilled record fail IsSuccess; with 0 here it would pass.
  std::int32_t returnCode = kNoReturnCode;
  std::string message;

  std::int32_t ErrorCode() const { return returnCode; }
  const std::string& Message() const { return message; }
  // Zero and positive codes both succeed: 0 and 7 pass, -1 and kNoReturnCode fail.
  bool IsSuccess() const { return returnCode >= 0; }
};

/// A record with no fields; kept for replies whose content nobody reads.
struct EmptyResponse {};

struct BaseResponseCheckHelper {
  template <class T>
  static bool IsExistsAndSuccess(const std::optional<T>& reply) {
    // The order matters: has_value ends the test on an empty optional, which gives false without
    // touching the record.
    return reply.has_value() && reply->IsSuccess();
  }
};

/// A list sent as a bare JSON array.
template <class T>
struct ListRequest {
  ENGINE_JSON_FIELDS(objectslist)
  static constexpr const char* JSON_OBJECTS_LIST_NAME = "objectslist";

  ListRequest() = default;
  explicit ListRequest(std::vector<T> items) : objectslist(std::move(items)) {}
  const std::vector<T>& ObjectsList() const { return objectslist; }
  /// The list as a compact bare array ("[]" when empty).
  std::string GetJsonArray() const {
    // The cut below works only while objectslist is the sole field and the text has no spaces
    // around the key or colon.
    const std::string text = engine::ToJson(*this);
    // {"objectslist": ... }: drop the key (its length plus 4) and the closing brace.
    const std::size_t prefix = std::string(JSON_OBJECTS_LIST_NAME).size() + 4;
    // The key has 11 letters, so prefix is 15: the opening brace, two quotes, the key and the
    // colon. For an empty list the text {"objectslist":[]} has 18 characters, and substr(15, 2)
    // leaves [].
    return text.substr(prefix, text.size() - prefix - 1);
  }

  std::vector<T> objectslist;
};

/// What a reply that is a bare JSON array is read into once wrapped.
template <class T>
struct ListResponse {
  // The wrapped text has to use this member's name as its key, the one JSON_OBJECTS_LIST_NAME
  // spells out; renaming one means renaming the other.
  ENGINE_JSON_FIELDS(objectslist)
  static constexpr const char* JSON_OBJECTS_LIST_NAME = "objectslist";
  const std::vector<T>& ObjectsList() const { return objectslist; }
  std::vector<T> objectslist;
};

// --- user, inventory and events ---

struct InventoryItemRequest {
  ENGINE_JSON_FIELDS(inventory_id, quantity)
  InventoryItemRequest() = default;
  InventoryItemRequest(std::string key, std::int32_t amount) : inventory_id(std::move(key)), quantity(amount) {}
  std::string inventory_id;
  std::int32_t quantity = 0;
};

struct UserResponse : BaseResponse {
  struct UserFlags {
    ENGINE_JSON_FIELDS(is_mega_pay, is_active_now, is_frequent_buyer, is_established, days_in_play)
    bool is_mega_pay = false;
    bool is_active_now = false;
    bool is_frequent_buyer = false;
    bool is_established = false;
    std::int32_t days_in_play = 0;
  };
  struct UserData {
    ENGINE_JSON_FIELDS(avatar, segment, segmentDescription, flags)
    static constexpr const char* SEGMENT_WHALE = "whale";
    // These are pointers to text, so compare them with segment, which is a std::string; == between
    // two of the constants would compare addresses.
    static constexpr const char* SEGMENT_LOYAL = "loyal";
    static constexpr const char* SEGMENT_NEW = "new";
    static constexpr const char* SEGMENT_DORMANT = "dormant";
    static constexpr const char* SEGMENT_REGULAR = "regular";
    static constexpr const char* SEGMENT_PLAYING = "active_play";
    std::string avatar;
    std::string segment;
    std::string segmentDescription;
    UserFlags flags;
  };
  ENGINE_JSON_FIELDS(returnCode, message, data)
  UserData data;
  const UserData& User() const { return data; }
};

struct InventoryItemData {
  ENGINE_JSON_FIELDS(inventory_id, quantity)
  std::string inventory_id;
  std::int32_t quantity = 0;
  const std::string& ID() const { return inventory_id; }
  std::int32_t Quantity() const { return quantity; }
};

// Both levels are optional so that a missing list can be told from an empty one: no data or no
// items gives null, an empty array gives a pointer to an empty vector. RestoryFromRemote depends
// on this, since null leaves the restore pending and an empty list completes it.
struct InventoryAllItemsResponse : BaseResponse {
  struct InventoryAllData {
    ENGINE_JSON_FIELDS(items)
    std::optional<std::vector<InventoryItemData>> items;
    // The pointer leads into this record's own storage, so it must not be kept after the reply is
    // gone.
    const std::vector<InventoryItemData>* Items() const { return items ? &*items : nullptr; }
  };
  ENGINE_JSON_FIELDS(returnCode, message, data)
  std::optional<InventoryAllData> data;
  /// data.items, or null when the reply has no data or no items.
  const std::vector<InventoryItemData>* Items() const { return data ? data->Items() : nullptr; }
};

// Here data is not optional: if it was never filled, Item() shows an empty id and quantity 0, so
// check IsSuccess before reading 0 as an amount.
struct InventoryItemResponse : BaseResponse {
  ENGINE_JSON_FIELDS(returnCode, message, data)
  InventoryItemData data;
  const InventoryItemData& Item() const { return data; }
};

// --- weekly contest ---

struct ContestTimeResponse : BaseResponse {
  struct ContestTimeData {
    ENGINE_JSON_FIELDS(contestId, contestStatus, timeUntilNextStatus, serverTime)
    std::int32_t contestId = 0;
    // -1 is the None status, so an unfilled record is not mistaken for Preparation, which is 0.
    std::int32_t contestStatus = -1;
    std::int32_t timeUntilNextStatus = 0;
    // Milliseconds since 1970 need 64 bits: 1,700,000,000,000 is far beyond the 32-bit limit of
    // 2,147,483,647.
    std::int64_t serverTime = 0;
    std::int32_t Id() const { return contestId; }
    /// None -1, Preparation 0, Active 1.
    std::int32_t Status() const { return contestStatus; }
    std::int32_t TimeUntilNextStatus() const { return timeUntilNextStatus; }
    engine::DateTime GetServerTimeUTC() const { return engine::DateTime::FromUnixTimeMilliseconds(serverTime); }
  };
  ENGINE_JSON_FIELDS(returnCode, message, data)
  ContestTimeData data;
  const ContestTimeData& Data() const { return data; }
};

struct ContestContestantsResponse : BaseResponse {
  struct ContestContestantData {
    // Position is not listed, so reading a reply leaves it at 0 until the game sets it.
    ENGINE_JSON_FIELDS(participantId, pictureUrl, score, dollstars)
    std::int32_t participantId = 0;
    std::string pictureUrl;
    std::int32_t score = 0;
    std::int32_t dollstars = 0;
    /// The place in the ranking, set by the game after sorting; not part of the reply.
    std::int32_t Position = 0;
    std::int32_t Id() const { return participantId; }
    const std::string& PictureUrl() const { return pictureUrl; }
    std::int32_t Votes() const { return score; }
    std::int32_t ProgressPoints() const { return dollstars; }
  };
  struct ContestContestantsData {
    ENGINE_JSON_FIELDS(contestId, myId, league, league_change, contestants)
    std::int32_t contestId = 0;
    std::int32_t myId = 0;
    std::int32_t league = 0;
    std::int32_t league_change = 0;
    std::vector<ContestContestantData> contestants;
    std::int32_t Id() const { return contestId; }
    std::int32_t MyId() const { return myId; }
    const std::vector<ContestContestantData>& Contestants() const { return contestants; }
  };
  ENGINE_JSON_FIELDS(returnCode, message, data)
  ContestContestantsData data;
  const ContestContestantsData& Data() const { return data; }
};

struct ContestSendDollResponse : BaseResponse {
  struct ContestSendDollData {
    ENGINE_JSON_FIELDS(contestId, participantId, savedImage)
    std::int32_t contestId = 0;
    std::int32_t participantId = 0;
    std::string savedImage;
    std::int32_t ContestId() const { return contestId; }
    std::int32_t ParticipantId() const { return participantId; }
    const std::string& PictureUrl() const { return savedImage; }
  };
  ENGINE_JSON_FIELDS(returnCode, message, data)
  ContestSendDollData data;
  const ContestSendDollData& Data() const { return data; }
};

struct TopContestantsResponse : BaseResponse {
  struct TopContestantsData {
    // The id's key is contest_id here but contestId in the other fashion contest records; the
    // spelling has to match the reply, so the two cannot simply be unified.
    ENGINE_JSON_FIELDS(contest_id, image_urls)
    std::int32_t contest_id = 0;
    std::vector<std::string> image_urls;
    std::int32_t Id() const { return contest_id; }
    const std::vector<std::string>& ImageUrls() const { return image_urls; }
  };
  ENGINE_JSON_FIELDS(returnCode, message, data)
  TopContestantsData data;
  const TopContestantsData& Data() const { return data; }
};

// --- instant contest ---

struct ParticipantDoll {
  // One entry type serves both RegisterData, which gives a single doll, and ParticipantDolls,
  // which gives a list.
  ENGINE_JSON_FIELDS(contest_id, participant_id, already_registered, votes_received, stars, doll_text)
  std::int32_t contest_id = 0;
  std::int32_t participant_id = 0;
  bool already_registered = false;
  std::int32_t votes_received = 0;
  std::int32_t stars = 0;
  // Uses the same key under which RegisterInstaContestDoll sends its dollData.
  std::string doll_text;
  std::int32_t ContestId() const { return contest_id; }
  std::int32_t ParticipantId() const { return participant_id; }
  bool AlreadyRegistered() const { return already_registered; }
  std::int32_t Votes() const { return votes_received; }
  std::int32_t Stars() const { return stars; }
  const std::string& DollDataJson() const { return doll_text; }
};

// The times are kept as the server sent them, and the accessors rename them by contest phase:
// dressing_start_time is read as ContestBegin, voting_end_time as ContestVotingResult.
struct InstaContestPrepeareResponse : BaseResponse {
  struct InstaContestPrepeareTimes {
    ENGINE_JSON_FIELDS(server_time_gmt, dressing_start_time, dressing_end_time, voting_start_time, voting_end_time,
                       contest_end_time, theme_number)
    std::int64_t server_time_gmt = 0;
    std::int64_t dressing_start_time = 0;
    std::int64_t dressing_end_time = 0;
    std::int64_t voting_start_time = 0;
    std::int64_t voting_end_time = 0;
    std::int64_t contest_end_time = 0;
    std::int32_t theme_number = 0;
  };
  ENGINE_JSON_FIELDS(returnCode, message, data)
  InstaContestPrepeareTimes data;
  std::int64_t ServerTimeUTM() const { return data.server_time_gmt; }
  std::int64_t ContestBegin() const { return data.dressing_start_time; }
  std::int64_t ContestDressUpFinish() const { return data.dressing_end_time; }
  std::int64_t ContestVotingBegin() const { return data.voting_start_time; }
  std::int64_t ContestVotingResult() const { return data.voting_end_time; }
  std::int64_t ContestFinish() const { return data.contest_end_time; }
  std::int32_t ThemeId() const { return data.theme_number; }
};

struct InstaContestRegisterDollResponse : BaseResponse {
  ENGINE_JSON_FIELDS(returnCode, message, data)
  ParticipantDoll data;
  const ParticipantDoll& RegisterData() const { return data; }
};

// The reply type of four calls: listing participants, voting, results and random dolls. An empty
// list and one that was never filled look the same here, since data is not optional.
struct InstaContestParticipantsResponse : BaseResponse {
  ENGINE_JSON_FIELDS(returnCode, message, data)
  std::vector<ParticipantDoll> data;
  const std::vector<ParticipantDoll>& ParticipantDolls() const { return data; }
};

// Unlike in InstaContestParticipantsResponse, each entry is a bare string, with no ids, votes or
// stars beside it.
struct InstaContestDollsResponse : BaseResponse {
  ENGINE_JSON_FIELDS(returnCode, message, data)
  std::vector<std::string> data;
  const std::vector<std::string>& Dolls() const { return data; }
};

}  // namespace game
