/*
 * Gives UI code a small rectangle value with y pointing up; edges and centre are derived from the
 * stored corner and size, so they cannot drift apart.
 */
#pragma once
#include <algorithm>

#include "platform/core/Vector2.h"

// An axis-aligned rectangle: x, y of its lower-left corner, then its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    // The corners are not sorted: x1 below x0 gives a negative width.
    static constexpr Rect MinMax(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The edges count as inside, so a point on a shared border is in both rectangles.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;

    // The common part of two rectangles (zero size when they do not meet).
    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        // Stops the size going negative: 0 to 10 and 20 to 30 give x0 = 20 and x1 = 10, so the
        // result has width 0 at 20.
        return MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }
};
