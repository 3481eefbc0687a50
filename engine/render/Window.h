#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context (resizable, high-DPI aware,
// F11 toggles full screen), its event pump feeding the world's input (the mouse as pointer 0,
// each touch as a finger of its own from 1 up, several at once; keys; a gamepad's sticks and
// buttons), and each frame's drawing: the 3D world, then the widget trees over it.

#include "engine/render/GlRenderer.h"
#include "engine/render/UiPainter.h"
#include "engine/render/UiRenderer.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct ImGuiContext;
struct SDL_Window;
typedef void* SDL_GLContext;
typedef struct _SDL_GameController SDL_GameController;

namespace engine {

class World;
class Input;
enum class PointerPhase;

struct WindowOptions {
    std::string title = "Tanker Haul";
    int width = 1280;
    int height = 720;
    // Multisampling of the window itself (the nearest the driver offers). The renderer draws the
    // world with the quality level's own, so the game leaves this at 0.
    int antiAliasingSamples = 0;
    bool vsync = true;
    UiPainter::PictureResolver pictures;
    // For tests of the frame watchdog: the present() of this frame (counted from 1) never returns,
    // as a buffer swap stuck in a driver would not. 0: never.
    long stallAtFrame = 0;
    // Called once SDL's video system has started, before the display is reached. Starting video
    // may fork a helper (the desktop bus's autolaunch, where no session bus runs), and a fork
    // while other threads hold locks can leave that child hung: work meant to run beside the
    // window opening starts on its own threads only from here.
    std::function<void()> videoStarted;
};

class Window {
public:
    // Opens the window, or logs why not and returns nullptr (no display, no GL 3.3).
    static std::unique_ptr<Window> open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Reads the window's events into the world's input; closing the window asks the world to quit.
    void pumpEvents(World& world);
    // Draws the world and its widgets and shows the frame.
    void present(World& world);
    // Starts SDL's game-controller support and takes the first pad plugged in. Finding pads reads
    // the device folders, which the first frame does not need: the game calls this once that
    // frame is on screen (pads plugged in later arrive as events). Once is enough.
    void openGamepads();
    // The next present() also writes what it drew to a PNG file.
    void requestScreenshot(std::filesystem::path file) { screenshot_ = std::move(file); }

    SDL_Window* handle() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }  // multisampling the window got
    // Made on first use: the first frame may not need it (see present()).
    const GlRenderer& renderer() const;

    // Whether present() draws the widget trees and overlays over the world (the level benchmark
    // leaves them out in turns, to weigh what they cost).
    bool drawsWidgets = true;
    // Drawn after the widgets (the ad sandboxes' test adverts sit on top of everything).
    std::function<void(World&)> overlay;
    // Sees each pointer press first; returning true keeps it from the game (a full-screen
    // advert covering the game takes every tap).
    std::function<bool(glm::vec2 position)> pointerFilter;
    // The window was minimised (true) or came back (false).
    std::function<void(bool paused)> onApplicationPause;
    bool inBackground() const { return background_; }

private:
    Window() = default;
    bool saveScreenshot(const std::filesystem::path& file);
    void drawWidgets(World& world);
    std::filesystem::path screenshot_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_GameController* pad_ = nullptr;
    bool padsStarted_ = false;
    mutable std::unique_ptr<GlRenderer> renderer_;
    GlRenderer& madeRenderer() const;
    std::unique_ptr<UiPainter> painter_;
    std::unique_ptr<UiRenderer> uiRenderer_;
    int width_ = 0, height_ = 0, samples_ = 0;
    ImGuiContext* imgui_ = nullptr;  // the widgets' context, once made
    static constexpr int kMousePointer = 0;
    // Pointers whose press an overlay took, until they lift.
    std::vector<int> filtered_;
    // SDL's finger ids and the pointer ids (1, 2, ...) the game sees for them.
    std::vector<std::pair<long long, int>> fingers_;
    void feedPointer(Input& in, int id, PointerPhase phase, glm::vec2 at);
    int fingerId(long long finger, bool down);
    void releaseFinger(int id);
    void toggleFullScreen();
    bool shownFirstFrame_ = false;
    bool worldDrawn_ = false;
    bool shadersPrepared_ = false;
    long presented_ = 0;
    long stallAtFrame_ = 0;
    bool background_ = false;  // the press a filter took; its drag and release stay with it
};

}  // namespace engine
