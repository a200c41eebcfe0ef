#pragma once
#include "core/CSingletn.h"

// Starts the social SDK once per process and reports the app's activation. While the
// SDK's own screens cover the game, the game stands still (time scale 0).
class ThirdSdkSocialController : public CSingletn<ThirdSdkSocialController> {
    friend class CSingletn<ThirdSdkSocialController>;

public:
    void InitCallback();
    void OnHideGame(bool isGameShown);

protected:
    void Init() override;

private:
    ThirdSdkSocialController() = default;
};
