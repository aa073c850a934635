// Apart from the fixture's header: the download manager's header and the menu's loading pop-up each
// declare a progress interface of the same name, so no test file may see both.
#include "tests/scene/PopUpSceneFixture.h"

#include "content/bundles/AssetLoaderHelper.h"
#include "content/loaders/DownloadManager.h"
#include "foundation/Resources.h"
#include "net/GameDataManagerRemote.h"

namespace game::testing {

void PopUpSceneTest::Reset() {
  EventBus::ResetForTests();
  GManager::ResetForTests();
  Saves::SaveManager::ResetForTests();
  MarketSettings::ResetForTests();
  GameDataManagerRemote::ResetRunState();
  DownloadManager::ResetForTests();
  AssetLoaderHelper::ResetForTests();
  Resources::Clear();
}

}  // namespace game::testing
