/*
 * Checks how screens look, by pixels and by text layout. Attach has to succeed before Capture can
 * copy a frame into the buffer, and Near then counts colours in that copy, so it shows the screen
 * as of the last Capture. The two text checks are static and need no picture: they compare each
 * text's layout with its rectangle and report through gtest expectations.
 */
#include "tests/support/WindowShots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/backends/render/GlRenderBackend.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/backends/render/SdlBackends.h"

bool WindowShots::Attach(Engine& engine, int width, int height, std::string& error) {
    gl_ = AttachHiddenWindow(engine, width, height, error);
    return gl_ != nullptr;
}

bool WindowShots::Capture(Engine& engine, const std::string& name, const std::string& tag) {
    if (!gl_ || !gl_->Capture(w_, h_, rgba_)) return false;
    // A variable that is unset or empty keeps no pictures; the pixels have been read into the
    // buffer either way.
    if (const char* dir = std::getenv("LINERACER_SCREENSHOTS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        engine.renderer().Screenshot(std::string(dir) + "/" + name + "_" + tag + ".png");
    }
    return true;
}

// Before the first Capture the frame size is 0 by 0, so the loops do not run and the count is 0.
// The object must have a RectTransform.
int WindowShots::Near(const GameObject* go, int r, int g, int b) const {
    if (!go) return -1;
    const Rect rect = go->GetComponent<RectTransform>()->worldRect();
    int n = 0;
    // The rectangle is cut to the frame, since an object may reach past the screen and the index
    // would then leave the buffer.
    for (int y = std::max(0, static_cast<int>(rect.y)); y < std::min(h_, static_cast<int>(rect.yMax())); ++y)
        for (int x = std::max(0, static_cast<int>(rect.x)); x < std::min(w_, static_cast<int>(rect.xMax())); ++x) {
            // Screen y counts from the bottom while the rows are stored from the top: in a frame
            // 640 high, y = 0 reads row 639. Each pixel takes four bytes.
            const uint8_t* p = &rgba_[(static_cast<size_t>(h_ - 1 - y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4];
            // The distance is the sum of the three channel differences. Against white, (250, 250,
            // 250) gives 15 and counts, while (230, 230, 230) gives 75 and does not.
            n += std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) < 60;
        }
    return n;
}

void WindowShots::ExpectTextsFit(const GameObject* root, const std::string& tag, int atLeast) {
    ASSERT_NE(root, nullptr);
    int checked = 0;
    for (Text* t : root->GetComponentsInChildren<Text>()) {
        if (!t->isActiveAndEnabled() || t->text.empty()) continue;
        const Rect rect = t->rectTransform()->worldRect();
        const TextLayout& layout = t->Layout();
        EXPECT_LE(layout.width, rect.width + 2) << t->transform()->HierarchyPath() << " \"" << t->text << "\" " << tag;
        // Height has more slack than width: a box 40 high accepts a layout of up to 48.
        EXPECT_LE(layout.height, rect.height * 1.15f + 2) << t->transform()->HierarchyPath() << " \"" << t->text << "\" " << tag;
        ++checked;
    }
    // Without a least number, a screen that shows no text would pass with nothing checked.
    EXPECT_GE(checked, atLeast) << root->name;
}

size_t WindowShots::ExpectTextsReadable(const GameObject* root, float scale, const std::string& where) {
    std::vector<std::pair<Text*, Rect>> shown;
    if (!root) {
        ADD_FAILURE() << where << ": no root to check";
        return 0;
    }
    for (Text* t : root->GetComponentsInChildren<Text>()) {
        if (t->text.empty() || !t->isActiveAndEnabled()) continue;
        const std::string path = t->transform()->HierarchyPath();
        const Rect box = t->rectTransform()->worldRect();
        const TextLayout& layout = t->Layout();
        EXPECT_LE(layout.width, box.width + 1) << where << ": " << path << " \"" << t->text << "\" is cut on the side";
        EXPECT_LE(layout.height, box.height + 1) << where << ": " << path << " \"" << t->text << "\" is cut below";
        // Font size times canvas scale gives the size on screen: at a scale of 0.6, size 20 shows
        // at 12 and fails, while 22 shows at 13.2 and passes.
        EXPECT_GE(static_cast<float>(t->shownFontSize()) * scale, 13.0f) << where << ": " << path << " is too small to read";
        // Comparing only with the texts already listed checks each pair once.
        for (const auto& [other, otherBox] : shown) {
            // The comparisons are strict, so boxes that merely share an edge do not overlap.
            const bool overlap = box.x < otherBox.xMax() && otherBox.x < box.xMax() && box.y < otherBox.yMax() && otherBox.y < box.yMax();
            const bool nested = t->transform()->IsChildOf(other->transform()) || other->transform()->IsChildOf(t->transform());
            EXPECT_FALSE(overlap && !nested) << where << ": " << path << " overlaps " << other->transform()->HierarchyPath();
        }
        shown.emplace_back(t, box);
    }
    return shown.size();
}
