#pragma once
#include <vector>

class Canvas;
class GlyphAtlas;
class Scene;
struct OverlayQuad;

// The once-per-frame work of every canvas of a scene: screen scale, layout controllers,
// rectangles, selectable states, and the list of graphics in drawing order (which the
// event system raycasts against). Emit turns that list into screen quads.
class CanvasPass {
public:
    static void Update(Scene& scene, int screenWidth, int screenHeight);
    // Where no frame is ever seen only hit tests read the pass: the end of a frame marks
    // it owed and the next raycast runs it (Settle), for the screen as it is then.
    static void Owe(Scene& scene);
    static void Settle(Scene& scene);
    // Quads of every root canvas in drawing order, in screen pixels. Without a glyph
    // atlas (headless) texts are laid out but not drawn.
    static void Emit(Scene& scene, GlyphAtlas* glyphs, std::vector<OverlayQuad>& out);
    // Root canvases in drawing order.
    static std::vector<Canvas*> SortedRoots(Scene& scene);

private:
    static void RunLayout(Scene& scene);
    static void Collect(Canvas& canvas);
};
