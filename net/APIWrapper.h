#pragma once
// The game's client of its own game server. Every call is one multipart form POST to the server's base
// URL followed by a script path, with a common 5-second time-out, answered in JSON. A call completes
// with its result code and the reply record (or none); transport failures, time-outs, error statuses
// and malformed replies reach the caller only through that pair and the numbered log lines.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/net/IHttpTransport.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/CsFormat.h"
#include "foundation/helpers/DebugLog.h"
#include "net/ApiRecords.h"
#include "net/ResponceCode.h"

namespace game {

/// What a server call completes with.
template <class T>
using ApiResult = std::pair<ResponceCode, std::optional<T>>;

struct APIWrapperSettings {
  /// Pumped by the frame loop; must outlive every call.
  engine::IHttpTransport* transport = nullptr;
  /// The game server's base URL (no trailing slash); the script paths follow it directly.
  std::string apiUrl;
  /// The application's package identifier and version text.
  std::string packageId;
  std::string version;
};

class APIWrapper {
 public:
  using FormSections = std::vector<engine::MultipartPart>;

  using Settings = APIWrapperSettings;

  enum class ContestRequestType : std::int32_t {
    GetServerTime = 0,
    GetContestData = 1,
    SendContestant = 2,
    VotePlus = 3,
    Debug1 = 10,
  };

  static constexpr const char* FASHION_WEEKEND_LEGACY = "/fashion_weekend.php";
  static constexpr const char* FASHION_CONTEST = "/fashion_contest.php";
  static constexpr const char* FASHION_WEEKEND_TOP_DOLLS = "/get_weekend_dolls.php";
  static constexpr const char* INSTACONTEST_COMMON = "/dress_impress.php";
  static constexpr const char* INSTACONTEST_GET_RANDOM_DOLLS = "/get_dolls.php";
  static constexpr const char* INVENTORY_ADD = "/add_inventory.php";
  static constexpr const char* INVENTORY_GET_AMOUNT = "/get_inventory_quantity.php";
  static constexpr const char* INVENTORY_GET_ALL = "/get_inventory.php";
  static constexpr const char* USER_CREATE_OR_GET = "/get_user.php";
  static constexpr const char* TRACKER = "/track_event.php";

  /// The largest reply the game server's calls take.
  static constexpr std::uint64_t kMaxReplyBytes = 8u << 20;

  static void Configure(Settings settings);
  static const Settings& CurrentSettings() { return settings_; }

  static bool IsResponceOK(ResponceCode code) { return code == ResponceCode::OK; }
  static bool IsSuccess(ResponceCode code) { return InRange(code, 200, 300); }
  static bool IsRedirection(ResponceCode code) { return InRange(code, 300, 400); }
  static bool IsClientError(ResponceCode code) { return InRange(code, 400, 500); }
  static bool IsServerError(ResponceCode code) { return InRange(code, 500, 600); }
  static bool IsResponceAnyCode(ResponceCode code) { return code != ResponceCode::NONE; }
  /// Always true; kept for callers that ask.
  static bool IsInternetAvailable() { return true; }

  static std::string GetCurrentEndpoint() { return settings_.apiUrl; }
  static void SetCommonTimeout(int seconds) { commonTimeout_ = seconds; }
  static int CommonTimeout() { return commonTimeout_; }
  /// The number the next request will carry.
  static int RequestIndex() { return requestIndex_; }
  static void ResetForTests() {
    requestIndex_ = 0;
    commonTimeout_ = 5;
  }

  /// A text field of a form (sent with the "text/plain; encoding=utf-8" type).
  static engine::MultipartPart Text(std::string name, std::string_view value) {
    return engine::MultipartPart::Text(std::move(name), value);
  }

  /// Writes the form log line, posts the form and reads the reply as T (a record, or the text itself).
  template <class T>
  static engine::Task<ApiResult<T>> Post(std::string requestUrl, FormSections body) {
    LogPostParams(body);
    return Request<T>(engine::HttpRequest::PostMultipart(std::move(requestUrl), std::move(body)));
  }
  template <class T>
  static engine::Task<ApiResult<T>> Get(std::string requestUrl) {
    return Request<T>(engine::HttpRequest::Get(std::move(requestUrl)));
  }
  /// One numbered exchange: sends, waits, logs and reads the reply.
  template <class T>
  static engine::Task<ApiResult<T>> Request(engine::HttpRequest request);
  /// "POST #n: name=value | ..." when logging is on.
  static void LogPostParams(const FormSections& body);

  // --- user, inventory and events ---
  static engine::Task<ApiResult<UserResponse>> GetUserInfo(std::string hardwareId, std::string marketType,
                                                           std::string appsFlyerID, std::string fireBaseID);
  static engine::Task<ApiResult<BaseResponse>> AddInventoryItem(std::string hardwareId, std::string inventoryId,
                                                                int quantity);
  static engine::Task<ApiResult<BaseResponse>> AddInventoryItemsOne(std::string hardwareId,
                                                                    const std::vector<std::string>& inventoryIds);
  static engine::Task<ApiResult<InventoryAllItemsResponse>> GetInventoryAllItems(std::string hardwareId);
  static engine::Task<ApiResult<InventoryItemResponse>> GetInventoryItem(std::string hardwareId,
                                                                         std::string inventoryId);
  static engine::Task<ApiResult<BaseResponse>> TrackEvent(std::string hardwareId, std::string eventType,
                                                          std::string data);

  // --- weekly contest ---
  static engine::Task<ApiResult<ContestTimeResponse>> GetServerTimeFashingContest(std::string hardwareId);
  static engine::Task<ApiResult<ContestContestantsResponse>> GetContestantsDataFashingContest(
      std::string fwHardwareId, std::string packageName);
  static engine::Task<ApiResult<ContestSendDollResponse>> SendDollFashingContest(
      std::string fwHardwareId, std::vector<std::uint8_t> imageInfo, std::string ourMD5, int progressPoints);
  static engine::Task<ApiResult<std::string>> VoteFashingContest(std::string fwHardwareId, int participantId,
                                                                 bool cancel);
  static engine::Task<ApiResult<TopContestantsResponse>> GetTopFromFashingWeekend(std::string fwHardwareId);
  static engine::Task<ApiResult<std::string>> GetDebug1FashingWeekend(std::string fwHardwareId);
  /// A weekly-contest call succeeded: code 200, a record, and the record's returnCode not negative.
  template <class T>
  static bool IsContestCallSuccessful(const ApiResult<T>& result) {
    return IsResponceOK(result.first) && BaseResponseCheckHelper::IsExistsAndSuccess(result.second);
  }

  // --- instant contest ---
  static engine::Task<ApiResult<InstaContestPrepeareResponse>> GetInstaContestPrepeareInfo(std::string hardwareId);
  static engine::Task<ApiResult<InstaContestRegisterDollResponse>> RegisterInstaContestDoll(std::string hardwareId,
                                                                                            std::string dollData);
  static engine::Task<ApiResult<InstaContestParticipantsResponse>> GetInstaContestParticipantDolls(
      std::string hardwareId);
  static engine::Task<ApiResult<InstaContestParticipantsResponse>> GiveInstaContestVote(std::string hardwareId,
                                                                                        int participant_id, int stars);
  static engine::Task<ApiResult<InstaContestParticipantsResponse>> GetInstaContestResults(std::string hardwareId);
  static engine::Task<ApiResult<InstaContestParticipantsResponse>> GetInstaContestRandomDolls(std::string hardwareId,
                                                                                              int count);

  /// The body of a successful exchange as given to the record reader: a bare array is wrapped as
  /// {"objectslist":...}. Exposed for tests.
  static std::string WrapArrayBody(const std::string& body);

 private:
  static bool InRange(ResponceCode code, std::int64_t from, std::int64_t to) {
    const auto value = static_cast<std::int64_t>(code);
    return value >= from && value < to;
  }
  /// Sends the request through the transport and waits for its end without blocking the frame.
  static engine::Task<engine::HttpResponse> Exchange(engine::HttpRequest request);
  /// Sets the code, writes the reply or failure line, and gives the body text when a reply arrived.
  template <class T>
  static ApiResult<T> ReadReply(int number, const engine::HttpResponse& response);
  static std::optional<std::string> ReadExchange(int number, const engine::HttpResponse& response,
                                                 ResponceCode* code);

  static inline Settings settings_;
  static inline int commonTimeout_ = 5;
  static inline int requestIndex_ = 0;
  static inline std::string logBodySb_;
};

template <class T>
ApiResult<T> APIWrapper::ReadReply(int number, const engine::HttpResponse& response) {
  ApiResult<T> result{ResponceCode::NONE, std::nullopt};
  std::optional<std::string> body = ReadExchange(number, response, &result.first);
  if (!body) return result;
  if constexpr (std::is_same_v<T, std::string>) {
    result.second = std::move(*body);
  } else if (!body->empty()) {
    T record;
    auto status = engine::FromJson(WrapArrayBody(*body), record);
    if (status) {
      result.second = std::move(record);
    } else {
      // Written also when the game's logs are off: a reply the game cannot read is worth knowing.
      engine::PlatformLog::Error(status.Message());
    }
  }
  return result;
}

template <class T>
engine::Task<ApiResult<T>> APIWrapper::Request(engine::HttpRequest request) {
  const int number = requestIndex_++;
  DebugLog::Log(Format("<color=white>>>> #{0} {1}</color>", number, request.url));
  request.timeoutSeconds = commonTimeout_;
  auto exchange = Exchange(std::move(request));
  auto response = co_await std::move(exchange);
  co_return ReadReply<T>(number, response);
}

}  // namespace game
