/*
 * Hands out the build's version and commit as strings, and joins both for display.
 */
#include "app/BuildInfo.h"

#include "BuildCommit.h"  // generated at every build

const char* BuildInfo::Version() { return LINERACER_VERSION; }
const char* BuildInfo::Commit() { return LINERACER_COMMIT; }

std::string BuildInfo::Line() { return std::string("Line Racer ") + Version() + " (commit " + Commit() + ")"; }
