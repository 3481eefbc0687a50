#pragma once
// The one HTTP operation the remote configuration needs, behind an interface so that tests can
// swap the network for a script. The real one is CurlTransport.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace engine {

struct HttpRequest {
    std::string url;
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{10000};
    std::size_t maxBodyBytes = 64 * 1024;
    std::string userAgent;  // empty: the transport's own
};

enum class HttpOutcome {
    Completed,     // an answer arrived; see status
    NetworkError,  // no answer: refused, unreachable, name not found, TLS failure, ...
    TimedOut,
    TooLarge,  // the body passed maxBodyBytes
    Cancelled,
    Refused,  // the transport would not try this address (scheme not allowed)
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::NetworkError;
    long status = 0;      // HTTP status when Completed
    std::string body;     // when Completed
    std::string message;  // what went wrong, for the log; never holds secrets
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Blocks until the transfer ends. Runs on a worker thread, possibly on several at once, so an
    // implementation must be safe to call concurrently. Returns soon (well under a second) after
    // `cancelled` becomes true, with outcome Cancelled.
    virtual HttpResponse get(const HttpRequest& request, const std::atomic<bool>& cancelled) = 0;
};

}  // namespace engine
