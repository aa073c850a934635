/*
 * Collects install-origin data from two sources, keeps each under its own preference key and
 * reports it as one event. The store's answer goes from CollectDataGp through a one-frame delay to
 * OnReferrerDetails, while conversion data enters directly through CollectDataAf. Both write empty
 * text for an organic origin, or the record itself plus an in-memory flag for any other.
 * SendReferrer acts only on that flag, so it has to run after collection. A shared alive flag
 * keeps late answers from reaching a destroyed object.
 */
#include "services/referrer/StoreInstallReferrer.h"

#include <map>

#include "engine/async/FrameWait.h"
#include "engine/net/Uri.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IZTracker.h"
#include "foundation/helpers/DebugLog.h"

namespace game {
namespace {

// Empty pieces are kept: "a&&b" gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

// A missing name and a value of another type both read as empty text, so a number or a boolean in
// the conversion data is not converted.
std::string Text(const engine::Json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

// Only whole JSON numbers are taken; a missing name, a fraction or a number written as text gives
// 0.
int64_t Number(const engine::Json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return 0;
  return it->get<int64_t>();
}

}  // namespace

// Relies on DeriveUtm having run since Referrer last changed. An unset medium counts as not
// organic, so a non-empty referrer that could not be split is still recorded.
bool StoreInstallReferrerData::IsOrganic() const {
  return !Referrer.empty() && utmMedium && (*utmMedium == "organic" || *utmMedium == "(not set)");
}

void StoreInstallReferrerData::DeriveUtm() {
  utmSource.reset();
  utmMedium.reset();
  utmCampaign.reset();
  if (Referrer.empty()) return;
  std::map<std::string, std::string> values;
  // Unescaping comes before splitting, so escaped separators also divide the text.
  // "utm_source=x&utm_medium=organic" gives two pairs, while a trailing "&" adds an empty piece
  // without "=" and ends the derivation.
  for (const std::string& piece : Split(engine::Uri::Unescape(Referrer), '&')) {
    const size_t equals = piece.find('=');
    if (equals == std::string::npos) return;
    // The cut is at the first "=", so "utm_campaign=a=b" keeps the value "a=b". The members are
    // filled only after the loop, so returning here leaves none of them half set.
    if (!values.emplace(piece.substr(0, equals), piece.substr(equals + 1)).second) return;
  }
  auto take = [&values](const char* name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
  utmSource = take("utm_source");
  utmMedium = take("utm_medium");
  utmCampaign = take("utm_campaign");
}

std::string StoreInstallReferrerData::ToJson() const {
  engine::Json object = engine::Json::object();
  object["Referrer"] = Referrer;
  object["InstallVersion"] = InstallVersion;
  object["ClickTimestampServer"] = ClickTimestampServer;
  object["InstallBeginTimestampServer"] = InstallBeginTimestampServer;
  return engine::DumpJson(object);
}

std::optional<StoreInstallReferrerData> StoreInstallReferrerData::FromJson(const std::string& text) {
  // Empty text is the stored mark for an organic or absent referrer, so it reads back as no
  // record.
  if (text.empty()) return std::nullopt;
  std::optional<engine::Json> json = engine::ParseJson(text);
  if (!json || !json->is_object()) return std::nullopt;
  StoreInstallReferrerData data;
  data.Referrer = Text(*json, "Referrer");
  data.InstallVersion = Text(*json, "InstallVersion");
  data.ClickTimestampServer = Number(*json, "ClickTimestampServer");
  data.InstallBeginTimestampServer = Number(*json, "InstallBeginTimestampServer");
  // The utm values are not part of the stored JSON and have to be rebuilt from Referrer after each
  // load.
  data.DeriveUtm();
  return data;
}

std::optional<ApsFlyerConversionData> ApsFlyerConversionData::FromJson(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::optional<engine::Json> json = engine::ParseJson(text);
  if (!json || !json->is_object()) return std::nullopt;
  ApsFlyerConversionData data;
  data.af_status = Text(*json, "af_status");
  data.media_source = Text(*json, "media_source");
  data.campaign = Text(*json, "campaign");
  data.campaign_id = Text(*json, "campaign_id");
  data.adset = Text(*json, "adset");
  data.ad = Text(*json, "ad");
  data.is_first_launch = Text(*json, "is_first_launch");
  data.af_sub1 = Text(*json, "af_sub1");
  data.af_sub2 = Text(*json, "af_sub2");
  data.af_cost_value = Text(*json, "af_cost_value");
  data.install_time = Text(*json, "install_time");
  return data;
}

namespace {

// The flag and the details are taken by value so that they live in the coroutine across the wait;
// self is a plain pointer and may be used only after the flag is checked.
engine::Task<void> DecideNextFrame(StoreInstallReferrer* self, std::shared_ptr<bool> alive,
                                   ReferrerDetails details) {
  co_await engine::NextFrame();
  if (*alive) self->OnReferrerDetails(details);
}

// A failed save is logged and not passed on, so the callers carry on as if it had succeeded.
void SaveNow(engine::Preferences& prefs) {
  if (const engine::Status saved = prefs.Save(); !saved) {
    engine::PlatformLog::Error("StoreInstallReferrer: the preferences were not saved: " + saved.Message());
  }
}

}  // namespace

StoreInstallReferrer::StoreInstallReferrer(engine::Preferences& prefs, PlatformEnum store,
                                           IInstallReferrerService& service)
    : prefs_(prefs), store_(store), service_(service) {
  EventBus::Subscribe(this);
}

// Answers still on their way hold a copy of this flag and stop when they find it false.
StoreInstallReferrer::~StoreInstallReferrer() {
  *alive_ = false;
  EventBus::Unsubscribe(this);
}

bool StoreInstallReferrer::HasCollectedDataAf() const {
  return prefs_.HasKey(DATA_KEY_AF);
}
bool StoreInstallReferrer::HasCollectedDataGp() const {
  return prefs_.HasKey(DATA_KEY_GP);
}

void StoreInstallReferrer::CollectDataGp() {
  if (HasCollectedDataGp() || store_ != PlatformEnum::PlayMarket) return;
  // No key is written on this path or on an error answer, so a later call asks again; only
  // OnReferrerDetails settles the matter.
  if (!service_.Available()) {
    engine::PlatformLog::Info(
        "StoreInstallReferrer: this device has no store install referrer; none recorded");
    return;
  }
  std::shared_ptr<bool> alive = alive_;
  service_.GetInstallReferrer(
      [this, alive](std::optional<ReferrerDetails> details, std::optional<ReferrerError> error) {
        if (!*alive) return;
        if (error || !details) {
          // An answer with neither details nor error also lands here and is logged with the
          // default code 0.
          const ReferrerError e = error.value_or(ReferrerError{});
          if (e.exceptionMessage) DebugLog::LogError("Exception message: " + *e.exceptionMessage);
          DebugLog::LogError("Response code: " + std::to_string(e.responseCode));
          return;
        }
        // The answer may come off the frame loop: the decision and the write wait for the next update.
        DecideNextFrame(this, alive, *details).Forget();
      });
}

// Optional fields the store left out keep their defaults: an empty version and zero timestamps.
void StoreInstallReferrer::OnReferrerDetails(const ReferrerDetails& details) {
  StoreInstallReferrerData data;
  data.Referrer = details.installReferrer;
  if (details.installVersion) data.InstallVersion = *details.installVersion;
  if (details.referrerClickTimestampServerSeconds)
    data.ClickTimestampServer = *details.referrerClickTimestampServerSeconds;
  if (details.installBeginTimestampServerSeconds) {
    data.InstallBeginTimestampServer = *details.installBeginTimestampServerSeconds;
  }
  data.DeriveUtm();
  if (data.Referrer.empty() || data.IsOrganic()) {
    // The empty text still creates the key, which is what stops CollectDataGp from asking again.
    prefs_.SetString(DATA_KEY_GP, "");
  } else {
    const std::string text = data.ToJson();
    prefs_.SetString(DATA_KEY_GP, text);
    DebugLog::Log("save referrer gp: " + text);
    firstLaunchCollectedData_ = true;
  }
  SaveNow(prefs_);
}

void StoreInstallReferrer::CollectDataAf(const std::string& conversionData) {
  const std::optional<ApsFlyerConversionData> data = ApsFlyerConversionData::FromJson(conversionData);
  // Text that is not a JSON object is treated like an organic install and also settles the key. An
  // object without af_status is not organic and is stored.
  if (!data || data->IsOrganic()) {
    prefs_.SetString(DATA_KEY_AF, "");
  } else {
    // The text is stored as received, so fields that ApsFlyerConversionData does not read are kept
    // and reported too.
    prefs_.SetString(DATA_KEY_AF, conversionData);
    DebugLog::Log("save referrer af: " + conversionData);
    firstLaunchCollectedData_ = true;
  }
  SaveNow(prefs_);
}

// The flag is not stored, so a record from an earlier run is not sent again. Both texts go out
// whichever source set the flag, with empty text for a source that has nothing.
void StoreInstallReferrer::SendReferrer() {
  if (!firstLaunchCollectedData_) return;
  const ZTrackerParams params{{"gpi_referrer", prefs_.GetString(DATA_KEY_GP, "")},
                              {"appsflyer", prefs_.GetString(DATA_KEY_AF, "")}};
  TrackCustomEvent(EVENT_TYPE, &params);
  // Clearing the flag makes a repeated call do nothing until new data is recorded.
  firstLaunchCollectedData_ = false;
}

// An absent key and an empty stored text both come back as no record; HasCollectedDataAf tells
// them apart.
std::optional<ApsFlyerConversionData> StoreInstallReferrer::LoadCollectedDataAf() const {
  return ApsFlyerConversionData::FromJson(prefs_.GetString(DATA_KEY_AF, ""));
}

std::optional<StoreInstallReferrerData> StoreInstallReferrer::LoadCollectedDataGp() const {
  return StoreInstallReferrerData::FromJson(prefs_.GetString(DATA_KEY_GP, ""));
}

}  // namespace game
