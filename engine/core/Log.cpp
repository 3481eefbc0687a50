/*
 * Turns log calls into bounded lines and sends them to every open capture and to one current
 * output, stderr unless changed. A call first has its text cut to size, then takes a single lock
 * under which captures record it and the output either writes it or counts it as a repeat.
 * Changing the destination, flushing and opening or closing a capture take the same lock. The
 * helpers in the unnamed namespace don't lock, so their callers must already hold it.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>

namespace engine::log {
namespace {

// Remote-configuration fetches finish on a worker thread and may log from there.
std::mutex& mutex() {
    static std::mutex m;
    return m;
}

// Borrowed pointers to the open captures; each Capture adds itself when constructed and removes
// itself when destroyed.
std::vector<Capture*>& captures() {
    static std::vector<Capture*> list;
    return list;
}

spdlog::level::level_enum toSpd(Level level) {
    switch (level) {
        case Level::Debug: return spdlog::level::debug;
        case Level::Info: return spdlog::level::info;
        case Level::Warn: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

// Builds the logger directly instead of through spdlog's registry, so calling this again with the
// same name causes no clash.
std::shared_ptr<spdlog::logger> makeStderr(Level minimum) {
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    auto logger = std::make_shared<spdlog::logger>("tanker", sink);
    logger->set_pattern("%v");
    logger->set_level(toSpd(minimum));
    return logger;
}

const char* levelName(Level level) {
    switch (level) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warn: return "warning";
        case Level::Error: return "error";
    }
    return "info";
}

// Where lines go, and the line last written there: a line that comes again and again (a message
// of every frame) is written once, and its repeats become one count.
struct Output {
    std::shared_ptr<spdlog::logger> logger = makeStderr(Level::Info);
    Level level = Level::Info;
    std::string area;
    std::string text;
    long repeats = 0;
    std::chrono::steady_clock::time_point since{};

    ~Output() { endRepeats(); }

    // The text is passed as a format argument, so braces in it are printed literally. A null
    // logger, set by silence(), drops the line.
    void emit(Level l, std::string_view a, std::string_view t) {
        if (!logger) return;
        if (a.empty())
            logger->log(toSpd(l), "{}", t);
        else
            logger->log(toSpd(l), "[{}] {}: {}", levelName(l), a, t);
        if (l >= Level::Warn) logger->flush();
    }
    void endRepeats() {
        // Uses the stored level and area, so the count passes or fails the logger's level filter
        // just as the repeated line did.
        if (repeats > 0)
            emit(level, area, "(repeated " + std::to_string(repeats) + (repeats == 1 ? " time)" : " times)"));
        repeats = 0;
    }
    void write(Level l, std::string_view a, std::string_view t) {
        const auto now = std::chrono::steady_clock::now();
        // The span runs from the first writing and repeats don't extend it: a line logged once a
        // second from 0 s is counted 9 times, then at 10 s the count and the line itself are
        // written.
        if (!text.empty() && l == level && a == area && t == text && now - since < kRepeatSpan) {
            ++repeats;
            return;
        }
        endRepeats();
        emit(l, a, t);
        level = l;
        area.assign(a);
        text.assign(t);
        since = now;
    }
    void replace(std::shared_ptr<spdlog::logger> next) {
        // The pending count must go to the old logger before the switch. Clearing the text then
        // makes the next line appear in full at the new destination, even if it equals the last
        // one.
        endRepeats();
        text.clear();
        logger = std::move(next);
    }
};

Output& output() {
    static Output out;
    return out;
}

}  // namespace

std::string bounded(std::string_view text) {
    std::string out;
    std::size_t lines = 0, at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (lines == kMaxLines) {
            std::size_t rest = 0;
            for (std::size_t i = at; i < text.size(); ++i) rest += text[i] == '\n';
            out.append("\n... (").append(std::to_string(rest + 1)).append(" more lines)");
            break;
        }
        if (lines > 0) out.push_back('\n');
        std::string_view line = text.substr(at, end - at);
        if (line.size() > kMaxLineChars) {
            std::size_t cut = kMaxLineChars;
            // Whole UTF-8 characters only.
            while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
            out.append(line.substr(0, cut))
                .append("... (")
                .append(std::to_string(line.size() - cut))
                .append(" more characters)");
        } else {
            out.append(line);
        }
        ++lines;
        // A text ending in a newline takes one more pass with an empty last line, which keeps that
        // newline.
        if (end == text.size()) break;
        at = end + 1;
    }
    return out;
}

void write(Level level, std::string_view area, std::string_view rawText) {
    const std::string text = bounded(rawText);
    std::lock_guard lock(mutex());
    // Captures are served before the output, so they also get repeats and lines below the output's
    // minimum level.
    for (Capture* c : captures()) c->lines_.push_back(Line{level, std::string(area), text});
    output().write(level, area.substr(0, kMaxLineChars), text);
}

void debug(std::string_view area, std::string_view text) { write(Level::Debug, area, text); }
void info(std::string_view area, std::string_view text) { write(Level::Info, area, text); }
void warn(std::string_view area, std::string_view text) { write(Level::Warn, area, text); }
void error(std::string_view area, std::string_view text) { write(Level::Error, area, text); }
void game(std::string_view text) { write(Level::Info, {}, text); }

void toStderr(Level minimum) {
    std::lock_guard lock(mutex());
    output().replace(makeStderr(minimum));
}

bool toFile(const std::string& path, Level minimum) {
    try {
        // The file is opened before the lock is taken, so a failure leaves the current output
        // untouched. The false means append.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        auto logger = std::make_shared<spdlog::logger>("tanker-file", sink);
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %v");
        logger->set_level(toSpd(minimum));
        logger->flush_on(spdlog::level::info);
        std::lock_guard lock(mutex());
        output().replace(logger);
        return true;
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
}

void silence() {
    std::lock_guard lock(mutex());
    output().replace(nullptr);
}

void flush() {
    std::lock_guard lock(mutex());
    Output& out = output();
    out.endRepeats();
    // Forgets the last line, so the same text logged after a flush is written again instead of
    // counted.
    out.text.clear();
    if (out.logger) out.logger->flush();
}

Capture::Capture() {
    std::lock_guard lock(mutex());
    captures().push_back(this);
}

Capture::~Capture() {
    std::lock_guard lock(mutex());
    auto& list = captures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool Capture::contains(std::string_view fragment) const { return count(fragment) > 0; }

// Counts matching lines, not occurrences: a fragment found twice in one line adds 1.
int Capture::count(std::string_view fragment) const {
    std::lock_guard lock(mutex());
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const Line& l) { return l.text.find(fragment) != std::string::npos; }));
}

}  // namespace engine::log
