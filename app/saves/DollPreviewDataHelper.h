#pragma once
// From a preview's text entries to the doll record they carry.

#include <map>
#include <optional>
#include <string>

#include "app/saves/DollPreviewWithDollData.h"
#include "app/saves/DollPreviewWithTextData.h"
#include "app/state/DollData.h"

namespace game::Data {

class DollPreviewDataHelper {
 public:
  /// The same picture with the record read from its entries.
  static DollPreviewWithDollData ToDollData(const DollPreviewWithTextData& preview);
  /// The record in the "dolldata" entry; none when absent or unreadable (logged as a warning).
  static std::optional<DollData> ConvertToDollData(const std::map<std::string, std::string>* entries);
  static std::optional<DollData> ConvertToDollData(const std::map<std::string, std::string>& entries) {
    return ConvertToDollData(&entries);
  }
};

}  // namespace game::Data
