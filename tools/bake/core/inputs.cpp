#include "bake/core/inputs.h"

#include "bake/bake.h"
#include "bake/text.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace blorvy::bake {

namespace fs = std::filesystem;

namespace {

/// In the output folder, beside the record of what each file is.
constexpr const char* kKept = ".inputs";
constexpr const char* kEnd = "end";

/// SHA-256 of many pieces in a row.
class Digest {
public:
    Digest() : mContext(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
        if (!mContext || EVP_DigestInit_ex(mContext.get(), EVP_sha256(), nullptr) != 1) throw Error("out of memory");
    }

    void add(std::string_view bytes) { EVP_DigestUpdate(mContext.get(), bytes.data(), bytes.size()); }

    std::string digits() {
        unsigned char hash[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_DigestFinal_ex(mContext.get(), hash, &size);
        std::string result;
        for (unsigned int i = 0; i < size; ++i) result += fmt::format("{:02x}", hash[i]);
        return result;
    }

private:
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> mContext;
};

std::string digestOfSources(const fs::path& source) {
    std::vector<std::string> files;
    std::error_code failure;
    for (fs::recursive_directory_iterator entry(source, failure), end; !failure && entry != end;
         entry.increment(failure))
        if (entry->is_regular_file()) files.push_back(entry->path().lexically_relative(source));
    std::sort(files.begin(), files.end());
    Digest digest;
    digest.add(failure ? "unlisted\n" : "");
    for (const std::string& file : files) {
        // A file that cannot be read counts as such, and the steps that read it report it.
        std::string bytes;
        try {
            bytes = readFile(source / file);
        } catch (const Error&) {
            bytes = "unreadable";
        }
        digest.add(fmt::format("{}\n{}\n", file, bytes.size()));
        digest.add(bytes);
    }
    return digest.digits();
}

/// When a folder last had a name added or taken away, or a file was written.
std::string stampOf(const fs::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return "missing";
    return fmt::format("{} {} {}.{:09} {}", status.st_dev, status.st_ino, status.st_mtim.tv_sec, status.st_mtim.tv_nsec,
                       status.st_size);
}

std::vector<std::string> fieldsOf(const std::string& line, size_t count) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; fields.size() + 1 < count && (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

} // namespace

Inputs::Inputs(const fs::path& source, const std::string& program, const std::vector<std::string>& only)
    : mSource(source), mSources(digestOfSources(source)) {
    std::vector<std::string> steps = only;
    std::sort(steps.begin(), steps.end());
    mHead = fmt::format("sources\t{}\nprogram\t{}\nsteps\t{}\n", mSources, program, join(steps, " "));
}

std::optional<size_t> Inputs::unchangedIn(const fs::path& output) const try {
    const std::string kept = readFile(output / kKept);
    if (!kept.starts_with(mHead) || !kept.ends_with(std::string("\n") + kEnd + "\n")) return std::nullopt;
    std::optional<size_t> files;
    for (const std::string& line : split(std::string_view(kept).substr(mHead.size()), '\n')) {
        const std::vector<std::string> field = fieldsOf(line, 3);
        if (field[0] == "installed" && field.size() == 3) {
            if (digest(readFile(field[2])) != field[1]) return std::nullopt;
        } else if (field[0] == "stamp" && field.size() == 3) {
            if (stampOf(output / field[2]) != field[1]) return std::nullopt;
        } else if (field[0] == "files" && field.size() == 2) {
            files = std::stoul(field[1]);
        } else if (field[0] == kEnd) {
            return files;
        } else if (!field[0].empty()) {
            return std::nullopt;
        }
    }
    return std::nullopt;
} catch (const std::exception&) {
    // Missing, unreadable or damaged: the bake is done whole.
    return std::nullopt;
}

void Inputs::forget(const fs::path& output) {
    std::error_code missing;
    fs::remove(output / kKept, missing);
}

void Inputs::keep(const fs::path& output, const std::map<std::string, std::string>& installed,
                  const std::set<std::string>& folders, size_t files) const {
    // Sources that changed while the steps read them may have been read half old and half new.
    if (digestOfSources(mSource) != mSources) return;
    std::string text = mHead;
    for (const auto& [file, digits] : installed) text += fmt::format("installed\t{}\t{}\n", digits, file);
    text += fmt::format("files\t{}\n", files);
    // The file is there before the folders are stamped, and is then written in place, which leaves the folder's
    // time as it was.
    writeFile(output / kKept, "");
    std::vector<std::string> stamped = {".", ".baked", ".manifest"};
    stamped.insert(stamped.end(), folders.begin(), folders.end());
    for (const std::string& name : stamped) text += fmt::format("stamp\t{}\t{}\n", stampOf(output / name), name);
    text += std::string(kEnd) + "\n";
    std::ofstream out(output / kKept, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
    out.write(text.data(), text.size());
    out.close();
    if (!out) forget(output);
}

} // namespace blorvy::bake
