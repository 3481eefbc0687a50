#pragma once
// Which addresses the game may fetch its settings from. Settings travel over HTTPS; plain HTTP is
// only for a server on this machine, which is what the tests and local tools run.

#include <string>
#include <string_view>

namespace engine {

struct AddressCheck {
    bool allowed = false;
    bool secure = false;  // https
    std::string display;  // scheme, host, port and path only: safe to write to the log
    std::string reason;   // why it is not allowed
};

AddressCheck checkServiceAddress(std::string_view url);

}  // namespace engine
