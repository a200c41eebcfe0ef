#pragma once
#include <string>

// What building one track produced, for the generator's summary.
struct TrackReport {
    bool ok = false;
    std::string error;
    double length = 0;  // centre line, metres
    int obstacles = 0;
    int slowdowns = 0;     // obstacles slowed until fair
    int erosionSteps = 0;  // extra margins taken over all obstacles
    float narrowestWindow = 1;  // narrowest opponent window, fraction of the cycle
    int objects = 0;
    int layoutDraws = 0;     // plans drawn until the road kept clear of itself
    bool tameLayout = false;  // fell back to the gentle plan
    double headingMin = 0, headingMax = 0;  // degrees, over the whole road
    double heightRange = 0;  // metres between its lowest and highest point
    float cleanLead = 0;     // seconds a clean run in the slowest car finishes ahead, closest case
    float cleanTime = 0;     // that run's time to the finish
    int phaseRedraws = 0;    // obstacle phases drawn again for the clean run's lead
};

// Writes "LevelDesign/Track" + index (and its road meshes) under `assetsDir`.
TrackReport BuildRaceTrack(int raceIndex, const std::string& assetsDir);
