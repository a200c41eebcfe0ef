#pragma once
#include <map>
#include <string>

class JsonValue;

// What a generated race track is like, read from its template: the road's shape, its
// obstacles, its theme and landmarks.
struct TrackFacts {
    bool ok = false;
    double length = 0;        // metres along the left-hand line
    double headingSpan = 0;   // degrees between the road's most left and most right heading
    double turning = 0;       // degrees turned in all, either way
    double heightRange = 0;   // metres between the lowest and the highest point of the line
    std::map<std::string, int> obstacleKinds;
    std::string theme;
    int landmarks = 0;
    int bridges = 0;

    // From a track template's root object; `ok` false when it has no road.
    static TrackFacts Read(const JsonValue& root);
};
