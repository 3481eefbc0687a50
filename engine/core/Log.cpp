#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace engine::log {
namespace {

// Remote-configuration fetches finish on a worker thread and may log from there.
std::mutex& mutex() {
    static std::mutex m;
    return m;
}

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

std::shared_ptr<spdlog::logger> makeStderr(Level minimum) {
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    auto logger = std::make_shared<spdlog::logger>("tanker", sink);
    logger->set_pattern("%v");
    logger->set_level(toSpd(minimum));
    return logger;
}

std::shared_ptr<spdlog::logger>& output() {
    static std::shared_ptr<spdlog::logger> logger = makeStderr(Level::Info);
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

}  // namespace

void write(Level level, std::string_view area, std::string_view text) {
    std::lock_guard lock(mutex());
    for (Capture* c : captures()) c->lines_.push_back(Line{level, std::string(area), std::string(text)});
    if (auto& out = output()) {
        if (area.empty())
            out->log(toSpd(level), "{}", text);
        else
            out->log(toSpd(level), "[{}] {}: {}", levelName(level), area, text);
        if (level >= Level::Warn) out->flush();
    }
}

void debug(std::string_view area, std::string_view text) { write(Level::Debug, area, text); }
void info(std::string_view area, std::string_view text) { write(Level::Info, area, text); }
void warn(std::string_view area, std::string_view text) { write(Level::Warn, area, text); }
void error(std::string_view area, std::string_view text) { write(Level::Error, area, text); }
void game(std::string_view text) { write(Level::Info, {}, text); }

void toStderr(Level minimum) {
    std::lock_guard lock(mutex());
    output() = makeStderr(minimum);
}

bool toFile(const std::string& path, Level minimum) {
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        auto logger = std::make_shared<spdlog::logger>("tanker-file", sink);
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %v");
        logger->set_level(toSpd(minimum));
        logger->flush_on(spdlog::level::info);
        std::lock_guard lock(mutex());
        output() = logger;
        return true;
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
}

void silence() {
    std::lock_guard lock(mutex());
    output().reset();
}

void flush() {
    std::lock_guard lock(mutex());
    if (auto& out = output()) out->flush();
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

int Capture::count(std::string_view fragment) const {
    std::lock_guard lock(mutex());
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace engine::log
