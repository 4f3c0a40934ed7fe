/*
 * Checks the parts that let web pages run inside the game: the local server that hands out their
 * files, the messages they send back, and the sounds they ask for. The server tests talk to a real
 * port over loopback. The bridge tests parse messages directly, while the PageSounds fixture sends
 * them through HtmlCommunication to a driver and steps the engine to let clips play. Page
 * category, language and coin counts are static in HtmlCommunication, so they carry over from one
 * call to the next.
 */
#include "engine/audio.h"
#include "engine/web_view.h"
#include "flow/lifetime.h"
#include "support/engine_fixture.h"
#include "teaching/teaching.h"
#include "teaching/web/page_driver.h"
#include "teaching/web/page_server.h"
#include "teaching/web/page_sounds.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <httplib.h>
#include <sys/socket.h>

namespace blorvy {
namespace {

using namespace testing;

TEST(PageServer, ServesItsRootAndNothingElse) {
    const test::TemporaryFolder folder;
    // Each file holds its own name as its content. The secret lies beside the root, so it can be
    // reached just by leaving the root.
    for (const char* name : {"secret.txt", "root/index.htm", "root/a.JS", "root/a.mp3", "root/a.MP3", "root/a.odd",
                             "root/workbook/can@t.png"})
        files::write(folder.path() / name, name);
    // Two links lead out of the root and must give 404. The third points to a file within it and
    // must be followed.
    std::filesystem::create_directory_symlink(folder.path(), folder.path() / "root/up");
    std::filesystem::create_symlink(folder.path() / "secret.txt", folder.path() / "root/secret.txt");
    std::filesystem::create_symlink("a.JS", folder.path() / "root/b.js");
    SimpleHTTPServerComponent server;
    server.SimpleHTTPServer(folder.path() / "root");
    const int port = server.Port();
    // A second start with the same folder must keep the port, or addresses already given to a page
    // would stop working.
    server.SimpleHTTPServer(folder.path() / "root");
    EXPECT_EQ(server.Port(), port);

    httplib::Client client("127.0.0.1", port);
    // The client must send the paths as written, or it would encode the percent signs and the
    // server would never see %2e or %00.
    client.set_url_encode(false);
    // The query is cut off before the file is looked up, the ending gives the type whatever its
    // case, and an apostrophe is stored on disk as @. The absolute path is there because joining
    // one to a root with std::filesystem replaces the root.
    const std::tuple<std::string, int, std::string> cases[] = {{"/", 200, "text/html"},
                                                               {"/a.JS?amazon=false", 200, "application/x-javascript"},
                                                               {"/a.odd", 200, "application/octet-stream"},
                                                               {"/workbook/can't.png", 200, "image/png"},
                                                               {"/a.MP3", 200, "audio/mpeg"},
                                                               {"/a.mp3", 404, ""},
                                                               {"/workbook", 404, ""},
                                                               {"/../secret.txt", 404, ""},
                                                               {"/%2e%2e%2fsecret.txt", 404, ""},
                                                               {"/index.htm%00.png", 404, ""},
                                                               {"/" + (folder.path() / "secret.txt").string(), 404, ""},
                                                               {"/up/secret.txt", 404, ""},
                                                               {"/secret.txt", 404, ""},
                                                               {"/b.js", 200, "application/x-javascript"}};
    for (const auto& [path, status, type] : cases) {
        const auto reply = client.Get(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, status) << path;
        EXPECT_EQ(reply->get_header_value("Content-Type"), type) << path;
    }
}

TEST(PageServer, AnswersOnlyForItsOwnAddress) {
    const test::TemporaryFolder folder;
    files::write(folder.path() / "index.html", "page");
    SimpleHTTPServerComponent server;
    server.SimpleHTTPServer(folder.path());
    httplib::Client client("127.0.0.1", server.Port());
    // All five requests reach the same loopback port and differ just in the Host header. Both its
    // name and its port have to match, and an empty one is refused.
    const std::pair<std::string, int> cases[] = {{fmt::format("localhost:{}", server.Port()), 200},
                                                 {fmt::format("127.0.0.1:{}", server.Port()), 200},
                                                 {fmt::format("pages.example.org:{}", server.Port()), 403},
                                                 {"localhost:1", 403},
                                                 {"", 403}};
    for (const auto& [host, status] : cases) {
        const auto reply = client.Get("/", {{"Host", host}});
        ASSERT_TRUE(reply) << host;
        EXPECT_EQ(reply->status, status) << host;
    }
}

TEST(PageServer, ServesBesideConnectionsThatSendNothingOrTooLittle) {
    const test::TemporaryFolder folder;
    files::write(folder.path() / "index.html", "page");
    SimpleHTTPServerComponent server;
    server.SimpleHTTPServer(folder.path());
    std::vector<int> sockets;
    // Twenty of the connections send a request line without the blank line that ends the headers,
    // and twenty send nothing. A server that handled one connection at a time would wait on the
    // first of them.
    for (int i = 0; i < 40; ++i) {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(server.Port()))};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        if (i % 2 == 0) send(socket, "GET / HTTP/1.1\r\n", 16, 0); // and never the rest
        sockets.push_back(socket);
    }
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(3);
    const auto started = std::chrono::steady_clock::now();
    const auto reply = client.Get("/");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, "page");
    // The time limit also catches a server that answers only after it has given up on the silent
    // connections.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    for (const int socket : sockets) close(socket);
}

TEST(Bridge, ReadsBatchesAndEscapesStrings) {
    EXPECT_FALSE(HtmlCommunication::parse("gameEnd"));
    // The batch is split at * before escapes are decoded, so %2A becomes a star inside b rather
    // than a new message. The empty message between the two stars still counts, which makes three.
    // Of the two values for a the last wins, %zz stays as it is, and a part without = is dropped.
    const auto batch = HtmlCommunication::parse("x://one?a=1&b=%2A+%zz=ignored&a=2&bare?more**two").value();
    ASSERT_THAT(batch, SizeIs(3));
    EXPECT_THAT(batch[0].args, ElementsAre(Pair("a", "2"), Pair("b", "* %zz")));
    EXPECT_EQ(batch[2].path, "two");
    // The quote, backslash, newline and non-ASCII letter become code point escapes, so the text
    // cannot end the script string early. The two UTF-8 bytes of é give one escape, e9.
    EXPECT_EQ(scriptString("a\");\\\né"), R"("a\u{22});\u{5c}\u{a}\u{e9}")");
}

TEST(Teaching, TurnsEntriesIntoPageIds) {
    // Names are lower-cased and lose their ending, and "x" is left out. The underscore becomes ^
    // in the first entry but stays in the second.
    EXPECT_THAT(
        Teaching::GetMovieNames({"07_CVC/Teaching_a.swf", "07_cvc/interactive_ab.mp4", "ML1/Teaching.swf", "x"}),
        ElementsAre("07_cvc/teaching^a", "07_cvc/interactive_ab", "ml1/teaching"));
}

/// A driver whose view loads nothing, and clips of half a second.
class PageSounds : public test::EngineTest {
protected:
    // The driver is created by its member initializer, so it already exists when this body sets
    // the content folder.
    PageSounds() {
        endLifetime(Lifetime::Learner);
        files::setContentFolder(data.path() / "content");
        // 4000 samples at 8000 a second last 0.5 s, which the steps of 0.6 s below rely on. The
        // files hold wav data although they are named .ogg.
        const std::string wav = AudioClip::fromSamples("", AudioClip::Samples(4000), 8000)->toWav();
        for (const char* path : {"content/sfx/a", "content/sfx_es/a", "content/sfx/coach/b", "content/soundfix/f/a",
                                 "content/viru/x/a", "outside"})
            files::write(data.path() / (path + std::string(".ogg")), wav);
        driver.state = GameSelector::State::running;
    }

    // Adds the scheme that the parser needs; several messages can be passed at once with * between
    // them.
    void receive(const std::string& messages) {
        HtmlCommunication::OnReceivedMessage(driver.view(), "x://" + messages);
    }
    bool isPlaying() const { return driver.node().get<SoundPlayer>()->IsPlayingAny(); }

    GameSelector& driver = GameSelector::create(0);
};

TEST_F(PageSounds, AreLookedUpByCategoryAndLanguage) {
    using enum PageCategory;
    // The coach's clip b has no Spanish copy, so "es" still finds it under sfx. The outside clip
    // exists beside the content folder, yet the path that climbs to it must find nothing.
    const std::tuple<PageCategory, const char*, const char*, const char*> cases[] = {
        {teaching, "en", "p/f/a.mp3", "soundfix/f/a"},
        {teaching, "en", "g/a.mp3", "sfx/a"},
        {teaching, "es", "g/a.mp3", "sfx_es/a"},
        {teaching, "es", "b", "sfx/coach/b"},
        {storybot, "es", "viru/x/a.mp3", "viru/x/a"},
        {storybot, "en", "../outside.mp3", ""},
        {workbook, "en", "resource/workbook/sfx/a.mp3", "sfx/a"}};
    for (const auto& [category, language, path, expected] : cases) {
        HtmlCommunication::pageCategory = category;
        HtmlCommunication::language = language;
        const ClipPtr clip = SoundPlayer::HtmlPathToAudioClip(path);
        EXPECT_STRCASEEQ(clip ? clip->path().c_str() : "", expected) << path;
    }
    // The category and language of the last case still apply here. Numbering stops at the first
    // gap, so entry 3 is not reached without an entry 2. A clip that is not found gets 1 where
    // a.mp3 has its 0.5.
    EXPECT_EQ(SoundPlayer::SoundLegnth({{"0fileName", "a.mp3"}, {"1fileName", "none"}, {"3fileName", "a"}}),
              "a.mp3&0.5&1&none&1&1");
}

TEST_F(PageSounds, HoldBackTheCoinCountAndStandStillInAPause) {
    // The clip has to come first in the batch, since SayCoin is held back while it plays. The
    // coins add up to 2 + 3 = 5, and the amount x adds nothing.
    receive("playSound?0fileName=a&0category=coach&0volume=1*SayCoin?amount=4*coins?amount=2*coins?amount=3*coins?"
            "amount=x");
    EXPECT_EQ(HtmlCommunication::coinsGiven, 5);
    EXPECT_EQ(HtmlCommunication::coinsToSay, 0);
    driver.Pause(true);
    // A second is twice the clip's length, so it would have ended by now if the pause did not hold
    // it.
    engine::stepFor(1);
    EXPECT_TRUE(isPlaying());
    driver.Pause(false);
    // Long enough for the rest of the clip to play out, after which SayCoin is taken.
    engine::stepFor(0.6f);
    receive("SayCoin?amount=4");
    EXPECT_EQ(HtmlCommunication::coinsToSay, 4);
}

TEST_F(PageSounds, ASoundtracksEndCompletesTheVideoButAMissingOneFailsIt) {
    HtmlCommunication::pageCategory = PageCategory::storybot;
    receive("playSound?0fileName=viru/x/a.mp3&0category=linearSnd&0volume=1");
    engine::stepFor(0.6f);
    EXPECT_EQ(driver.state, GameSelector::State::completed);
    EXPECT_FALSE(driver.failed);
    // No step follows: a missing soundtrack has to set failed at once, as no clip will ever end to
    // complete the video.
    receive("playSound?0fileName=viru/x/none.mp3&0category=linearSnd&0volume=1");
    EXPECT_TRUE(driver.failed);
    EXPECT_FALSE(isPlaying());
}

} // namespace
} // namespace blorvy
