#pragma once
// A small disk of the test's own: a memory file system mounted on a fresh folder in a mount
// namespace private to the test process, so a test can fill it up or make it read-only. Unlike
// file modes, both stop the administrator too, which is who tests run as in CI. Where the
// system allows no mounts, ok() is false and why() says so (the test skips). Programs the test
// starts see the same disk.

#include "tests/support/TestSupport.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <system_error>

namespace testsupport {

class ScratchDisk {
public:
    explicit ScratchDisk(std::size_t bytes) {
        static int unshared =
            ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ? 0 : errno;
        if (unshared != 0) {
            why_ = std::string("no private mounts here: ") + std::strerror(unshared);
            return;
        }
        options_ = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tanker-test", dir_.path().c_str(), "tmpfs", 0, options_.c_str()) != 0) {
            why_ = std::string("cannot mount a memory disk: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~ScratchDisk() {
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    ScratchDisk(const ScratchDisk&) = delete;
    ScratchDisk& operator=(const ScratchDisk&) = delete;

    bool ok() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return dir_.path(); }

    bool setReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tanker-test", dir_.path().c_str(), "tmpfs", flags, options_.c_str()) == 0;
    }

    // Writes a filler file until the disk is full; free() gives the space back.
    void fill() {
        std::ofstream out(filler(), std::ios::binary | std::ios::app);
        const std::string block(4096, '\0');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
        }
    }
    void free() {
        std::error_code ec;
        std::filesystem::remove(filler(), ec);
    }

private:
    std::filesystem::path filler() const { return dir_.path() / "filler"; }

    TempDir dir_;
    std::string options_;
    std::string why_;
    bool mounted_ = false;
};

}  // namespace testsupport
