/*
 * Checks how a body's name selects one racer's slot and, through it, that racer's index,
 * DataManager flags, events and AIData limits. The flag checks compare addresses instead of
 * values, so they prove which field is reached even when all flags are false.
 */
#include <gtest/gtest.h>

#include "data/AIData.h"
#include "data/DataManager.h"
#include "race/RacerSlot.h"
#include "tests/support/EngineTest.h"

namespace {

class RacerSlotTest : public EngineTest {};

// Each body name picks its own racer's fields and nobody else's.
TEST_F(RacerSlotTest, EachBodyPicksItsOwnFields) {
    DataManager& dm = DataManager::Instance();
    struct Case {
        const char* body;
        int index;
        bool* dangerous;
        bool* charging;
    } cases[] = {{"PlayerCar", 0, &dm.isDangerous, &dm.kaiQiChongFeng},
                 {"Ai1", 1, &dm.isDangerousAi1, &dm.kaiQiChongFengAi1},
                 {"Ai2", 2, &dm.isDangerousAi2, &dm.kaiQiChongFengAi2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        RacerSlot slot = RacerSlot::Of(c.body);
        EXPECT_EQ(slot.index, c.index);
        EXPECT_EQ(&slot.isDangerous(dm), c.dangerous);
        EXPECT_EQ(&slot.kaiQiChongFeng(dm), c.charging);
        EXPECT_EQ(slot.isPlayer(), c.index == 0);
        EXPECT_EQ(slot.isOpponent(), c.index != 0);
    }
    // A name that is no racer gives a slot that converts to false, which lets a caller test the
    // result before using it.
    EXPECT_FALSE(RacerSlot::Of("Control"));
    EXPECT_FALSE(RacerSlot::Of("ai1"));  // names are exact
}

TEST_F(RacerSlotTest, OpponentsHaveTheirOwnEventsAndMisjudgedRange) {
    // Four different values, so neither a swapped minimum and maximum nor a mix-up of the two
    // opponents can pass by chance.
    AIData row;
    row.ai1MIN = 1;
    row.ai1MAX = 2;
    row.ai2MIN = 3;
    row.ai2MAX = 4;
    RacerSlot first = RacerSlot::Of("Ai1"), second = RacerSlot::Of("Ai2");
    EXPECT_EQ(first.playEvent(), EventTypeGame::Ai1Play);
    EXPECT_EQ(first.dieEvent(), EventTypeGame::Ai1Die);
    EXPECT_EQ(second.playEvent(), EventTypeGame::Ai2Play);
    EXPECT_EQ(second.dieEvent(), EventTypeGame::Ai2Die);
    EXPECT_EQ(first.misjudgedMin(row), 1);
    EXPECT_EQ(first.misjudgedMax(row), 2);
    EXPECT_EQ(second.misjudgedMin(row), 3);
    EXPECT_EQ(second.misjudgedMax(row), 4);
}

}  // namespace
