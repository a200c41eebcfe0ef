// The log file cannot grow without bound: it rotates at its cap, and a line repeated every
// frame or a flood of lines is summed up instead of written out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Debug.h"
#include "tests/support/TempDir.h"

namespace {

// Counts lines that contain the text, not the number of times it occurs. A file that cannot be
// opened gives 0.
size_t CountLines(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    std::string line;
    size_t n = 0;
    while (std::getline(in, line))
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

class LogLimitsTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetQuiet(true); }
    // Debug's settings are static, so they must be put back for later tests. The file is closed
    // here, while dir_ still exists, since members are destroyed after TearDown.
    void TearDown() override {
        Debug::CloseLogFile();
        Debug::SetLogFileLimit(4 * 1024 * 1024);
        Debug::SetQuiet(false);
    }
    TempDir dir_;
    // Built from dir_, so it must stay declared after it.
    std::string file_ = dir_.path() + "/lineracer.log";
};

TEST_F(LogLimitsTest, TheFileRotatesAtItsCapKeepingOnePreviousFile) {
    {
        std::ofstream old(file_);
        old << std::string(5000, 'o') << '\n';  // a big file from an earlier run
    }
    // Set before opening, so that the 5001-byte file is already over the cap when it is opened and
    // moves to .1 at once.
    Debug::SetLogFileLimit(2000);
    Debug::OpenLogFile(file_);
    EXPECT_TRUE(std::filesystem::exists(file_ + ".1")) << "rotated at open";
    // Each line has at least 34 characters, so 150 of them make over 5000 bytes. That fills the
    // 2000-byte file more than twice and pushes the old run's file out of .1.
    for (int i = 0; i < 150; ++i) Debug::Log("line number " + std::to_string(i) + " of the rotation test");
    Debug::CloseLogFile();
    EXPECT_LE(std::filesystem::file_size(file_), 2100u);
    EXPECT_LE(std::filesystem::file_size(file_ + ".1"), 2100u);
    EXPECT_EQ(CountLines(file_, "line number 149 "), 1u);
    EXPECT_EQ(CountLines(file_ + ".1", std::string(100, 'o')), 0u) << "only one previous file is kept";
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir_.path())) (void)e, ++files;
    EXPECT_EQ(files, 2);
}

TEST_F(LogLimitsTest, RepeatsAndFloodsAreSummedUpWhileTheCaptureSeesEveryLine) {
    int captured = 0;
    // The sink refers to a local counter, so the previous sink has to be back in place before the
    // test returns.
    Debug::Sink previous = Debug::SetCapture([&](LogLevel, const std::string&) { ++captured; });
    Debug::OpenLogFile(file_);
    for (int frame = 0; frame < 1000; ++frame) Debug::LogError("Preference store cannot save");
    // A different line ends the run of repeats, so the sum of the run can be written before it.
    Debug::Log("something else");
    for (int i = 0; i < 1000; ++i) Debug::Log("flood line " + std::to_string(i));
    Debug::CloseLogFile();
    Debug::SetCapture(std::move(previous));
    // 1000 repeats, one other line and 1000 flood lines: the capture is called for each, including
    // those the file leaves out.
    EXPECT_EQ(captured, 2001);
    // The first three copies are written and the other 997 are summed up in a single line, which
    // accounts for all 1000.
    EXPECT_EQ(CountLines(file_, "Preference store cannot save"), 3u);
    EXPECT_EQ(CountLines(file_, "(the line above came 997 more times)"), 1u);
    EXPECT_EQ(CountLines(file_, "something else"), 1u);
    EXPECT_LE(CountLines(file_, "flood line"), 200u);
    EXPECT_EQ(CountLines(file_, "log lines left out in a flood"), 1u);
}

}  // namespace
