#include "app/saves/ISavesFileIo.h"
#include "engine/platform/Files.h"

namespace game::Saves {

engine::Task<SavesFileReadResult> DirectSavesFileIo::ReadAllTextAsync(std::string path) {
  SavesFileReadResult result;
  result.text = engine::Files::ReadAllText(path, &result.error);
  co_return result;
}

engine::Task<void> DirectSavesFileIo::WriteAllTextAsync(std::string path, std::string text) {
  engine::Status status = engine::Files::WriteAllText(path, text);
  if (!status) throw SavesFileError(status.Message());
  co_return;
}

}  // namespace game::Saves
