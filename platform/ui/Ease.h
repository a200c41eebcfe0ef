#pragma once
#include "platform/ui/UiEnumCodec.h"

// Speed curves of tweens: how far along (0..1) a tween is at a fraction of its time.
enum class Ease {
    Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack, OutBounce, OutElastic
};
LINERACER_UI_ENUM_CODEC(Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic",
                        "OutCubic", "InOutCubic", "InBack", "OutBack", "InOutBack", "OutBounce", "OutElastic")

// Restart jumps back to the start after each loop; Yoyo plays back and forth; Incremental
// carries on from where the last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };
LINERACER_UI_ENUM_CODEC(LoopType, "Restart", "Yoyo", "Incremental")

struct EaseCurve {
    // 0 at t = 0 and 1 at t = 1 for every curve; Back and Elastic overshoot in between.
    static float Evaluate(Ease ease, float t);
};
