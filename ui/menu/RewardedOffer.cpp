/*
 * Shows tip 0 through the UI manager, or nothing when the manager is null.
 */
#include "ui/menu/RewardedOffer.h"

#include "ui/race/UIManager.h"

void RewardedOffer::ShowNoVideoTip(UIManager* uIManager) {
    if (uIManager) uIManager->ShowPanelTiShi(0);
}
