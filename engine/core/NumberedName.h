#pragma once
// "name" followed by a number, for objects made in a loop ("Prop12"). Built by appending: GCC 12
// at -O3 reports a false overlap (-Wrestrict) in the concatenation of a literal and a temporary
// string, which breaks release builds that take warnings as errors.

#include <string>
#include <string_view>

namespace engine {

inline std::string numberedName(std::string_view name, long long n) {
    std::string s(name);
    s.append(std::to_string(n));
    return s;
}

}  // namespace engine
