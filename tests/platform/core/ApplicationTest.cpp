/*
 * Covers opening web addresses in the headless engine, where a call adds to a per-engine record
 * instead of starting a browser. The tests call it from outside and from within a running frame,
 * compare the record, and check that a refused address logs an error and leaves no entry.
 */
#include "platform/core/Application.h"

#include "platform/core/EngineModule.h"
#include "tests/support/EngineTest.h"

namespace {

class ApplicationTest : public EngineTest {};

// Opens an address from the frame loop's own module hooks, where the screen bots tap.
class OpenFromFrame final : public EngineModule {
public:
    int frames = 0;
    void OnFrameBegin(Engine&) override {
        // The test sees the count before the increment and the address sees it after, so frames 0,
        // 1 and 2 open /1, /2 and /3. Later frames open nothing, which is why five steps leave
        // three entries.
        if (frames++ < 3) Application::OpenURL("https://example.org/" + std::to_string(frames));
    }
};

TEST_F(ApplicationTest, AnAddressOpenedInsideAFrameIsRecorded) {
    engine().AddModule(std::make_unique<OpenFromFrame>());
    Step(5);
    ASSERT_EQ(Application::OpenedUrls().size(), 3u);
    EXPECT_EQ(Application::OpenedUrls()[2], "https://example.org/3");
}

TEST_F(ApplicationTest, HeadlessRecordsAndLogsAddressesAndNeverOpensThem) {
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_TRUE(Application::OpenURL("https://play.google.com/store/apps/details?id=com.example.game"));
    ASSERT_EQ(Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(Application::OpenedUrls()[0], "https://play.google.com/store/apps/details?id=com.example.game");
    EXPECT_TRUE(LogContains("not opened"));
    RestartEngine();
    EXPECT_TRUE(Application::OpenedUrls().empty()) << "a new engine starts a new record";
}

TEST_F(ApplicationTest, OnlyPlainWebAddressesArePassedOn) {
    const char* refused[] = {"", "play.google.com", "file:///etc/passwd", "javascript:alert(1)", "https://",
                             "https:///path", "https://a b", "https://x\n--option", "https://ex\x7f.com", "ftp://x.org"};
    for (const char* url : refused) {
        // Without this the errors of earlier addresses would add up and the count of one would
        // hold for the first address alone.
        ClearLogs();
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        EXPECT_EQ(errors().size(), 1u) << url;
    }
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_TRUE(Application::IsWebAddress("http://localhost:8080/a?b=c"));
}

}  // namespace
