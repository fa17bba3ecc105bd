#include "app/GameApplication.h"

#include "engine/platform/SettingsStore.h"

bool GameApplication::_EU_COOKIE = false;
int32_t GameApplication::adCount = 0;

void GameApplication::euCookieSeen() {
    _EU_COOKIE = true;
    // A failed write is reported by the store and the flag still holds for this run.
    eng::SettingsStore::getInstance()->setBoolForKey(EU_COOKIE_KEY, true);
}
