/*
 * Runs fetches on worker threads and carries each result back to the polling thread through a
 * shared Job. fetch() retires the running fetch, then starts a worker that checks the address,
 * calls the transport, parses the answer, and falls back to the cache or the defaults when a step
 * fails. Log lines are stored beside the answer, and poll() writes them just before the callback.
 * Cancelled workers move to a list where poll() joins them once they are done, and the destructor
 * waits for the rest.
 */
#include "engine/platform/RemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/platform/CurlTransport.h"
#include "engine/platform/RemoteConfigCache.h"
#include "engine/platform/ServiceAddress.h"

#include <exception>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view kArea = "RemoteConfig";

struct Note {
    log::Level level;
    std::string text;
};

// What one fetch produces: the answer and the log lines to write on the main thread, so that
// lines and callback arrive together and a cancelled fetch says nothing.
struct Outcome {
    RemoteConfigAnswer answer;
    std::vector<Note> notes;
};

// Builds the answer for a failed fetch: status and failure keep the cause, while origin tells
// which values were used. Cached values lie over the defaults, so a key missing from the cache
// still gets its default.
Outcome fallBack(const RemoteConfigSettings& settings, FetchStatus status, const std::string& where,
                 const std::string& failure) {
    Outcome out;
    out.answer.status = status;
    out.answer.failure = failure;
    RemoteConfigCache cache(settings.cachePath, settings.maxAnswerBytes);
    std::string cacheProblem;
    if (auto cached = cache.load(&cacheProblem)) {
        out.answer.origin = ConfigOrigin::Cache;
        out.answer.values = cached->over(settings.defaults);
        out.notes.push_back(
            {log::Level::Warn, "fetch from " + where + " failed: " + failure + "; using the cached settings"});
        return out;
    }
    out.answer.origin = ConfigOrigin::Defaults;
    out.answer.values = settings.defaults;
    out.notes.push_back(
        {log::Level::Warn, "fetch from " + where + " failed: " + failure + "; using the in-app defaults"});
    // This is empty when no cache file exists, so a first run logs one line and an unusable file
    // adds a second.
    if (!cacheProblem.empty())
        out.notes.push_back({log::Level::Warn, "ignoring the cache file " + cache.path() + ": " + cacheProblem});
    return out;
}

Outcome runFetch(const RemoteConfigSettings& settings, HttpTransport& transport, const std::atomic<bool>& cancelled) {
    AddressCheck address = checkServiceAddress(settings.address);
    // Nothing is sent for a refused address. A libcurl that cannot be loaded also ends here, even
    // when another transport was passed in.
    if (!address.allowed) {
        std::string shown = address.display.empty() ? std::string("the service address") : address.display;
        return fallBack(settings, FetchStatus::RefusedAddress, shown, "address refused: " + address.reason);
    }
    const std::string& where = address.display;

    HttpRequest request;
    request.url = settings.address;
    // libcurl reads a zero time-out as "wait for ever"; a slip in the settings must not do that.
    if (settings.connectTimeout.count() > 0) request.connectTimeout = settings.connectTimeout;
    if (settings.totalTimeout.count() > 0) request.totalTimeout = settings.totalTimeout;
    request.maxBodyBytes = settings.maxAnswerBytes;
    request.userAgent = settings.userAgent;
    // An empty result is enough: the flag is set only by retireCurrent(), which also takes the job
    // out of current_, so poll() never delivers it.
    if (cancelled.load()) return {};
    HttpResponse response = transport.get(request, cancelled);
    if (cancelled.load()) return {};

    switch (response.outcome) {
        case HttpOutcome::Completed: break;
        case HttpOutcome::TimedOut:
            return fallBack(settings, FetchStatus::TimedOut, where, "timed out (" + response.message + ")");
        case HttpOutcome::TooLarge: return fallBack(settings, FetchStatus::TooLarge, where, response.message);
        case HttpOutcome::Refused:
            return fallBack(settings, FetchStatus::RefusedAddress, where, "address refused: " + response.message);
        // The flag was still clear just above, so a transport that reports Cancelled on its own
        // gets a normal failure answer and the callback still runs.
        case HttpOutcome::Cancelled:
        case HttpOutcome::NetworkError: return fallBack(settings, FetchStatus::NetworkError, where, response.message);
    }
    if (response.status < 200 || response.status > 299)
        return fallBack(settings, FetchStatus::HttpError, where, "HTTP status " + std::to_string(response.status));
    // A transport that ignores the limit must not get a huge answer past us either.
    if (response.body.size() > settings.maxAnswerBytes)
        return fallBack(settings, FetchStatus::TooLarge, where,
                        "the answer is larger than " + std::to_string(settings.maxAnswerBytes) + " bytes");

    std::string why;
    bool wasJson = false;
    auto values = ConfigValues::parse(response.body, &why, &wasJson);
    if (!values) {
        FetchStatus status = wasJson ? FetchStatus::NotAnObject : FetchStatus::Malformed;
        return fallBack(settings, status, where, "the answer is " + why);
    }

    Outcome out;
    out.answer.origin = ConfigOrigin::Remote;
    out.answer.status = FetchStatus::Ok;
    out.answer.values = values->over(settings.defaults);
    out.notes.push_back(
        {log::Level::Info, "fetched " + std::to_string(values->keys().size()) + " settings from " + where});
    RemoteConfigCache cache(settings.cachePath, settings.maxAnswerBytes);
    // Only the received values are stored, without the defaults, so a later load puts them over
    // the defaults of that time. A failed write adds a warning but leaves the remote answer as it
    // is.
    if (!cancelled.load() && !cache.store(*values, &why))
        out.notes.push_back({log::Level::Warn, "could not update the cache file " + cache.path() + ": " + why});
    return out;
}

}  // namespace

// Shared by one worker and the client. The worker fills outcome before it sets done, both under
// the mutex, and leaves it alone afterwards, so once isDone() is true the client can read outcome
// without the lock. The cancelled flag is atomic because it is read outside the mutex.
struct RemoteConfigClient::Job {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    bool done = false;
    Outcome outcome;

    void finish(Outcome result) {
        std::lock_guard lock(mutex);
        outcome = std::move(result);
        done = true;
    }
    bool isDone() {
        std::lock_guard lock(mutex);
        return done;
    }
};

std::string_view toString(ConfigOrigin origin) {
    switch (origin) {
        case ConfigOrigin::Defaults: return "defaults";
        case ConfigOrigin::Cache: return "cache";
        case ConfigOrigin::Remote: return "remote";
    }
    return "defaults";
}

std::string_view toString(FetchStatus status) {
    switch (status) {
        case FetchStatus::Ok: return "ok";
        case FetchStatus::NoAddress: return "no address";
        case FetchStatus::RefusedAddress: return "refused address";
        case FetchStatus::NetworkError: return "network error";
        case FetchStatus::TimedOut: return "timed out";
        case FetchStatus::HttpError: return "HTTP error";
        case FetchStatus::TooLarge: return "too large";
        case FetchStatus::Malformed: return "malformed";
        case FetchStatus::NotAnObject: return "not an object";
    }
    return "unknown";
}

RemoteConfigClient::RemoteConfigClient(RemoteConfigSettings settings, std::unique_ptr<HttpTransport> transport)
    : settings_(std::move(settings)), transport_(std::move(transport)) {
    if (!transport_) transport_ = std::make_unique<CurlTransport>();
}

RemoteConfigClient::~RemoteConfigClient() {
    // The workers use transport_, so every one of them ends before the members go.
    retireCurrent();
    // Destroying a std::thread that is still joinable would end the program, hence the wait.
    reapRetired(true);
}

void RemoteConfigClient::fetch(Callback onComplete) {
    retireCurrent();
    Running run;
    run.job = std::make_shared<Job>();
    run.callback = std::move(onComplete);
    // After five polls this is 7: poll 6 skips the fetch even if it is done, and poll 7 is the
    // first that may deliver.
    run.deliverAtPoll = polls_ + 2;

    if (settings_.address.empty()) {
        Outcome out;
        out.answer.values = settings_.defaults;
        out.notes.push_back({log::Level::Info, "no service address is set; using the in-app defaults"});
        run.job->finish(std::move(out));
    } else {
        try {
            run.thread = std::thread([job = run.job, settings = settings_, transport = transport_.get()] {
                // An exception must not leave the thread (that would end the program).
                try {
                    job->finish(runFetch(settings, *transport, job->cancelled));
                } catch (const std::exception& e) {
                    Outcome out;
                    out.answer.status = FetchStatus::NetworkError;
                    out.answer.failure = std::string("unexpected error: ") + e.what();
                    out.answer.values = settings.defaults;
                    out.notes.push_back(
                        {log::Level::Error, "fetch failed: " + out.answer.failure + "; using the in-app defaults"});
                    job->finish(std::move(out));
                }
            });
        } catch (const std::system_error& e) {
            // No worker exists, so the cache is read on the calling thread; the answer still waits
            // for poll().
            run.job->finish(fallBack(settings_, FetchStatus::NetworkError, "the service",
                                     std::string("could not start the fetch: ") + e.what()));
        }
    }
    current_ = std::move(run);
}

void RemoteConfigClient::poll() {
    ++polls_;
    reapRetired(false);
    if (!current_ || polls_ < current_->deliverAtPoll || !current_->job->isDone()) return;

    // Taken out of current_ before the callback runs, so busy() is false inside it and a fetch()
    // made there does not retire this one.
    Running run = std::move(*current_);
    current_.reset();
    if (run.thread.joinable()) run.thread.join();  // it has finished; this only collects it
    for (const Note& note : run.job->outcome.notes) log::write(note.level, kArea, note.text);
    // The callback gets its own copy: it may start another fetch, or the owner may drop us.
    RemoteConfigAnswer answer = std::move(run.job->outcome.answer);
    lastAnswer_ = answer;
    // Nothing of ours is touched after this, so the callback may even destroy the client.
    if (run.callback) run.callback(answer);
}

void RemoteConfigClient::cancel() { retireCurrent(); }

// Flags the job and parks its worker in retired_ instead of joining it, so cancel() and fetch() do
// not wait for the network. A job that finished without a thread is simply dropped, and with
// nothing running the call has no effect.
void RemoteConfigClient::retireCurrent() {
    if (!current_) return;
    current_->job->cancelled = true;
    if (current_->thread.joinable()) retired_.push_back(std::move(*current_));
    current_.reset();
}

// Without wait, only jobs marked done are joined, so poll() waits at most for a thread that is
// just returning. With wait, every worker is joined, however long its transport takes to notice
// the flag. The join needs no joinable() test because retireCurrent() parks only runs that have a
// thread.
void RemoteConfigClient::reapRetired(bool wait) {
    std::erase_if(retired_, [wait](Running& run) {
        if (!wait && !run.job->isDone()) return false;
        run.thread.join();
        return true;
    });
}

}  // namespace engine
