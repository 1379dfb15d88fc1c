/*
 * Forwards requests for the player's data to ApplicationManager and keeps no pointer itself, so
 * each call returns the manager's current answer.
 */
#include "app/PlayerDataLoader.h"

#include "app/ApplicationManager.h"
#include "data/GameAssets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Application.h"

namespace Quillo {

GameDatas* PlayerDataLoader::datas() { return ApplicationManager::datas(); }

} // namespace Quillo
