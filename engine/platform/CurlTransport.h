#pragma once
// HttpTransport over libcurl. Certificates and host names are always checked; only http and
// https are spoken (plain http only to this machine, see ServiceAddress.h), and redirects are
// followed only from https to https.

#include "engine/platform/HttpTransport.h"

#include <string>

namespace engine {

// The libcurl options that a request is sent with, gathered in one plain value so that tests
// can see that the safety checks are on without a TLS server.
struct CurlOptions {
    std::string url;
    std::string protocols;          // CURLOPT_PROTOCOLS_STR
    std::string redirectProtocols;  // CURLOPT_REDIR_PROTOCOLS_STR
    bool followRedirects = false;
    long maxRedirects = 0;
    bool verifyPeer = true;  // CURLOPT_SSL_VERIFYPEER
    long verifyHost = 2;     // CURLOPT_SSL_VERIFYHOST
    bool noSignal = true;    // CURLOPT_NOSIGNAL: we run on worker threads
    bool quickExit = true;   // CURLOPT_QUICK_EXIT: a cancel never waits for a name lookup
    bool progressMeter = false;
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;
    long long maxFileSize = 0;  // CURLOPT_MAXFILESIZE_LARGE, when the server announces a length
    std::string noProxy;        // loopback never goes through a proxy
    std::string userAgent;
};

// False (with the reason in `why`) when the address is not one the game may fetch from.
bool curlOptionsFor(const HttpRequest& request, CurlOptions& options, std::string* why = nullptr);

class CurlTransport final : public HttpTransport {
public:
    CurlTransport();
    HttpResponse get(const HttpRequest& request, const std::atomic<bool>& cancelled) override;
};

}  // namespace engine
