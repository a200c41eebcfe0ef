#pragma once
#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiDriver.h"

// A headless engine (540 x 960 window) with one canvas "Canvas" scaled from the game's
// 720 x 1280 reference (0.75 pixels per unit), holding the given children.
class UiTest : public EngineTest {
protected:
    void LoadUi(const std::string& childrenJson, const std::string& moreRoots = "") {
        LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
            {"type": "CanvasScaler"}], "children": [)" + childrenJson + "]}" + (moreRoots.empty() ? "" : ", " + moreRoots) + "]}");
        Canvas::ForceUpdateCanvases();
    }
    RectTransform* Rt(const std::string& path) { return FindComponent<RectTransform>(path); }
    Rect WorldRect(const std::string& path) {
        Canvas::ForceUpdateCanvases();
        return Rt(path)->worldRect();
    }
};
