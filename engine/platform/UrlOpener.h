#pragma once
// Opening an address in the platform's browser or store app. Only web addresses, and the extra
// schemes the game names (a store's own scheme, say), are let through; anything else is refused
// with a log line, so a bad settings file cannot make us launch arbitrary handlers.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
public:
    // `extraSchemes` such as "market"; case does not matter.
    explicit UrlOpener(std::vector<std::string> extraSchemes = {});
    virtual ~UrlOpener() = default;

    // False when the address is refused or the platform could not open it.
    bool open(std::string_view url);
    // Empty when the address may be opened, otherwise why not.
    std::string whyRefused(std::string_view url) const;

protected:
    virtual bool launch(const std::string& url) = 0;

private:
    std::vector<std::string> extraSchemes_;
};

class SdlUrlOpener final : public UrlOpener {
public:
    using UrlOpener::UrlOpener;

protected:
    bool launch(const std::string& url) override;
};

// For tests and headless runs: remembers the addresses instead of opening them.
class RecordingUrlOpener final : public UrlOpener {
public:
    using UrlOpener::UrlOpener;
    const std::vector<std::string>& opened() const { return opened_; }

protected:
    bool launch(const std::string& url) override;

private:
    std::vector<std::string> opened_;
};

}  // namespace engine
