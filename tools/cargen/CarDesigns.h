#pragma once
#include "tools/cargen/CarModel.h"

namespace cargen {

// The hand-tuned shape of every car of the table: one design per id, each its own kind
// (compact, buggy, pickup, muscle, rally, formula, futuristic...), sleeker and more
// aggressive as the ids climb. Ids past the designed ones reuse the designs in turn.
struct CarDesigns {
    static int DesignCount();
    static CarModel Build(int id);
};

}  // namespace cargen
