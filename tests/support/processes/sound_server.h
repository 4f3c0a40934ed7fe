#pragma once

#include "support/folders.h"

#include <sys/types.h>

#include <string>

namespace blorvy::test {

/// A sound server of its own, whose only sink takes what it is given at the pace of a sound card and keeps none of it:
/// a program that plays through it does all the work of its sound but the hearing. It ends with this.
class SoundServer {
public:
    SoundServer();
    SoundServer(const SoundServer&) = delete;
    ~SoundServer();

    std::string name; ///< as PULSE_SERVER has it
    pid_t pid = 0;

private:
    TemporaryFolder mFolder;
};

} // namespace blorvy::test
