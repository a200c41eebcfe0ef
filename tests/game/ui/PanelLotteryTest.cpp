/*
 * Draws cars with the garage's lottery button and checks the gold, the owned cars, the place in
 * the lottery table and the pop-up that shows the prize. lotteryCarNumberID is the row the next
 * draw uses; a successful draw pays that row's price and moves on by one, a refused one leaves
 * both alone. The draw is random, so a test accepts any car of the row or leaves just one to win.
 * UseTable must follow Open, because Open starts DataManager afresh.
 */
#include <gtest/gtest.h>

#include "tests/game/ui/MenuTest.h"
#include "ui/menu/LotteryCars.h"
#include "ui/menu/PanelGarage.h"
#include "ui/menu/PanelLottery.h"

namespace {

class PanelLotteryTest : public MenuTest {
protected:
    // A plain C string, so the tests wrap one side in std::string before joining paths with +.
    static constexpr const char* kLottery = "Canvas/PanelGarage/BtnLottery";
    PanelGarage* garage() { return FindComponent<PanelGarage>("Canvas/PanelGarage"); }
    PanelLottery* popup() { return FindComponent<PanelLottery>("Canvas/PanelLottery"); }
    Transform* holder() { return Find("LotteryShowroom/Turntable/LotteryCarParent")->transform(); }
    bool Owns(int id) { return PlayerPrefs::HasKey(Key(keys().unlockCar, id)); }
    // A lottery table of the test's own, as the data file would hold it.
    void UseTable(std::vector<std::pair<int, std::string>> rows) {
        dm().lotteryCarData.clear();
        int id = 0;
        for (auto& [price, cars] : rows) dm().lotteryCarData.push_back({id++, price, cars});
        // The button was painted with the shipped table's price when the garage opened; this
        // repaints it from the new rows.
        garage()->UpdateLotteryPrice();
    }
    // Expects only that the click lands, not that a car is won, so it also serves the refused
    // draws.
    void Draw() {
        EXPECT_TRUE(UiDriver::Click(kLottery)) << UiDriver::lastError();
        Step();
    }
};

TEST_F(PanelLotteryTest, FirstDrawUnlocksSelectsAndShowsACarOfTheFirstEntry) {
    Open(2, 1000);
    UseTable({{300, "[3,4,5]"}, {450, "[6,9]"}});
    EXPECT_EQ(TextOf(kLottery + std::string("/PriceFace/TxtLotteryPrice")), "300");
    Draw();
    const int d = dm().selectedCarID;
    EXPECT_TRUE(d == 3 || d == 4 || d == 5) << d;
    EXPECT_TRUE(Owns(d));
    // A missing key would read as -1, so 0 shows that the draw wrote a starting level for the new
    // car.
    EXPECT_EQ(Stored(Key(keys().unlockCarSpeed, d)), 0);
    EXPECT_EQ(Stored(keys().selectedCar), d) << "the drawn car's tile stores the choice";
    EXPECT_FLOAT_EQ(Gold(), 700);
    // The first row is spent: 1000 - 300 = 700 gold, and the button now offers row 1 at 450.
    EXPECT_EQ(dm().lotteryCarNumberID, 1);
    EXPECT_EQ(Stored(keys().lotteryCarNumber), 1);
    EXPECT_EQ(TextOf(kLottery + std::string("/PriceFace/TxtLotteryPrice")), "450");
    EXPECT_EQ(Stored(keys().guideLottery), 0);
    // The garage shows the drawn car, and so does the pop-up, on its own showroom.
    ASSERT_TRUE(Active("Canvas/PanelLottery"));
    EXPECT_EQ(garage()->selectedCarID, d);
    ASSERT_EQ(holder()->childCount(), 1);
    EXPECT_EQ(holder()->GetChild(0)->gameObject()->name, "Car" + std::to_string(d));
    // The close button comes after 4 seconds and closes it.
    StepSeconds(3.8);
    EXPECT_FALSE(Active("Canvas/PanelLottery/Card/Btn"));
    StepSeconds(0.4);
    EXPECT_TRUE(Active("Canvas/PanelLottery/Card/Btn"));
    EXPECT_TRUE(UiDriver::Click("Canvas/PanelLottery/Card/Btn"));
    Step();
    EXPECT_FALSE(Active("Canvas/PanelLottery"));
    EXPECT_EQ(holder()->childCount(), 0);
}

TEST_F(PanelLotteryTest, OwnedCarsAreNeverDrawnAndAnUsedUpEntryTakesNothing) {
    Own(3);
    Own(5);
    Open(2, 1000);
    // With 3 and 5 owned, row 0 leaves only car 4 and row 1 leaves nobody.
    UseTable({{100, "[3,4,5]"}, {100, "[3,5]"}});
    for (int i = 0; i < 3; ++i) {  // the draw is random: the only candidate wins every time
        std::vector<int> left = LotteryCars::Candidates(dm().lotteryCarData[0]);
        EXPECT_EQ(left, std::vector<int>{4});
    }
    Draw();
    EXPECT_EQ(dm().selectedCarID, 4);
    EXPECT_FLOAT_EQ(Gold(), 900);
    // The pop-up of the first draw is closed before the button is clicked again.
    popup()->Hide();
    // Entry 1 lists only owned cars (won in races meanwhile): nothing is taken, the tip shows.
    ClearLogs();
    Draw();
    EXPECT_FLOAT_EQ(Gold(), 900);
    // The row stays at 1: a used up entry is not skipped in favour of a later one.
    EXPECT_EQ(dm().lotteryCarNumberID, 1);
    EXPECT_EQ(dm().selectedCarID, 4);
    EXPECT_TRUE(TipShown(1));
    EXPECT_TRUE(LogContains("has no car left to draw"));
    EXPECT_TRUE(errors().empty()) << "a state that play reaches is no error";
}

TEST_F(PanelLotteryTest, ShortOfGoldShowsTheTipAndChangesNothing) {
    // The shipped table is kept here; its first price is above 499.
    Open(2, 499);
    Draw();
    EXPECT_TRUE(TipShown(1));
    EXPECT_FLOAT_EQ(Gold(), 499);
    EXPECT_EQ(dm().lotteryCarNumberID, 0);
    EXPECT_FALSE(Active("Canvas/PanelLottery"));
}

TEST_F(PanelLotteryTest, TheLastEntryDisablesTheButtonForGood) {
    Open(2, 5000);
    UseTable({{100, "[3]"}, {100, "[4]"}});
    Draw();
    popup()->Hide();
    Draw();
    // 2 equals the number of rows, so there is no next price to show.
    EXPECT_EQ(dm().lotteryCarNumberID, 2);
    EXPECT_EQ(TextOf(kLottery + std::string("/PriceFace/TxtLotteryPrice")), "");
    EXPECT_FALSE(UiDriver::IsInteractable(kLottery));
    EXPECT_FALSE(Active(kLottery + std::string("/PriceFace")));
    EXPECT_TRUE(Active(kLottery + std::string("/DoneFace")));
    // A click that still arrives changes nothing.
    ClearLogs();
    // Called directly because the disabled button takes no click; the gold stays at 5000 - 2 * 100
    // = 4800.
    garage()->OnClickBtnLotteryCar();
    EXPECT_TRUE(LogContains("已经满级了"));
    EXPECT_FLOAT_EQ(Gold(), 4800);
    // Later openings with the shipped table used up keep it off.
    PlayerPrefs::SetInt(keys().lotteryCarNumber, static_cast<int>(dm().lotteryCarData.size() + 10));
    Open(2, 5000);
    ASSERT_GE(dm().lotteryCarNumberID, static_cast<int>(dm().lotteryCarData.size()));
    EXPECT_FALSE(UiDriver::IsInteractable(kLottery));
}

TEST_F(PanelLotteryTest, BadIdsAreSkippedAndASecondShowReplacesTheModel) {
    Open(2, 1000);
    // Four pieces are refused: x, -1, 99 and the 5 with a blank before it. Only 4 is left.
    UseTable({{100, "[x,-1,99,4, 5]"}});
    // Cleared after UseTable, so the error count below belongs to the one Candidates call.
    ClearLogs();
    EXPECT_EQ(LotteryCars::Candidates(dm().lotteryCarData[0]), std::vector<int>{4});
    EXPECT_EQ(errors().size(), 4u) << "one line per bad piece";
    EXPECT_TRUE(ErrorContains("\"x\" is not a car id"));

    // No Hide comes between the two calls: the second Show has to remove car 6 itself, or two
    // models would stand on the turntable.
    popup()->Show(6);
    popup()->Show(9);
    Step();
    ASSERT_EQ(holder()->childCount(), 1);
    EXPECT_EQ(holder()->GetChild(0)->gameObject()->name, "Car9");
    EXPECT_EQ(holder()->GetChild(0)->gameObject()->layer, PanelGarage::kShowroomLayer);
}

}  // namespace
