// Lets libFuzzer follow code that GCC compiled. GCC reports each basic block with a call that libFuzzer no longer
// takes, so the linker sends that call here, and the blocks are counted in the section that libFuzzer keeps for such
// counters.

#include <cstdint>

namespace {

[[gnu::section("__libfuzzer_extra_counters"), gnu::used]] std::uint8_t gCounters[1 << 17];

} // namespace

extern "C" {

void __wrap___sanitizer_cov_trace_pc() {
    // Relative to this program, so that a seed gives the same run wherever it is loaded.
    const auto block =
        reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)) - reinterpret_cast<std::uintptr_t>(gCounters);
    ++gCounters[block / 8 % sizeof gCounters];
}

// libFuzzer learns only from comparisons of integers.
void __sanitizer_cov_trace_cmpf(float, float) {}
void __sanitizer_cov_trace_cmpd(double, double) {}
}
