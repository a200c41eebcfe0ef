#pragma once

// For screen bots: true while a full-screen advertisement is up and for a second after it
// closed. A player looks at the panel again before tapping, and the advertisement's
// outcome reaches the panel only on a later frame.
class AdWait {
public:
    bool Blocking(float secondsOpen);

private:
    float lastShown_ = -1000;
};
