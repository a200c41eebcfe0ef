#pragma once
#include <memory>
#include <string>

class Scene;
struct InputState;

// The window and its events. The null window never closes and has a fixed size.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    // Reads pending events into the input state; returns false when the player closes
    // the window. Sets `focusChanged`/`focused` when focus or minimisation changed.
    virtual bool PollEvents(InputState& input, bool& focusChanged, bool& focused) = 0;
    virtual void Present() {}
    virtual int width() const = 0;   // drawable pixels
    virtual int height() const = 0;
    virtual bool isHeadless() const { return true; }
    // Hands a web address to the system's browser; false when there is none to take it.
    virtual bool OpenURL(const std::string& /*url*/) { return false; }
    // A line the player must see outside the game's own panels ("" clears it).
    virtual void ShowNotice(const std::string& /*text*/) {}
};

// Draws a scene. The null renderer draws nothing (render state stays on the components,
// so tests read it without GL).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Render(Scene& scene, int width, int height) = 0;
    // Writes the last frame as PNG; false (and one log line) when it cannot.
    virtual bool Screenshot(const std::string& /*path*/) { return false; }
    // The next frame drawn keeps a copy of its pixels, so a screenshot right after it
    // need not draw it again.
    virtual void KeepNextFrame() {}
    // Whether the last frame drew the 3D view (false when a screen over the whole window
    // hid it), so frame times of the game itself can be told from those of loading screens.
    virtual bool LastFrameShowedScene() const { return true; }
};

// The sound device. The null device plays nothing; sources keep their state.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Update() {}
    virtual void SetPaused(bool) {}
};

class NullWindow final : public WindowBackend {
public:
    NullWindow(int w = 540, int h = 960) : w_(w), h_(h) {}
    bool PollEvents(InputState&, bool&, bool&) override { return true; }
    int width() const override { return w_; }
    int height() const override { return h_; }

private:
    int w_, h_;
};

class NullRenderer final : public RenderBackend {
public:
    void Render(Scene&, int, int) override {}
};

class NullAudio final : public AudioBackend {};
