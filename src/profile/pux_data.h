#pragma once

#include <string>
#include <vector>

namespace blorvy {

/// One learner of the account, as the login reply lists them.
struct PuxData {
    std::string name;            ///< of the avatar
    std::string language = "en"; ///< "en", "es" or "kr"
    std::string firstName;
    std::string lastName;
    int avatarID = 0;
    int changedLesson = 0;    ///< where a teacher moved the learner; 0 for nowhere
    std::string gender = "M"; ///< or "F"
    int classId = -1;
    int readingSelfAssessment = 1;
    std::vector<std::string> friends = friendsFrom("");
    int grade = 1;
    bool workbookEnabled = false;
    bool recordingEnabled = false;
    int changeAssess = 0; ///< the server's order for a mid-year test
    int eoyAssess = 0;    ///< and for an end-of-year test

    /// Splits the reply's blank-separated names; "" gives three built-in friends.
    static std::vector<std::string> friendsFrom(const std::string& names);
};

/// One class of the account.
struct BlorvyClass {
    std::string name;
    int id = 0;
    float width = 0; ///< of its label in the class chooser
};

} // namespace blorvy
