/*
 * Builds roadside props as small trees of primitive parts, in two steps so a caller can learn a
 * prop's size before placing it. Next draws the kind and a variant and returns the footprint; Add
 * then creates the node and hands it to Landmark or Small, which pick shapes by the theme's
 * scenery word and create them through Part. The variant stays in the kit rather than in the Prop,
 * so Add has to follow its own Next before another is drawn. Both calls need the same scale, since
 * the footprint is already multiplied by it.
 */
#include "tools/trackgen/SceneryKit.h"

#include <cmath>

#include "tools/trackgen/Materials.h"
#include "tools/trackgen/TrackCommon.h"

// Colours follow the theme's name while shapes follow its scenery word, so two themes can share
// shapes and still look different.
std::string SceneryKit::Material(const char* part) const { return Materials::Themed(theme_.name, part); }

SceneryKit::Prop SceneryKit::Next(float scale) {
    // Both values are drawn on every call, even though small props ignore the variant. The shared
    // generator therefore advances equally whatever comes up; a conditional draw would shift
    // everything drawn after it for the same seed.
    landmark_ = rng_.Chance(0.4);
    variant_ = rng_.Int(0, 3);
    Prop p;
    p.landmark = landmark_;
    const std::string& k = theme_.scenery;
    if (!landmark_) {
        // The footprints here are set by hand, not measured from the parts, so resizing a shape in
        // Small or Landmark means revisiting these numbers too.
        p.radius = 2.0f * scale;
        p.height = 6.0f * scale;
    } else if (k == "cityblocks" || k == "lighthouses" || k == "neon" || k == "windmills") {
        p.radius = 6.0f * scale;
        p.height = 18.0f * scale;
    } else if (k == "icearches" || k == "vents" || k == "pagodas") {
        p.radius = 7.0f * scale;
        p.height = 12.0f * scale;
    } else {
        // An unrecognised scenery word also gets this size; Landmark then falls back to Small,
        // which gives a rock.
        p.radius = 4.0f * scale;
        p.height = 8.0f * scale;
    }
    return p;
}

// Positions are part centres relative to the prop's own node, so moving or turning that node
// carries the whole prop along. Size goes into the mesh filter, and angles are written unrounded.
Node& SceneryKit::Part(Node& n, const char* name, const char* primitive, Vector3 pos, Vector3 size,
                       const char* material, Vector3 euler) {
    Node& c = n.Child(name);
    c.position = Rounded(pos);
    c.euler = euler;
    c.Add(MeshFilterPrimitive(primitive, Rounded(size)));
    c.Add(MeshRendererJson(Material(material)));
    return c;
}

void SceneryKit::Add(Node& parent, const Prop& prop, Vector3 base, float scale, float yaw) {
    Node& n = parent.Child(prop.landmark ? "Landmark" : "Prop");
    n.position = Rounded(base);
    // Whole degrees are enough here: a yaw of 37.6 is stored as 38.
    n.euler = {0, std::round(yaw), 0};
    if (prop.landmark) Landmark(n, scale);
    else Small(n, scale);
}

void SceneryKit::Tree(Node& n, float s, bool pine) {
    // Crown heights build on the trunk's. At scale 1 the trunk ends at 2.2, where the pine's lower
    // tier starts; that tier ends at 4.6 and the upper one starts at 4.4, so the overlap leaves no
    // gap.
    const float trunk = 2.2f * s;
    Part(n, "Trunk", "cylinder", {0, 0.5f * trunk, 0}, {0.6f * s, trunk, 0.6f * s}, "Trunk");
    if (pine) {
        // Two tiers, narrower on top: reads as a fir from any side.
        Part(n, "Crown", "cylinder", {0, trunk + 1.2f * s, 0}, {3.0f * s, 2.4f * s, 3.0f * s}, "Foliage");
        Part(n, "Top", "cylinder", {0, trunk + 3.2f * s, 0}, {1.8f * s, 2.0f * s, 1.8f * s}, "Foliage");
    } else {
        Part(n, "Crown", "sphere", {0, trunk + 1.4f * s, 0}, {3.2f * s, 3.2f * s, 3.2f * s}, "Foliage");
    }
}

// City blocks, lighthouses and vents have no branch of their own and end at the rock.
void SceneryKit::Small(Node& n, float s) {
    const std::string& k = theme_.scenery;
    if (k == "windmills" || k == "barns") Tree(n, s, false);
    else if (k == "mushrooms" || k == "pagodas") Tree(n, s, true);
    else if (k == "cacti") {
        Part(n, "Stem", "cylinder", {0, 2.0f * s, 0}, {0.9f * s, 4.0f * s, 0.9f * s}, "Accent");
        Part(n, "ArmL", "cylinder", {-0.9f * s, 2.4f * s, 0}, {0.5f * s, 1.6f * s, 0.5f * s}, "Accent");
        Part(n, "ArmR", "cylinder", {0.9f * s, 2.9f * s, 0}, {0.5f * s, 1.4f * s, 0.5f * s}, "Accent");
    } else if (k == "palms") {
        // A leaning trunk under a star of fronds.
        Part(n, "Trunk", "cylinder", {0.5f * s, 2.4f * s, 0}, {0.5f * s, 5.0f * s, 0.5f * s}, "Trunk", {0, 0, -12});
        // The trunk's 12 degree lean carries its top from x 0.5 to about 1.0 and to a height near
        // 4.9, which is where the fronds are centred. Changing the lean or the length means moving
        // them too. They share that centre, and only the yaw tells them apart.
        for (int i = 0; i < 4; ++i)
            Part(n, "Frond", "box", {1.0f * s, 4.9f * s, 0}, {4.2f * s, 0.15f * s, 1.0f * s}, "Accent",
                 {0, 45.0f + 90.0f * i, -14});
    } else if (k == "icearches" || k == "neon" || k == "lollipops") {
        // Both pieces are centred at half their own height, 0.5h and 0.3h, so before tilting they
        // start at ground level.
        const float h = 4.5f * s;
        Part(n, "Crystal", "box", {0, 0.5f * h, 0}, {1.2f * s, h, 1.2f * s}, "Foliage", {0, 0, 8});
        Part(n, "Shard", "box", {1.1f * s, 0.3f * h, 0.3f * s}, {0.8f * s, 0.6f * h, 0.8f * s}, "Foliage", {0, 30, -14});
    } else {
        // Centred at 0.6 with a half height of 1.5, the sphere is partly buried and reads as a
        // boulder rather than a ball.
        Part(n, "Rock", "sphere", {0, 0.6f * s, 0}, {3.0f * s, 3.0f * s, 3.0f * s}, "Rock");
    }
}

// Only the neon, lollipop and city block branches read the variant. Lengths below are for scale 1.
void SceneryKit::Landmark(Node& n, float s) {
    const std::string& k = theme_.scenery;
    if (k == "windmills") {
        Part(n, "Tower", "cylinder", {0, 6.0f * s, 0}, {3.0f * s, 12.0f * s, 3.0f * s}, "Accent");
        Part(n, "Cap", "box", {0, 12.6f * s, 0}, {3.4f * s, 1.6f * s, 3.4f * s}, "Accent2", {0, 0, 0});
        // The sails sit 2 m out from the axis because the cap's face is at 1.7 m; closer in they
        // would cut into it. Their tips stay about 7 m or more above the ground.
        for (int i = 0; i < 4; ++i)
            Part(n, "Sail", "box", {0, 12.6f * s, -2.0f * s}, {1.2f * s, 11.0f * s, 0.2f * s}, "Accent",
                 {0, 0, 20.0f + 90.0f * i});
    } else if (k == "cacti") {
        // A flat-topped mesa, layered.
        Part(n, "Mesa", "cylinder", {0, 2.5f * s, 0}, {9.0f * s, 5.0f * s, 9.0f * s}, "Accent2");
        Part(n, "Top", "cylinder", {0.8f * s, 6.0f * s, 0}, {6.0f * s, 2.0f * s, 6.0f * s}, "Rock");
    } else if (k == "icearches") {
        // A ring standing on edge, half sunk into the snow.
        Part(n, "Arch", "ring", {0, 0, 0}, {20.0f * s, 18.0f * s, 20.0f * s}, "Accent", {90, 0, 0});
        Part(n, "Spike", "box", {5.0f * s, 2.0f * s, 2.0f * s}, {1.4f * s, 4.0f * s, 1.4f * s}, "Foliage", {10, 20, 8});
    } else if (k == "pagodas") {
        for (int i = 0; i < 3; ++i) {
            // Widths shrink 6.0, 4.6, 3.2 while centres rise 1.6, 4.6, 7.6. The 3 m rise equals
            // the floor height, so storeys stack without gaps; change both together.
            const float w = (6.0f - 1.4f * i) * s, y = (1.6f + 3.0f * i) * s;
            Part(n, "Floor", "box", {0, y, 0}, {0.7f * w, 3.0f * s, 0.7f * w}, "Accent");
            Part(n, "Roof", "box", {0, y + 1.7f * s, 0}, {w, 0.5f * s, w}, "Accent2");
        }
        Part(n, "Lantern", "sphere", {0, 11.0f * s, 0}, {1.0f * s, 1.0f * s, 1.0f * s}, "Glow");
    } else if (k == "neon") {
        // A dark tower carrying a bright sign.
        Part(n, "Tower", "box", {0, 7.0f * s, 0}, {5.0f * s, 14.0f * s, 5.0f * s}, "Pillar");
        // The sign takes one accent and the band below takes the other, swapped on odd variants,
        // so the two never share a material.
        Part(n, "Sign", "box", {0, 10.0f * s, -2.7f * s}, {6.5f * s, 2.2f * s, 0.3f * s},
             variant_ % 2 ? "Accent" : "Accent2");
        Part(n, "Strip", "box", {0, 13.0f * s, -2.6f * s}, {4.0f * s, 0.5f * s, 0.2f * s}, "Glow");
        Part(n, "Band", "box", {0, 5.0f * s, -2.6f * s}, {5.2f * s, 0.4f * s, 0.2f * s},
             variant_ % 2 ? "Accent2" : "Accent");
    } else if (k == "barns") {
        Part(n, "Barn", "box", {0, 2.5f * s, 0}, {6.0f * s, 5.0f * s, 8.0f * s}, "Accent");
        // A square box turned 45 degrees makes the gable. Its diagonal, 4.3 x 1.41 or about 6.1,
        // just spans the 6 m walls, and its lower half is hidden inside the barn.
        Part(n, "Roof", "box", {0, 5.0f * s, 0}, {4.3f * s, 4.3f * s, 8.4f * s}, "Accent2", {0, 0, 45});
        Part(n, "Hay", "cylinder", {5.0f * s, 0.8f * s, 2.0f * s}, {1.6f * s, 1.6f * s, 1.6f * s}, "Glow", {90, 0, 0});
    } else if (k == "palms") {
        // A beach hut under a palm, on a patch of sand.
        Part(n, "Sand", "cylinder", {0, 0.05f * s, 0}, {9.0f * s, 0.1f * s, 9.0f * s}, "Accent2");
        Part(n, "Hut", "cylinder", {1.5f * s, 1.4f * s, 0}, {3.2f * s, 2.8f * s, 3.2f * s}, "Accent2");
        Part(n, "Thatch", "cylinder", {1.5f * s, 3.1f * s, 0}, {4.4f * s, 0.8f * s, 4.4f * s}, "Trunk");
        Part(n, "Trunk", "cylinder", {-2.0f * s, 3.0f * s, 0}, {0.5f * s, 6.0f * s, 0.5f * s}, "Trunk", {0, 0, 10});
        // As with the small palm, the fronds are centred where the leaning trunk ends, near x -2.5
        // and height 6.
        for (int i = 0; i < 4; ++i)
            Part(n, "Frond", "box", {-2.6f * s, 6.0f * s, 0}, {4.6f * s, 0.15f * s, 1.0f * s}, "Accent",
                 {0, 45.0f + 90.0f * i, -14});
    } else if (k == "vents") {
        // A stepped cone with a glowing mouth and a lava foot.
        Part(n, "Pool", "cylinder", {0, 0.05f * s, 0}, {14.0f * s, 0.1f * s, 14.0f * s}, "Liquid");
        // Each step is 2.4 high and 2.4 above the last, so the cone is closed from the ground to
        // 9.6, with widths 11, 8.7, 6.4 and 4.1.
        for (int i = 0; i < 4; ++i)
            Part(n, "Cone", "cylinder", {0, (1.2f + 2.4f * i) * s, 0},
                 {(11.0f - 2.3f * i) * s, 2.4f * s, (11.0f - 2.3f * i) * s}, "Accent");
        Part(n, "Mouth", "cylinder", {0, 10.2f * s, 0}, {2.4f * s, 0.3f * s, 2.4f * s}, "Glow");
    } else if (k == "lollipops") {
        Part(n, "Stick", "cylinder", {0, 3.5f * s, 0}, {0.4f * s, 7.0f * s, 0.4f * s}, "Pillar");
        Part(n, "Candy", "cylinder", {0, 7.5f * s, 0}, {4.0f * s, 0.8f * s, 4.0f * s},
             variant_ % 2 ? "Accent" : "Accent2", {90, 0, 0});
        // The candy's front face is at -0.4, so the swirl is centred just beyond it to show.
        Part(n, "Swirl", "ring", {0, 7.5f * s, -0.45f * s}, {3.0f * s, 2.0f * s, 3.0f * s}, "Glow", {90, 0, 0});
    } else if (k == "mushrooms") {
        Part(n, "Stalk", "cylinder", {0, 2.0f * s, 0}, {1.4f * s, 4.0f * s, 1.4f * s}, "Accent");
        Part(n, "Cap", "sphere", {0, 4.4f * s, 0}, {5.0f * s, 2.6f * s, 5.0f * s}, "Accent2");
        Part(n, "Spot", "sphere", {1.2f * s, 5.4f * s, 0.6f * s}, {0.9f * s, 0.9f * s, 0.9f * s}, "Accent");
    } else if (k == "cityblocks") {
        // Variants 0 to 3 give heights of 8, 12, 16 and 20 with one to four window rows. The top
        // row, at 11.2 for variant 3, stays below the roof. The rows are 0.1 wider than the block,
        // since otherwise they would be hidden inside it.
        const float h = (8.0f + 4.0f * variant_) * s;
        Part(n, "Block", "box", {0, 0.5f * h, 0}, {7.0f * s, h, 7.0f * s}, variant_ % 2 ? "Accent" : "Accent2");
        for (int i = 1; i <= variant_ + 1; ++i)
            Part(n, "Windows", "box", {0, (2.8f * i) * s, 0}, {7.1f * s, 0.8f * s, 7.1f * s}, "Glow");
        Part(n, "Roof", "box", {0, h + 0.6f * s, 0}, {3.0f * s, 1.2f * s, 3.0f * s}, "Pillar");
    } else if (k == "lighthouses") {
        // A striped tower on its rock, and a boat on a patch of sea beside it.
        Part(n, "Rock", "sphere", {0, 0.5f * s, 0}, {6.0f * s, 3.0f * s, 6.0f * s}, "Rock");
        // Bands rise by their own height of 2.6 and narrow from 2.8 to 2.2. The lowest starts at
        // 0.7, inside the rock, which hides its foot.
        for (int i = 0; i < 4; ++i)
            Part(n, "Band", "cylinder", {0, (2.0f + 2.6f * i) * s, 0}, {(2.8f - 0.2f * i) * s, 2.6f * s, (2.8f - 0.2f * i) * s},
                 i % 2 ? "Accent2" : "Accent");
        Part(n, "Lamp", "cylinder", {0, 12.2f * s, 0}, {1.8f * s, 1.6f * s, 1.8f * s}, "Glow");
        Part(n, "Sea", "cylinder", {8.0f * s, 0.05f * s, 0}, {10.0f * s, 0.1f * s, 10.0f * s}, "Liquid");
        // Hull, mast and sail share the sea's x offset of 8, so moving the boat means changing all
        // of them.
        Part(n, "Hull", "box", {8.0f * s, 0.5f * s, 0}, {1.8f * s, 0.9f * s, 4.2f * s}, "Accent");
        Part(n, "Mast", "cylinder", {8.0f * s, 2.6f * s, 0}, {0.15f * s, 3.8f * s, 0.15f * s}, "Trunk");
        Part(n, "Sail", "wedge", {8.0f * s, 2.8f * s, -0.7f * s}, {0.1f * s, 3.0f * s, 1.6f * s}, "Accent2");
    } else {
        Small(n, s);
    }
}
