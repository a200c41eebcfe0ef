#pragma once
#include "platform/ui/UiEnumCodec.h"

// Where text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
// Wrap: lines break at the rectangle's width. Overflow: lines run on.
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate: lines below the rectangle are not shown. Overflow: they are.
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

LINERACER_UI_ENUM_CODEC(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
LINERACER_UI_ENUM_CODEC(HorizontalWrapMode, "Wrap", "Overflow")
LINERACER_UI_ENUM_CODEC(VerticalWrapMode, "Truncate", "Overflow")
LINERACER_UI_ENUM_CODEC(FontStyle, "Normal", "Bold")
