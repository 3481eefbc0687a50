#pragma once
// A system library opened when first needed instead of named by the binary (so a start that never
// uses it does not pay for loading it), and its functions looked up by name. It is opened by the
// soname its package installs, never one found through a search path a user may have set, and
// stays loaded for the life of the process.

#include <string>

namespace engine {

class SharedLibrary {
public:
    // `what` names the library in the problem text ("libcurl", "the model library").
    SharedLibrary(const char* soname, std::string what);

    // Sets `out` to the function `name`, or to null; the first one missing becomes the problem.
    template <class Fn>
    void find(const char* name, Fn& out) {
        out = reinterpret_cast<Fn>(symbol(name));
        if (!out && problem_.empty()) problem_ = what_ + " lacks " + name;
    }
    // Why the library or one of its functions is not there; empty when all is well.
    const std::string& problem() const { return problem_; }

private:
    void* symbol(const char* name) const;

    std::string what_;
    void* handle_ = nullptr;
    std::string problem_;
};

}  // namespace engine
