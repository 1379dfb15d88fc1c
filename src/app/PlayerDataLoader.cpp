#include "app/PlayerDataLoader.h"

#include "app/ApplicationManager.h"

namespace Quillo {

GameDatas* PlayerDataLoader::datas() { return ApplicationManager::datas(); }

} // namespace Quillo
