/*
 * Diverts the log into three lists by level, and gives the former sink back at the end.
 */
#pragma once

#include "engine/log.h"

#include <vector>

namespace blorvy::test {

/// Collects the log while it lives.
class LogCapture {
public:
    // The sink holds a pointer to this object, which is why it must not be copied.
    LogCapture()
        : mPrevious(log::setSink([this](log::Level level, std::string_view line) {
              (level == log::Level::Error     ? errors
               : level == log::Level::Warning ? warnings
                                              : infos)
                  .emplace_back(line);
          })) {}
    LogCapture(const LogCapture&) = delete;
    ~LogCapture() { log::setSink(std::move(mPrevious)); }

    // Declared before mPrevious, whose initializer installs the sink, so the lists exist before
    // the first line can arrive.
    std::vector<std::string> errors, warnings, infos;

private:
    log::Sink mPrevious;
};

} // namespace blorvy::test
