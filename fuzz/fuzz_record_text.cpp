// Any text as a saves file, read by the direct reader and by the JSON tree. When the direct reader takes
// a text, the tree must read it too and to the same records; and the direct writer must give the tree
// writer's text for whatever was read.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/state/DollData.h"
#include "app/state/RecordJson.h"
#include "app/state/RecordTextReader.h"
#include "app/state/RecordTextWriter.h"
#include "engine/platform/Json.h"
#include "foundation/helpers/DebugLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game::DebugLog::SetEnable(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::DollsSave tree;
  const bool treeRead = static_cast<bool>(game::ReadRecordJson(text, tree));
  game::DollsSave direct;
  if (game::record_text::TryReadRecordText(text, direct)) {
    if (!treeRead) std::abort();
    if (engine::ToJson(direct) != engine::ToJson(tree)) std::abort();
  }
  if (treeRead) {
    for (const bool indented : {false, true}) {
      if (game::record_text::WriteRecordText(tree, indented) != engine::ToJson(tree, indented)) std::abort();
    }
  }
  return 0;
}
