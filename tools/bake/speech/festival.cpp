/*
 * Speaks through a Festival child process that is driven over a socket in Scheme. festivalVoice
 * turns tokens into lexicon entries and a text, and runFestival wraps the expression in
 * bake_report, which saves the wave to a memory file and prints the segments. The reply is parsed
 * into segments, and the wave is decoded from the memory file. One process is kept between calls,
 * so whatever an expression changes in Festival lasts into the next call.
 */
#include "bake/speech/festival.h"

#include "bake/bake.h"
#include "bake/speech/voices.h"
#include "bake/text.h"

#include <algorithm>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

namespace blorvy::bake {

namespace {

/// Festival writes the sound to descriptor 3, then a line for each segment.
constexpr std::string_view kPrelude = R"(
(define (bake_report utt)
  (utt.save.wave utt "/dev/fd/3" 'riff)
  (mapcar (lambda (seg)
            (format t "segment %s %s %f\n" (item.name seg)
                    (item.feat seg "R:SylStructure.parent.parent.R:Token.parent.id") (item.feat seg "end")))
          (utt.relation.items utt 'Segment))
  (format t "succeeded\n"))
(define (bake_select_voice)
  (if (not (equal? current-voice 'cmu_us_slt_arctic_hts)) (voice_cmu_us_slt_arctic_hts)))
(define (bake_say text speed)
  (let ((usual hts_engine_params) (utt nil) (count 0))
    (set! hts_engine_params (cons (list "-r" speed) usual))
    (set! utt (utt.synth (eval (list 'Utterance 'Text text))))
    (set! hts_engine_params usual)
    (let ((token (utt.relation.first utt 'Token)))
      (while token (set! count (+ count 1)) (item.set_feat token "id" count) (set! token (item.next token))))
    utt))
)";

/// A Festival process that lives as long as the worker does: it ends when its input closes.
class Festival {
public:
    Festival() {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw Error("cannot start Festival");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // One socket end serves as the child's input, output and error stream, so error messages
        // arrive in the same reply as results. Copies made by dup2 are not close-on-exec, so they
        // outlive the exec.
        for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            posix_spawn_file_actions_adddup2(&actions, ends[1], stream);
        posix_spawn_file_actions_adddup2(&actions, mSound, 3);
        const char* arguments[] = {"festival", "--heap", "1000000", "--pipe", nullptr};
        const int failure =
            posix_spawnp(nullptr, "festival", &actions, nullptr, const_cast<char**>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        // While this process held the child's end open too, read would never report the end of the
        // stream after Festival had died.
        close(ends[1]);
        mSocket = ends[0];
        if (failure) throw Error("cannot start Festival: install the package festival");
        evaluate(kPrelude);
    }
    ~Festival() {
        close(mSocket);
        close(mSound);
    }

    /// What Festival printed.
    std::string evaluate(std::string_view scheme) {
        constexpr std::string_view kEnd = "finished\n";
        // The marker is printed after the request has been evaluated, and the flush pushes it out
        // of Festival's buffer; evaluate would otherwise wait for ever.
        const std::string request = fmt::format("{}\n(format t \"finished\\n\")\n(fflush nil)\n", scheme);
        // MSG_NOSIGNAL turns a closed socket into an error here, where SIGPIPE would end the whole
        // worker.
        if (send(mSocket, request.data(), request.size(), MSG_NOSIGNAL) < 0) throw Error("Festival has stopped");
        std::string reply;
        // A read may return part of a line or several lines, so the marker is looked for at the
        // end of all that has come so far.
        while (!reply.ends_with(kEnd)) {
            char buffer[4096];
            const ssize_t count = read(mSocket, buffer, sizeof buffer);
            if (count <= 0) throw Error("Festival has stopped: " + reply);
            reply.append(buffer, count);
        }
        return reply;
    }

    // Opening the descriptor's path under /proc gives a new file offset, so reading starts at the
    // first byte wherever Festival left its own.
    Audio sound() const { return decodeAudio(readFile(fmt::format("/proc/self/fd/{}", mSound))); }

private:
    int mSound = memfd_create("festival", MFD_CLOEXEC);
    int mSocket = -1;
};

/// A word that no dictionary holds, spelled from its phones so that the same phones always get the same entry.
std::string inventedWord(const std::vector<std::string>& phones) {
    // Digits become letters, "0" to "g" and "9" to "p", so the name has none left.
    std::string word = "qa" + digest(join(phones, " ")).substr(0, 10);
    for (char& c : word)
        if (std::isdigit(c)) c = char('g' + c - '0');
    return word;
}

} // namespace

FestivalResult runFestival(const std::string& expression) {
    // The pointer is moved out for the length of a call. If anything throws, the local owner
    // closes that process and the next call starts another.
    static std::unique_ptr<Festival> kept;
    // After a failure its state is unknown, so the process is only kept on success.
    std::unique_ptr<Festival> festival = kept ? std::move(kept) : std::make_unique<Festival>();
    const std::string reply = festival->evaluate("(bake_report " + expression + ")");
    // bake_report prints this line last, so without it the Scheme stopped early, and the first
    // line of the reply serves as the message.
    if (reply.find("succeeded\n") == std::string::npos) throw Error("Festival: " + split(reply, '\n')[0]);

    FestivalResult result{festival->sound()};
    for (const std::string& line : split(reply, '\n')) {
        const std::vector<std::string> words = splitWords(line);
        // A line such as "segment ax 2 0.35" gives phone "ax" of token 2, ending at 0.35 s; other
        // lines are passed over.
        if (words.size() == 4 && words[0] == "segment")
            result.segments.push_back({words[1], words[2], toNumber(words[3])});
    }
    kept = std::move(festival);
    return result;
}

FestivalText festivalText(const std::vector<Token>& words) {
    std::string entries, text;
    for (const Token& word : words) {
        std::string name = word.name;
        if (!word.phones.empty()) {
            name = inventedWord(word.phones);
            entries += fmt::format("(lex.add.entry (list \"{}\" nil (lex.syllabify.phstress '({}))))", name,
                                   replaceAll(join(word.phones, " "), "ax0", "ax"));
        }
        text += name + word.after + ' ';
    }
    // A quote would end the Scheme string that holds the text, and a backslash would escape what
    // follows. The entries keep their quotes, as they are code.
    std::erase_if(text, [](char c) { return c == '"' || c == '\\'; });
    return {entries, text};
}

// The speed is the inverse of the stretch: a stretch of 2 is passed as 0.5000. The entries come
// before bake_say because the lexicon must know the invented words when the text is spoken.
Utterance festivalVoice(const std::vector<Token>& words, double stretch) {
    const auto [entries, text] = festivalText(words);
    FestivalResult said =
        runFestival(fmt::format("(begin (bake_select_voice) {} (bake_say \"{}\" {:.4f}))", entries, text, 1 / stretch));

    Utterance result{std::move(said.audio)};
    double start = 0;
    for (const FestivalSegment& segment : said.segments) {
        // bake_say numbers tokens from 1, so "3" becomes index 2 and the "0" of a pause becomes
        // -1. Only ends are reported, so a segment starts where the one before it ended.
        result.segments.push_back({segment.phone, int(toNumber(segment.token)) - 1, start, segment.end});
        start = segment.end;
    }
    return result;
}

} // namespace blorvy::bake
