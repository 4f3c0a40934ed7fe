/*
 * Runs arbitrary input through the parts that read a learner's data: bracketed text, a saved
 * profile, a server reply, and stored files or single records. These parts keep their state in
 * globals, so every target but the first calls beginSession to start from the same point. After
 * loading, the helpers ask for the records that scenes would read later, because damage may show
 * only then.
 */
#include "assessment/remediation.h"
#include "curriculum/curriculum.h"
#include "curriculum/learner_calls.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "fuzz/targets.h"
#include "gameshow/progress.h"
#include "profile/answer_count.h"
#include "profile/learner_hooks.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "profile/rescue_progress.h"
#include "server/content_loader.h"
#include "server/encryption.h"
#include "server/events.h"
#include "server/login_state.h"
#include "server/offline_copy.h"
#include "server/recordings.h"
#include "server/replies.h"
#include "server/request.h"
#include "server/saving.h"
#include "server/session.h"
#include "server/sign_in.h"
#include "wire/packed_blob.h"

namespace blorvy::fuzz {
namespace {

/// A new session in which a learner has been picked, with nothing left of the last input.
void beginSession() {
    // The hooks are process-wide, so they are connected once; doing it for every input would
    // connect them again and again.
    [[maybe_unused]] static const bool once = [] {
        connectLearnerCalls();
        // The session counts as signed in without any server.
        LearnerHooks::hasToken.connect([] { return true; });
        SessionHooks::remediationList.connect(Remediation::OnRemediationList);
        AB::LoadCatalogFile();
        return true;
    }();
    // The order matters: the engine goes down, the stored files are deleted, and only then is the
    // new session created, so that it finds nothing from the last input.
    engine::shutDown();
    for (const std::string& name : {server::kLoginFile, std::string("preferences.json")}) server::deleteFile(name);
    server::DeleteOfflineData();
    Duvazuz::create();
    Duvazuz::email = "parent@example.org";
    server::beginLearner({.name = "Sam", .avatarID = 1});
}

/// Reads the records that scenes look up only when they need them.
void readRecords() {
    // The values are dropped; only the reading counts.
    Curriculum::GetWorkbookData();
    Curriculum::GetL1L2Progress().GetSumProgress();
    AnswerCount::GetInstance().Parse();
    AnswerCount::GetInstance().AddAnswer(3, 3, true);
    AnswerCount::GetInstance().HasSuccessRate(3, 3);
    RescueProgress::InitRescueData();
    RescueProgress::getStatus();
    RescueProgress::GetPictureFrames();
    RescueProgress::GetCostumesInStage();
    QuizSave().ReadProgress("F_1_5").resumeMark();
    PlayerData::GetGameTime();
    PlayerData::GetOutfit();
}

void readStoredFiles() {
    // Goes before the other reads, so that they meet the files as migration leaves them.
    server::migrateUnencryptedOfflineData();
    if (const auto login = server::readSavedLogin()) server::acceptStoredSignIn(login->reply);
    server::offlineDataSync();
    server::GetSavedEvents();
    server::resumeUploads();
    server::GetBlob();
}

} // namespace

void brackets(const std::string& input) {
    IOList parsed;
    Braced::parseTo(parsed, input);
    // Asks for entries that the input may well lack.
    parsed.section("tfdata").leaf("coin");
    parsed.getField("coin");
    wire::removeTimestamp(input);
    wire::isIntactBlob(input);
    require(wire::Inflate(wire::packBlob(input)) == input, "a packed text unpacks to itself");
}

void profile(const std::string& input) {
    beginSession();
    // The input is packed here, so the fuzzer can vary the text itself instead of having to hit on
    // a valid packing. Text that is refused ends the run.
    if (!server::ReadBlob(wire::packBlob(input))) return;
    PlayerData::SetDataOnLogin();
    Curriculum::Start();
    readRecords();
    PuxMain::AddCoin(1);
    // Kept before the saved text is read back, because that read works on the same global state.
    const int lesson = PuxMain::GetLesson();
    const std::string saved = wire::addTimestamp(PlayerData::DumpBraced(), 1);
    // A profile that was accepted must still be readable after it is saved, except when its lesson
    // lies beyond the last one.
    require(server::ReadBlob(wire::packBlob(saved)) || lesson > server::kLastLesson, "what is saved can be read");
}

void replies(const std::string& input) {
    beginSession();
    const auto [type, reply] = splitHead(input);
    // The head of the input gives the event type; if it is no number, the reply is treated as one
    // to a login. The reply is handed over directly.
    server::httprequest request("http://localhost/", text::toInt(type).value_or(QZevent::EVENT_LOGIN), "{}");
    server::EvaluateResponse(reply, request);
    // A line break would end the header early and let the rest of the token pass for further
    // headers.
    require(server::GetTokenStr().find_first_of("\r\n\"") == std::string::npos, "a token cannot leave its header");
    if (!LoginState::learners.empty()) server::PuxSelected(LoginState::learners.front());
}

void records(const std::string& input) {
    beginSession();
    const auto [name, stored] = splitHead(input);
    const auto file = files::dataFolder() / name;
    // The name comes from the input, but a file is written only when it equals one of the known
    // names.
    if (name == server::kLoginFile || name == server::kSavedBlobFile || name == server::kEventsFile) {
        // A valid login and reference blob are put in place first, so that the readers get as far
        // as the file under trial. If that file is the login itself, the next write replaces it.
        server::writeSavedLogin({"parent@example.org", "digest", "{}"});
        server::writeBlobFile(server::kReferenceBlobFile, {1, "", ""});
        // Encrypted like a real file, the input gets past decryption and reaches the parsers.
        // Afterwards the same bytes are stored raw, as a damaged file would be.
        EncryptionHelper::encryptTextFile(file, text::split(stored, '\n'));
        readStoredFiles();
        files::write(file, stored);
        readStoredFiles();
    } else if (name == server::kUploadListFile || name == "preferences.json") {
        // The file is written between shutdown and creation, so that the new session starts with
        // it.
        engine::shutDown();
        files::write(file, stored);
        Duvazuz::create();
        DevicePrefs::setInt("changed", DevicePrefs::getInt("PuxSex"));
        readStoredFiles();
    } else {
        server::InitNewPlayer();
        PuxMain::SetLesson(1);
        // The record is tried as it is and in Base64, so that a reader which decodes its value
        // first also gets to the input's own bytes.
        for (const std::string& value : {stored, Common::EncodeBase64(stored)}) {
            PlayerData::props[name] = value;
            readRecords();
            // Whatever the readers made of the record must also survive being written out.
            PlayerData::DumpBraced();
        }
    }
}

} // namespace blorvy::fuzz
