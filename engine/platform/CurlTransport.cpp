#include "engine/platform/CurlTransport.h"

#include "engine/platform/CurlLibrary.h"
#include "engine/platform/ServiceAddress.h"

#include <memory>

namespace engine {
namespace {

// How long the transfer loop waits for network activity before it looks at the cancel flag
// again; this bounds how long a cancelled fetch keeps its owner waiting.
constexpr int kWaitSliceMs = 50;

struct EasyDeleter {
    void operator()(CURL* c) const { curl::library().easyCleanup(c); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl::library().multiCleanup(m); }
};

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancelled = nullptr;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // Servers that send no length (chunked answers) are only stopped here.
    if (t->body.size() + bytes > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes libcurl abort with CURLE_WRITE_ERROR
    }
    t->body.append(data, bytes);
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancelled->load() ? 1 : 0;
}

HttpResponse failure(HttpOutcome outcome, std::string message) {
    HttpResponse r;
    r.outcome = outcome;
    r.message = std::move(message);
    return r;
}

bool apply(CURL* curl, const CurlOptions& o, Transfer& transfer, char* errorBuffer) {
    const auto setopt = curl::library().easySetopt;
    bool ok = true;
    auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(setopt(curl, CURLOPT_URL, o.url.c_str()));
    set(setopt(curl, CURLOPT_PROTOCOLS_STR, o.protocols.c_str()));
    set(setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, o.redirectProtocols.c_str()));
    set(setopt(curl, CURLOPT_FOLLOWLOCATION, o.followRedirects ? 1L : 0L));
    set(setopt(curl, CURLOPT_MAXREDIRS, o.maxRedirects));
    set(setopt(curl, CURLOPT_SSL_VERIFYPEER, o.verifyPeer ? 1L : 0L));
    set(setopt(curl, CURLOPT_SSL_VERIFYHOST, o.verifyHost));
    set(setopt(curl, CURLOPT_NOSIGNAL, o.noSignal ? 1L : 0L));
    // Without it, ending a transfer waits for the threaded name lookup to finish, however long a
    // slow resolver takes; a cancelled fetch must let a scene change or quitting go on at once.
    if (o.quickExit) set(setopt(curl, CURLOPT_QUICK_EXIT, 1L));
    set(setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs));
    set(setopt(curl, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs));
    set(setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxFileSize)));
    set(setopt(curl, CURLOPT_NOPROXY, o.noProxy.c_str()));
    set(setopt(curl, CURLOPT_USERAGENT, o.userAgent.c_str()));
    set(setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer));
    set(setopt(curl, CURLOPT_WRITEFUNCTION, onBody));
    set(setopt(curl, CURLOPT_WRITEDATA, &transfer));
    // The progress callback is how a cancel reaches a transfer in flight. Installing it replaces
    // libcurl's own progress meter, so nothing is ever printed.
    set(setopt(curl, CURLOPT_NOPROGRESS, 0L));
    set(setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress));
    set(setopt(curl, CURLOPT_XFERINFODATA, &transfer));
    return ok;
}

}  // namespace

bool curlOptionsFor(const HttpRequest& request, CurlOptions& o, std::string* why) {
    AddressCheck check = checkServiceAddress(request.url);
    if (!check.allowed) {
        if (why) *why = check.reason;
        return false;
    }
    o = CurlOptions{};
    o.url = request.url;
    // One scheme per transfer: an https fetch may be redirected only to https, and a plain one
    // (this machine only) not at all, so a redirect can never downgrade or leave the machine.
    o.protocols = check.secure ? "https" : "http";
    o.redirectProtocols = o.protocols;
    o.followRedirects = check.secure;
    o.maxRedirects = check.secure ? 3 : 0;
    o.verifyPeer = true;
    o.verifyHost = 2;
    o.noSignal = true;
    o.progressMeter = false;
    o.connectTimeoutMs = static_cast<long>(request.connectTimeout.count());
    o.totalTimeoutMs = static_cast<long>(request.totalTimeout.count());
    o.maxFileSize = static_cast<long long>(request.maxBodyBytes);
    o.noProxy = "localhost,127.0.0.1,::1";
    o.userAgent = request.userAgent.empty() ? "tanker-haul" : request.userAgent;
    return true;
}

CurlTransport::CurlTransport() = default;

HttpResponse CurlTransport::get(const HttpRequest& request, const std::atomic<bool>& cancelled) {
    CurlOptions options;
    std::string why;
    if (!curlOptionsFor(request, options, &why)) return failure(HttpOutcome::Refused, why);

    const curl::Library& lib = curl::library();
    if (!lib.loaded()) return failure(HttpOutcome::NetworkError, lib.problem);
    std::unique_ptr<CURL, EasyDeleter> easy(lib.easyInit());
    std::unique_ptr<CURLM, MultiDeleter> multi(lib.multiInit());
    if (!easy || !multi) return failure(HttpOutcome::NetworkError, "could not start a transfer");

    Transfer transfer;
    transfer.maxBytes = request.maxBodyBytes;
    transfer.cancelled = &cancelled;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    if (!apply(easy.get(), options, transfer, errorBuffer))
        return failure(HttpOutcome::NetworkError, "this libcurl lacks a required option");

    // The multi interface lets us wake up every few milliseconds to notice a cancel, where
    // curl_easy_perform could sit in a wait for up to a second.
    lib.multiAddHandle(multi.get(), easy.get());
    int running = 1;
    bool wasCancelled = false;
    while (running > 0) {
        if (cancelled.load()) {
            wasCancelled = true;
            break;
        }
        if (lib.multiPerform(multi.get(), &running) != CURLM_OK) break;
        if (running > 0) lib.multiPoll(multi.get(), nullptr, 0, kWaitSliceMs, nullptr);
    }
    CURLcode code = CURLE_FAILED_INIT;
    int left = 0;
    while (CURLMsg* msg = lib.multiInfoRead(multi.get(), &left))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy.get()) code = msg->data.result;
    lib.multiRemoveHandle(multi.get(), easy.get());

    if (wasCancelled || code == CURLE_ABORTED_BY_CALLBACK) return failure(HttpOutcome::Cancelled, "cancelled");
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return failure(HttpOutcome::TooLarge,
                       "the answer is larger than " + std::to_string(request.maxBodyBytes) + " bytes");
    if (code == CURLE_OPERATION_TIMEDOUT)
        return failure(HttpOutcome::TimedOut, errorBuffer[0] ? errorBuffer : "timed out");
    if (code == CURLE_UNSUPPORTED_PROTOCOL)
        return failure(HttpOutcome::Refused, errorBuffer[0] ? errorBuffer : "protocol not allowed");
    if (code != CURLE_OK) {
        std::string message = lib.easyStrerror(code);
        if (errorBuffer[0]) message += std::string(": ") + errorBuffer;
        return failure(HttpOutcome::NetworkError, message);
    }

    HttpResponse response;
    response.outcome = HttpOutcome::Completed;
    lib.easyGetinfo(easy.get(), CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.body);
    return response;
}

}  // namespace engine
