// Keeps at most one frame in flight behind the CPU. After every swap it waits until the frame
// before has been drawn, then marks the one just swapped. Without it a driver that presents
// nothing (an offscreen pbuffer) queues frames without bound: memory grows with every frame
// and single frames stall for seconds. Uses an EGL fence where the display has one, otherwise
// glFinish. Needs the GL context current at every call; owns the fence of the last frame.
#pragma once
#include <cstdint>

namespace eng::sdl {

class FrameFence {
public:
    FrameFence();
    ~FrameFence();
    FrameFence(const FrameFence&) = delete;
    FrameFence& operator=(const FrameFence&) = delete;

    // Right after the swap of a frame.
    void frameSwapped();
    // Forgets the fence (before its context goes).
    void reset();

private:
    void* _display = nullptr;
    void* _fence = nullptr;
    bool _useFences = false;
};

} // namespace eng::sdl
