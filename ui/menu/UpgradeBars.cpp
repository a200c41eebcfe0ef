/*
 * Maps the selected car's speed and acceleration to fractions of their ranges, with argument 0 for
 * now and 1 for one upgrade on; null sliders are skipped. With ends 16.8 and 25, a speed of 20.9
 * gives 4.1 / 8.2 = 0.5.
 */
#include "ui/menu/UpgradeBars.h"

#include "data/DataManager.h"
#include "platform/ui/Slider.h"

void UpgradeBars::Fill(Slider* speed, Slider* speedNext, Slider* addSpeed, Slider* addSpeedNext) {
    DataManager& dm = DataManager::Instance();
    const float speedRange = dm.carMaxSpeed - dm.carMinSpeed, addRange = dm.carMaxAddSpeed - dm.carMinAddSpeed;
    if (speed) speed->SetValue((dm.SelectedCarSpeed(0) - dm.carMinSpeed) / speedRange);
    if (speedNext) speedNext->SetValue((dm.SelectedCarSpeed(1) - dm.carMinSpeed) / speedRange);
    if (addSpeed) addSpeed->SetValue((dm.SelectedCarAddSpeed(0) - dm.carMinAddSpeed) / addRange);
    if (addSpeedNext) addSpeedNext->SetValue((dm.SelectedCarAddSpeed(1) - dm.carMinAddSpeed) / addRange);
}
