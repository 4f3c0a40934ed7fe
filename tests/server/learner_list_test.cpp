#include "engine/preferences.h"
#include "server/login_state.h"
#include "server/sign_in.h"
#include "server/sign_in_reply.h"
#include "support/engine_fixture.h"
#include "wire/envelope.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

namespace blorvy {
namespace {

using LearnerList = test::EngineTest;

wire::Json replyListing(std::initializer_list<const char*> names) {
    wire::Json children = wire::Json::array();
    int id = 0;
    for (const char* name : names)
        children.push_back({{"avatarId", ++id}, {"puxName", name}, {"firstName", name}, {"lastName", "Lee"}});
    return {{"token", "t"}, {"accountId", 1}, {"childAccounts", children}};
}

std::string chosen() {
    return LoginState::puxes.at(LoginState::puxIndex).name;
}

TEST_F(LearnerList, ThePickerChoosesWhoPlayedHereLastEvenAfterASiblingIsAdded) {
    ASSERT_TRUE(server::CrackLoginResponse(replyListing({"Tom"}), true));
    EXPECT_EQ(DevicePrefs::getString("LastUsedPuxName"), "Tom");
    LoginState::OnPuxSelect();
    server::PuxSelected(LoginState::puxes.at(LoginState::puxIndex));

    // A sister is added, and comes first in the alphabet and last in the server's list.
    LoginState::restart();
    ASSERT_TRUE(server::CrackLoginResponse(replyListing({"Tom", "Ana"}), true));
    EXPECT_EQ(DevicePrefs::getString("LastUsedPuxName"), "Tom");
    LoginState::OnPuxSelect();
    EXPECT_EQ(chosen(), "Tom");

    // Her own choice holds while the list is renewed, and she is the one who played last.
    LoginState::puxIndex = 0;
    LoginState::tappedLearner = LoginState::puxes[0].avatarID;
    ASSERT_EQ(chosen(), "Ana");
    LoginState::restart();
    LoginState::OnPuxSelect();
    EXPECT_EQ(chosen(), "Ana");
    LoginState::tappedLearner = -1;
    server::PuxSelected(LoginState::puxes.at(LoginState::puxIndex));
    LoginState::restart();
    LoginState::OnPuxSelect();
    EXPECT_EQ(chosen(), "Ana");
}

} // namespace
} // namespace blorvy
