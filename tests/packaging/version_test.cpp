/*
 * Checks that the package version and the version strings of LocaleSettings agree.
 */
#include "flow/settings.h"

#include <gtest/gtest.h>

namespace blorvy {
namespace {

TEST(Version, OfThePackageIsTheOneThatTheStartScreenShowsAndTheRequestsSend) {
    EXPECT_EQ(PACKAGE_VERSION, LocaleSettings::VERSION);
    // The added dot makes the shown version end at a whole component: 1.5 fits 1.5.312 but not
    // 1.50.3.
    EXPECT_EQ(LocaleSettings::VERSION.substr(0, LocaleSettings::DISPLAYVERSION.size() + 1),
              LocaleSettings::DISPLAYVERSION + ".");
    EXPECT_EQ(LocaleSettings::CLIENT_VERSION, "DORerirur1_" + LocaleSettings::VERSION);
}

} // namespace
} // namespace blorvy
