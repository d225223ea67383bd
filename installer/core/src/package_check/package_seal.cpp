/*
 * Writes a package's seal, a list of SHA-256 digests by name, and checks a package against it.
 * SealPackage and VerifyPackageSeal both take the names on disk from ListPackage, so sealing and
 * checking cover the same set. Both first build an EmptiedFolders from the command file, since
 * files that opening the package deletes must count neither as unlisted nor as missing. A name has
 * '/' between levels in the seal and in a SealProblem, and the platform's separator for file
 * access and display. DamagedPackageRefusal turns a verification's first problem into the text of
 * a refusal.
 */
#include "moravel/package_seal.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>

#include "moravel/moravel_texts.h"
#include "package_tree.h"
#include "platform/durable_file.h"
#include "platform/encoding.h"
#include "platform/entry_kind.h"
#include "platform/exit_code.h"
#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/sha256.h"
#include "platform/system_error.h"
#include "relative_path.h"
#include "seal_file_format.h"

namespace moravel {
namespace {

using seal_format::IsSealableName;

// IsSealableName spells these two folder names out itself, as "files/" and "NoUpdateFiles/": a
// name changed here alone makes everything below that folder unsealable.
constexpr char kFilesFolder[] = "files";
constexpr char kProtectedFolder[] = "NoUpdateFiles";

// One name of the package that a seal covers.
struct PackageFile {
    std::string name;  // '/' between levels
    std::string path;  // the platform's form
    platform::EntryKind kind = platform::EntryKind::File;
};

std::string Join(const std::string& folder, const std::string& name) {
    return folder + platform::PathSeparator() + name;
}

// The platform's separator as '/', whole characters only: in code page 932 a backslash may be
// the second byte of a character. (A backslash in a Linux name stays, and makes no sealable name.)
std::string ToSealSeparators(std::string_view relative) {
    // In code page 932 the bytes 0x83 0x5C are one character: the lead byte takes its partner
    // along in the same turn, so 0x5C is never tested as a separator. A lead byte that ends the
    // text has no partner and is copied like a plain byte.
    std::string name;
    for (std::size_t i = 0; i < relative.size(); ++i) {
        const char c = relative[i];
        if (platform::IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < relative.size()) {
            name += c;
            name += relative[++i];
        } else {
            name += c == platform::PathSeparator() ? '/' : c;
        }
    }
    return name;
}

// '/' is never the second byte of a character.
std::string FromSealSeparators(std::string name) {
    std::replace(name.begin(), name.end(), '/', platform::PathSeparator());
    return name;
}

// The folders of the empty-folder block whose plain files opening the package deletes (those
// that stay inside the files folder), known by their identity: a name may reach one by another
// spelling or through a link inside the package.
class EmptiedFolders {
public:
    EmptiedFolders(const std::string& packageFolder, const CommandFile& file) {
        const std::string filesFolder = Join(packageFolder, kFilesFolder) + platform::PathSeparator();
        for (const std::vector<std::string>& block : file.emptyFolderBlocks) {
            for (const std::string& line : block) {
                platform::FileIdentity identity;
                // The line is tested as text before any path made from it is looked up;
                // FolderStaysInside then judges where the folder really lies. A line that fails a
                // test drops out, and the files it names stay covered by the seal.
                if (IsContainedRelativePath(line) && platform::IsDirectory(filesFolder + line) &&
                    platform::FolderStaysInside(filesFolder, filesFolder + line) &&
                    platform::GetFileIdentity(filesFolder + line, identity)) {
                    identities_.push_back(identity);
                }
            }
        }
    }

    // `path` lies directly in one of the folders.
    bool Holds(const std::string& path) {
        if (identities_.empty()) return false;
        const std::size_t separator = platform::LastSeparatorPosition(path);
        if (separator == std::string::npos) return false;
        // Only the direct parent counts: with "A" emptied, "files\A\x.txt" asks about "files\A"
        // and is held, while "files\A\B\y.txt" asks about "files\A\B" and is not, unless the block
        // names that folder too.
        const std::string folder = path.substr(0, separator);
        const auto known = answers_.find(folder);
        if (known != answers_.end()) return known->second;
        platform::FileIdentity identity;
        const bool holds = platform::GetFileIdentity(folder, identity) &&
                           std::find(identities_.begin(), identities_.end(), identity) != identities_.end();
        // Failures are kept as well as hits, so each folder is looked up once however many files
        // it has. An object therefore serves one pass over a package that does not change
        // meanwhile.
        answers_.emplace(folder, holds);
        return holds;
    }

private:
    std::vector<platform::FileIdentity> identities_;
    std::map<std::string, bool> answers_;  // by folder path
};

// Every name of the package a seal covers, sorted: the command file, and every entry of "files"
// and "NoUpdateFiles" but the folders, links and special files included (they are told, not
// read). What the empty-folder block deletes is left out.
std::vector<PackageFile> ListPackage(const std::string& packageFolder, EmptiedFolders& emptied) {
    std::vector<PackageFile> files;
    const std::string commandFile = Join(packageFolder, kCommandFileName);
    if (const platform::EntryKind kind = platform::EntryKindOf(commandFile); kind != platform::EntryKind::Missing) {
        files.push_back({kCommandFileName, commandFile, kind});
    }
    // The seal file lies beside these trees and is never listed: it could not hold its own digest.
    for (const char* top : {kFilesFolder, kProtectedFolder}) {
        const std::string topPath = Join(packageFolder, top);
        const platform::EntryKind topKind = platform::EntryKindOf(topPath);
        if (topKind != platform::EntryKind::Folder) {
            // A top name that is no folder is listed bare, as "files". IsSealableName wants
            // "files/" in front, so sealing refuses it and verification reports it as NotListed. A
            // missing top folder is skipped without a word.
            if (topKind != platform::EntryKind::Missing) files.push_back({top, topPath, topKind});
            continue;
        }
        for (const PackageEntry& entry : WalkPackageTree(topPath)) {
            if (entry.kind == platform::EntryKind::Folder) continue;
            const std::string path = Join(topPath, entry.relative);
            // The block deletes every name in the folder but links.
            if (entry.kind != platform::EntryKind::Link && emptied.Holds(path)) continue;
            files.push_back({std::string(top) + "/" + ToSealSeparators(entry.relative), path, entry.kind});
        }
    }
    // Folder entries may come in any order; sorted names give the same package the same seal.
    std::sort(files.begin(), files.end(), [](const PackageFile& a, const PackageFile& b) { return a.name < b.name; });
    return files;
}

bool ReadWhole(const std::string& path, std::string& bytes) {
    // Binary mode hands ReadSealLines the bytes untranslated; it deals with CR LF itself.
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

const char* KindText(platform::EntryKind kind) {
    switch (kind) {
        case platform::EntryKind::Link: return "a link";
        case platform::EntryKind::Fifo: return "a FIFO (named pipe)";
        case platform::EntryKind::Device: return "a device";
        case platform::EntryKind::Socket: return "a socket";
        // WalkPackageTree passes on such an entry when a folder lists a name but asking for its
        // kind finds nothing.
        case platform::EntryKind::Missing: return "a name the file layer cannot reach";
        case platform::EntryKind::Folder:
        case platform::EntryKind::File: break;
    }
    return "no plain file";
}

// A name where a person reads it, in the code page: the platform's separators, and control
// characters as \xNN, so that a name cannot add lines to a message or a journal.
std::string PlaceOf(const std::string& name) {
    std::string place;
    for (const char c : FromSealSeparators(name)) {
        // As a signed char, a byte from 0x80 up would be negative and pass for a control
        // character. A line feed, 0x0A, comes out as "\x0A": the high half is 0, the low half 10,
        // the digit 'A'.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            static constexpr char kDigits[] = "0123456789ABCDEF";
            place += "\\x";
            place += kDigits[byte >> 4];
            place += kDigits[byte & 0x0F];
        } else {
            place += c;
        }
    }
    return place;
}

std::string ShownPlace(const std::string& name) { return platform::AnsiToUtf8(PlaceOf(name)); }

}  // namespace

// Strikes each name met on disk off the list the seal gives; what is left on the list afterwards
// was not met.
SealVerification VerifyPackageSeal(const std::string& packageFolder, const CommandFile& file) {
    SealVerification verification;
    const std::string sealPath = Join(packageFolder, kSealFileName);
    const platform::EntryKind sealKind = platform::EntryKindOf(sealPath);
    // A package without a seal comes back with no problems, so DamagedPackageRefusal does not
    // refuse it.
    if (sealKind == platform::EntryKind::Missing) return verification;
    verification.sealed = true;
    std::string bytes;
    // Without the list there is nothing to compare, so this one problem stands for the whole
    // package.
    if (sealKind != platform::EntryKind::File || !ReadWhole(sealPath, bytes)) {
        verification.problems.push_back({SealProblemKind::Unreadable, kSealFileName, 0});
        return verification;
    }
    seal_format::SealLines lines = seal_format::ReadSealLines(bytes);
    std::vector<SealProblem> problems;
    EmptiedFolders emptied(packageFolder, file);
    for (const PackageFile& present : ListPackage(packageFolder, emptied)) {
        const auto listed = lines.digests.find(present.name);
        if (listed == lines.digests.end()) {
            problems.push_back({SealProblemKind::NotListed, present.name, 0});
            continue;
        }
        std::string digest;
        // The kind is tested first so that only plain files are opened: opening a FIFO that nobody
        // writes to can block.
        if (present.kind != platform::EntryKind::File || !platform::FileSha256(present.path, digest)) {
            problems.push_back({SealProblemKind::Unreadable, present.name, 0});
        } else if (digest != listed->second) {
            problems.push_back({SealProblemKind::Differs, present.name, 0});
        } else {
            ++verification.verified;
        }
        // Comes last because `listed` is used up to here. Unreadable and differing files are
        // struck off as well, or the loop below would report them again.
        lines.digests.erase(listed);
    }
    // What is listed and was not met: gone, or no longer where a walk of the package finds it.
    for (const auto& [name, digest] : lines.digests) {
        const std::string path = Join(packageFolder, FromSealSeparators(name));
        // ListPackage left these files out, so a seal that lists them still has them here, whether
        // they were deleted already or not.
        if (emptied.Holds(path)) continue;
        // A name can exist and yet not be met, for instance behind a linked folder, which the walk
        // does not enter, or in another case ("files/a.txt" for "files/A.txt") where the file
        // system ignores case.
        const bool gone = platform::EntryKindOf(path) == platform::EntryKind::Missing;
        problems.push_back({gone ? SealProblemKind::Missing : SealProblemKind::Unreadable, name, 0});
    }
    std::sort(problems.begin(), problems.end(),
              [](const SealProblem& a, const SealProblem& b) { return a.name < b.name; });
    // Bad lines go first, in line order, then the files by name. DamagedPackageRefusal shows only
    // the front one, so a bad line hides a differing file there.
    verification.problems = std::move(lines.problems);
    verification.problems.insert(verification.problems.end(), problems.begin(), problems.end());
    return verification;
}

// The place is code page text, which a caller converts before joining it to UTF-8. Only BadLine
// carries a line number; the other kinds carry 0 and a name.
std::string SealProblemPlace(const SealProblem& problem) {
    if (problem.kind == SealProblemKind::BadLine) return std::string(kSealFileName) + ":" + std::to_string(problem.line);
    return PlaceOf(problem.name);
}

std::string SealProblemText(const SealProblem& problem) {
    switch (problem.kind) {
        case SealProblemKind::Differs: return "its bytes differ from package.sha256";
        case SealProblemKind::Missing: return "package.sha256 lists it, and the package lacks it";
        case SealProblemKind::NotListed: return "package.sha256 does not list it";
        case SealProblemKind::Unreadable:
            return problem.name == kSealFileName ? "package.sha256 cannot be read"
                                                 : "package.sha256 lists it, and it is no plain file that can be read";
        case SealProblemKind::BadLine:
            // ReadSealLines leaves the name empty for a line it cannot parse and fills it in for a
            // repeated one.
            return problem.name.empty() ? "not a line of sha256sum's format naming a file of the package"
                                        : "names " + ShownPlace(problem.name) + " a second time";
    }
    return std::string();
}

std::optional<std::string> DamagedPackageRefusal(const std::string& packageFolder, const CommandFile& file) {
    const SealVerification verification = VerifyPackageSeal(packageFolder, file);
    if (verification.problems.empty()) return std::nullopt;
    const SealProblem& first = verification.problems.front();
    return std::string(kTextDamagedPackage) + "\n" + platform::AnsiToUtf8(SealProblemPlace(first)) + ": " +
           SealProblemText(first);
}

// Works in three steps, each entered only when the one before left the report empty: judge all
// names, digest all files, write the seal. Each of the first two runs to its end, so one report
// tells everything that step found.
SealOutcome SealPackage(const std::string& packageFolder) {
    CommandFile file;
    if (!ReadCommandFile(CommandFilePath(packageFolder), file, kMainReader)) {
        return {platform::kExitRefused, std::string(kTextNoCommandFile) + "\n"};
    }
    EmptiedFolders emptied(packageFolder, file);
    const std::vector<PackageFile> files = ListPackage(packageFolder, emptied);
    SealOutcome outcome;
    for (const PackageFile& present : files) {
        // The kind goes before the name, so a link called "files" is reported as a link and not as
        // a bad name.
        if (present.kind != platform::EntryKind::File) {
            outcome.report += ShownPlace(present.name) + ": " + KindText(present.kind) + ", which a seal cannot vouch for\n";
        } else if (!IsSealableName(present.name)) {
            outcome.report += ShownPlace(present.name) + ": a name a seal cannot hold\n";
        }
    }
    if (!outcome.report.empty()) {
        outcome.exitCode = platform::kExitRefused;
        outcome.report += "not sealed: nothing was written\n";
        return outcome;
    }
    std::string seal;
    for (const PackageFile& present : files) {
        std::string digest;
        if (!platform::FileSha256(present.path, digest)) {
            outcome.report += ShownPlace(present.name) + ": cannot be read: " + platform::LastErrorText() + "\n";
            continue;
        }
        seal += seal_format::SealLine(digest, present.name);
    }
    const std::string sealPath = Join(packageFolder, kSealFileName);
    // A seal lacking the unread files would later report them as NotListed, so one failure keeps
    // the whole seal from being written and leaves an earlier one as it was.
    if (!outcome.report.empty()) {
        outcome.exitCode = platform::kExitFailed;
        outcome.report += "not sealed: nothing was written\n";
    } else if (!platform::WriteFileDurably(sealPath, seal)) {
        outcome.exitCode = platform::kExitFailed;
        outcome.report = "cannot write " + platform::AnsiToUtf8(sealPath) + ": " + platform::LastErrorText() + "\n";
    } else {
        outcome.exitCode = platform::kExitDone;
        // The count takes in the command file: with three files below "files" it says 4.
        outcome.report = "sealed: " + std::to_string(files.size()) + " files in " + platform::AnsiToUtf8(sealPath) + "\n";
    }
    return outcome;
}

}  // namespace moravel
