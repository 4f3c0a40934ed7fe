#pragma once

#include <sys/resource.h>

#include <csignal>

namespace blorvy::test {

/// While it lives no file of this process can grow, as on a full disk.
class FullDisk {
public:
    FullDisk() {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &mUsual);
        const rlimit none{0, mUsual.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    FullDisk(const FullDisk&) = delete;
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &mUsual); }

private:
    rlimit mUsual{};
};

} // namespace blorvy::test
