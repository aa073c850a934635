/*
 * Looks up the doll's record among a preview's text entries and parses it, keeping the picture
 * beside the result. A preview without a usable record still yields its picture.
 */
#include "app/saves/DollPreviewDataHelper.h"

#include "app/state/RecordJson.h"
#include "engine/platform/Json.h"
#include "foundation/helpers/DebugLog.h"

namespace game::Data {

DollPreviewWithDollData DollPreviewDataHelper::ToDollData(const DollPreviewWithTextData& preview) {
  DollPreviewWithDollData result;
  // The texture is shared, not copied, so the destroy flag must travel with it.
  result.Texture = preview.Texture;
  result.IsTextureNeedDestroy = preview.IsTextureNeedDestroy;
  result.DollData = ConvertToDollData(&preview.Data);
  return result;
}

std::optional<DollData> DollPreviewDataHelper::ConvertToDollData(const std::map<std::string, std::string>* entries) {
  if (entries == nullptr) {
    DebugLog::LogWarning("Converting to ToDollData failed: no text entries");
    return std::nullopt;
  }
  auto it = entries->find(DollPreviewWithDollData::KEY);
  // A picture without a record is an ordinary case and is not logged.
  if (it == entries->end()) return std::nullopt;
  DollData data;
  engine::Status read = ReadRecordJson(it->second, data);
  if (!read) {
    DebugLog::LogWarning("Converting to ToDollData failed: " + read.Message());
    return std::nullopt;
  }
  return data;
}

}  // namespace game::Data
