/*
 * Plays the game into the rating dialog and checks where its answers lead, then covers the store
 * address that high grades open and the underline of the decline link. The dialog tests share one
 * way in: own the trial cars, win race 1, wait for the delayed button and press it. The stored
 * appraise key then keeps the dialog from opening a second time. The address checks call StorePage
 * directly and once more through a settings file read at an engine restart, while the underline
 * check runs on one link object before and after a language switch.
 */
#include <filesystem>
#include <fstream>

#include <cmath>

#include "core/StaticConfig.h"
#include "localization/I18N.h"
#include "platform/core/Application.h"
#include "platform/sdk/Settings.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "tests/game/ui/results/ResultsTest.h"
#include "ui/menu/LinkButton.h"
#include "ui/menu/StorePage.h"

namespace {

class PanelAppraiseTest : public ResultsTest {
protected:
    // Wins the first final; the next-level button opens the dialog.
    void OpenDialog() {
        // With no trial car left to lend, the trial scene has nothing to offer and cannot come
        // between the win and the dialog.
        OwnTrialCars();
        Play(1, true);
        StepSeconds(3.2);
        Tap("PanelSucceed/BtnNextLevel");
        ASSERT_TRUE(Shown("PanelAppraise"));
    }
    void OwnTrialCars() {
        for (int id : dm().shiYongID) PlayerPrefs::SetInt(StaticConfig::Key(StaticConfig::Instance().unlockCar, id), 1);
    }
    Color StarColor(int i) {
        return FindComponent<Graphic>("Canvas/PanelAppraise/Card/StarParent/Star" + std::to_string(i))->color;
    }
};

TEST_F(PanelAppraiseTest, GradesDeclineAndTheStorePage) {
    const Color yellow = Color::FromBytes(0xFF, 0xDE, 0x00), grey = Color::FromBytes(0xE5, 0xE5, 0xE5);
    struct Case {
        int star;  // -1 declines
        bool home;
    };
    // Stars count from 0. Star 3 is the fourth one: it opens the store page and goes home, while
    // star 2 or declining goes on to the next race with no page opened.
    for (const Case c : {Case{2, false}, Case{3, true}, Case{4, true}, Case{0, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.star);
        // The case before has left the appraise key stored, so the dialog can open again only in a
        // newly launched game.
        Launch(kFastAds);
        OpenDialog();
        EXPECT_TRUE(PlayerPrefs::HasKey(StaticConfig::Instance().appraise));
        EXPECT_FALSE(UiDriver::IsInteractable("Canvas/PanelAppraise/Card/BtnSubmit")) << "until a star is chosen";
        if (c.star < 0) {
            Tap("PanelAppraise/Card/BtnNo");
        } else {
            Tap("PanelAppraise/Card/StarParent/Star" + std::to_string(c.star));
            // A choice fills the row up to itself: for star 2, indexes 0 to 2 turn yellow and 3
            // and 4 stay grey.
            for (int i = 0; i < 5; ++i) EXPECT_EQ(StarColor(i), i <= c.star ? yellow : grey) << i;
            Tap("PanelAppraise/Card/BtnSubmit");
        }
        EXPECT_EQ(RequestedScene(), 0);
        EXPECT_EQ(dm().panelState, c.home ? 0 : 1);
        ASSERT_EQ(Application::OpenedUrls().size(), c.home ? 1u : 0u);
        if (c.home) {
            EXPECT_EQ(Application::OpenedUrls()[0], *StorePage::Address(StorePage::kDefaultId));
        }
        // Never offered again: the next first-final situation goes straight on.
        FollowScene();
        // Winning race 1 again brings leve back to 2, the same situation that opened the dialog,
        // so only the stored key can make the difference.
        dm().leve = 1;
        Play(1, true);
        StepSeconds(3.2);
        Tap("PanelSucceed/BtnNextLevel");
        EXPECT_FALSE(Shown("PanelAppraise"));
        EXPECT_EQ(RequestedScene(), 0);
    }
}

TEST_F(PanelAppraiseTest, TheStoreAddressIsMadeOnlyFromAPlainApplicationId) {
    EXPECT_EQ(StorePage::Address("com.lineracer.game").value_or(""),
              "https://play.google.com/store/apps/details?id=com.lineracer.game");
    EXPECT_TRUE(StorePage::Address("Game_2").has_value());
    // These ids hold an empty part between dots, a part that begins with a digit, or a character
    // such as a space, slash, semicolon or accented letter.
    for (const char* bad : {"", "com..game", ".com", "com.", "1com.game", "com.1game", "com.game&x=1", "com game",
                            "com.game;rm -rf ~", "com/game", "https://evil.example", "com.gamé"})
        EXPECT_FALSE(StorePage::Address(bad).has_value()) << bad;

    // A bad setting is named once and the built-in id used; a good one is used.
    ClearLogs();
    EXPECT_EQ(StorePage::ApplicationId(Settings::Parse(R"({"storePageId": "x\" --and-more"})")), StorePage::kDefaultId);
    EXPECT_EQ(StorePage::ApplicationId(Settings::Parse(R"({"storePageId": 7})")), StorePage::kDefaultId);
    EXPECT_EQ(errors().size(), 2u);
    EXPECT_EQ(StorePage::ApplicationId(Settings::Parse("{}")), StorePage::kDefaultId);
    EXPECT_EQ(errors().size(), 2u) << "no setting is the normal case";

    // From the settings file of a launch.
    std::filesystem::create_directories(engine().config().configDir);
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the engine restarts and reads it.
    std::ofstream(engine().config().configDir + "/settings.json", std::ios::trunc) << R"({"storePageId": "org.example.racer"})";
    StopEngine();
    RestartEngine();
    EXPECT_TRUE(StorePage::Open());
    ASSERT_EQ(Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(Application::OpenedUrls()[0], "https://play.google.com/store/apps/details?id=org.example.racer");
}

TEST_F(PanelAppraiseTest, TheUnderlineIsAsWideAsItsTextInBothLanguages) {
    OpenDialog();
    StepSeconds(0.1);
    auto* link = FindComponent<LinkButton>("Canvas/PanelAppraise/Card/BtnNo/Label");
    ASSERT_TRUE(link && link->text && link->linkText);
    auto check = [&] {
        // The width of one underscore is measured on the link's own text object, so font and size
        // match. The real text is put back before the checks below read it.
        const float unit = [&] {
            const std::string keep = link->linkText->text;
            link->linkText->text = "_";
            const float w = link->linkText->preferredWidth();
            link->linkText->text = keep;
            return w;
        }();
        ASSERT_GT(unit, 0);
        const float ratio = link->text->preferredWidth() / unit;
        // A text 100 wide over an underscore 12 wide gives 8.33, so 8 underscores; a very short
        // text still gets one.
        const int expected = std::max(1, static_cast<int>(std::nearbyint(ratio)));
        EXPECT_EQ(static_cast<int>(link->linkText->text.size()), expected) << link->text->text;
        EXPECT_EQ(link->linkText->text.find_first_not_of('_'), std::string::npos);
    };
    check();
    const std::string english = link->text->text;
    // The order matters: the stored language is what the update reads, and the broadcast then
    // makes the visible texts fetch their new words.
    PlayerPrefs::SetInt(StaticConfig::Instance().language, 1);
    Script::Localization::I18N::I18NUpdate();
    EventCenter::Broadcast(EventTypeGame::UpdateText);
    EXPECT_NE(link->text->text, english);
    check();
}

}  // namespace
