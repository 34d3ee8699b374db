#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace grelo {

/// A second OpenGL context that shares the textures of the one current where it was made, on a thread of its own:
/// there it sets aside a new texture's room, which the driver clears, some milliseconds for a full-screen picture.
class SideContext {
public:
    /// Beside the current context, which must be an EGL one; empty where there is none. The driver's making of the
    /// context itself, some ten milliseconds, is done on the new thread.
    static std::shared_ptr<SideContext> besideCurrent();
    SideContext(void* display, void* config, void* shared);
    ~SideContext();
    SideContext(const SideContext&) = delete;
    SideContext& operator=(const SideContext&) = delete;

    /// On any thread, waiting for it: the name of a texture with room for that many levels of that size, its own and
    /// its smaller ones, to be filled by `glTexSubImage2D` alone; 0 once closed or where the driver refuses.
    unsigned setAside(int width, int height, int levels);
    /// Before the context it shares with goes: lets what is under way finish, and sets nothing aside after.
    void close();

private:
    struct Request {
        int width, height, levels;
        std::promise<unsigned> made;
    };

    void run(const std::stop_token& stop);
    /// Makes its context current on this thread; whether it could.
    bool open();
    static unsigned make(const Request& request);

    void* display_;
    void* config_;
    void* shared_;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    std::mutex lock_;
    std::condition_variable_any wake_;
    std::deque<Request> queue_;
    bool closed_ = false;
    // The driver keeps state for each thread that used a context, and frees it as the thread ends: this one ends
    // before the driver can be unloaded.
    std::jthread thread_;
};

} // namespace grelo
