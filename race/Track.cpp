#include "race/Track.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

REGISTER_COMPONENT(Track, "Track") {}

namespace {
// Copies the markers of one group of a road piece onto a line, in child order.
void CopyMarkers(Transform* piece, const char* group, Transform* line) {
    Transform* markers = piece->Find(group);
    if (!markers || !line) return;
    // Snapshot first: the copies must not be walked when a group feeds its own line.
    std::vector<Transform*> sources = markers->children();
    for (Transform* marker : sources) {
        GameObject* copy = Object::Instantiate(marker->gameObject(), line);
        if (copy) copy->transform()->SetPosition(marker->position());
    }
}
}  // namespace

void Track::Awake() { Assemble(); }

void Track::Assemble() {
    Transform* root = transform();
    Transform* road = root->Find("Road");
    Transform* playerLine = root->Find("CurvayPlayerCar");
    Transform* ai1Line = root->Find("CurvayAi1");
    if (!road || !playerLine || !ai1Line) {
        Debug::LogError("Track \"" + gameObject()->name + "\" needs \"Road\", \"CurvayPlayerCar\" and \"CurvayAi1\"");
        return;
    }
    Transform* ai2Line = root->Find("CurvayAi2");
    std::vector<Transform*> pieces = road->children();
    for (Transform* piece : pieces) {
        if (ai2Line) {
            CopyMarkers(piece, "CurvayPlayerCar", playerLine);
            CopyMarkers(piece, "CurvayAi1", ai1Line);
            CopyMarkers(piece, "CurvayAi2", ai2Line);
        } else {
            // A final: the player takes the lane of the qualifier's second opponent.
            CopyMarkers(piece, "CurvayAi2", playerLine);
            CopyMarkers(piece, "CurvayAi1", ai1Line);
        }
    }
}
