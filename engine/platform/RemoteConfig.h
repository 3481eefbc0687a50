#pragma once
// The remote configuration client: fetches the game's published settings (a JSON object) from
// the service address, off the main thread, and hands the answer back on the main thread.
//
//     RemoteConfigClient client(settings);          // usually owned by one component
//     client.fetch([](const RemoteConfigAnswer& a) {
//         if (a.origin == ConfigOrigin::Remote) use(a.values.getDecimal("UpdatedVersion"));
//     });
//     ...each frame: client.poll();                 // the callback runs in here, never in fetch()
//
// Every fetch ends with exactly one answer unless it is cancelled: a fresh remote answer, or on
// any failure the last cached answer, or else the in-app defaults. Each failure is logged once
// under the area "RemoteConfig".

#include "engine/platform/ConfigValues.h"
#include "engine/platform/HttpTransport.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

enum class ConfigOrigin { Defaults, Cache, Remote };

enum class FetchStatus {
    Ok,              // a remote answer arrived (origin Remote)
    NoAddress,       // no service is set up; nothing was fetched
    RefusedAddress,  // the address is not one we fetch from (see ServiceAddress.h)
    NetworkError,
    TimedOut,
    HttpError,  // the server answered with a status other than 2xx
    TooLarge,
    Malformed,    // not JSON
    NotAnObject,  // JSON, but not an object of named settings
};

std::string_view toString(ConfigOrigin origin);
std::string_view toString(FetchStatus status);

struct RemoteConfigSettings {
    std::string address;  // empty: no service, every fetch answers with the defaults
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{10000};
    std::size_t maxAnswerBytes = 64 * 1024;
    std::string cachePath;  // empty: no cache
    ConfigValues defaults;  // what the game uses when nothing better is known
    std::string userAgent;
};

struct RemoteConfigAnswer {
    ConfigOrigin origin = ConfigOrigin::Defaults;
    FetchStatus status = FetchStatus::NoAddress;
    std::string failure;  // what went wrong, empty when status is Ok
    ConfigValues values;  // the answer (remote or cached) over the defaults
};

class RemoteConfigClient {
public:
    using Callback = std::function<void(const RemoteConfigAnswer&)>;

    // Without a transport, the fetch goes over the network through libcurl.
    explicit RemoteConfigClient(RemoteConfigSettings settings, std::unique_ptr<HttpTransport> transport = nullptr);
    // Cancels a running fetch without calling back, and waits only for the worker to notice
    // (a few tens of milliseconds), never for the network.
    ~RemoteConfigClient();
    RemoteConfigClient(const RemoteConfigClient&) = delete;
    RemoteConfigClient& operator=(const RemoteConfigClient&) = delete;

    // Starts a fetch; `onComplete` later runs inside poll(). A fetch started while another is
    // running replaces it: the earlier one's callback is never called.
    void fetch(Callback onComplete);
    // Call once per frame on the main thread. Delivers a finished fetch, but never in the poll of
    // the frame that started it: the earliest is the second poll() after fetch().
    void poll();
    // Drops the running fetch: its callback is never called. Does not block.
    void cancel();

    bool busy() const { return current_.has_value(); }
    // The most recently delivered answer.
    const std::optional<RemoteConfigAnswer>& lastAnswer() const { return lastAnswer_; }
    const RemoteConfigSettings& settings() const { return settings_; }

private:
    struct Job;
    struct Running {
        std::shared_ptr<Job> job;
        std::thread thread;
        Callback callback;
        unsigned long long deliverAtPoll = 0;
    };

    void retireCurrent();
    void reapRetired(bool wait);

    RemoteConfigSettings settings_;
    std::unique_ptr<HttpTransport> transport_;
    std::optional<Running> current_;
    std::vector<Running> retired_;  // cancelled fetches whose workers have not ended yet
    std::optional<RemoteConfigAnswer> lastAnswer_;
    unsigned long long polls_ = 0;
};

}  // namespace engine
