#pragma once
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

class JsonValue;

// How a procedural UI shape looks: rounded rectangles (buttons, panels, pills) and
// ellipses (badges, dots), with border, vertical gradient, gloss and drop shadow.
// Lengths are reference units.
struct ShapeStyle {
    enum class Kind { RoundedRect, Ellipse };
    Kind kind = Kind::RoundedRect;
    // Body size drawn into the texture; zero picks one from the radius.
    Vector2 size{};
    float radius = 16;
    Color fill = Color::white();
    bool gradient = false;
    Color gradientTop = Color::white(), gradientBottom = Color::white();
    float borderWidth = 0;
    Color borderColor = Color::black();
    // Lighter band over the upper part of the face, 0..1.
    float gloss = 0;
    // Drop shadow: offset (y up), blur radius, colour; clear colour means none.
    Vector2 shadowOffset{};
    float shadowBlur = 0;
    Color shadowColor = Color::clear();
    // Texels per reference unit (2 keeps shapes sharp on large screens).
    float resolution = 2;

    // Reads a ".shape.json" document; false with the reason in `error`.
    static bool FromJson(const JsonValue& doc, ShapeStyle& out, std::string& error);
};
