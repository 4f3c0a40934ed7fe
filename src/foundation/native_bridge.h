#pragma once

#include "engine/log.h"

#include <string>
#include <string_view>

namespace blorvy::NCC {

/// What the program asks of the device's own code. This build has none, so every answer is fixed.
struct NativeCodeConnection {
    static void Log(std::string_view text) { log::write(log::Level::Info, text); }
    static std::string GetVariant() { return "new"; }
    static std::string GetCountryCode() { return "dummy CountryCode"; }
    static std::string GetDeviceInfo() { return "dummy DeviceInfo"; }
    static bool IsPhone() { return true; }
    static bool IsPad() { return false; }
};

} // namespace blorvy::NCC
