#pragma once
// The application's wish to end. Anything may ask (the back button on the first screen, the
// window's close button); the main loop reads it after each frame and ends the run. Main thread only.

#include <string>
#include <string_view>

namespace engine {

class QuitRequest {
public:
    void request(std::string_view reason = {});
    bool requested() const { return requested_; }
    const std::string& reason() const { return reason_; }  // from the first request
    void clear();

private:
    bool requested_ = false;
    std::string reason_;
};

}  // namespace engine
