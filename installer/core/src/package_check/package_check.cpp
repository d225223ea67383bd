/*
 * Checks a package folder without changing it and turns the findings into a text report.
 * CheckPackage reads the command file once and hands its lines to the line checks, which gather
 * the names that the folder check then compares with the package; the seal is verified last. All
 * of them add to one list of findings, which is sorted at the end so that the report comes out in
 * a steady order. The helpers at the top make names from the command file or the disk printable.
 */
#include "moravel/package_check.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#include "moravel/command_file.h"
#include "package_check_parts.h"
#include "moravel/package_seal.h"
#include "platform/encoding.h"
#include "platform/path.h"
#include "platform/text_file.h"

namespace moravel {
namespace check_detail {
namespace {

// Length of the UTF-8 character at `i`, 0 when the bytes there are no character.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // The caller must pass an index inside the text: this byte is read before any length check.
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;  // the range of the second byte
    // C0 and C1 are left out because they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The size test comes first, so a character cut off at the end of the text is refused before
    // its missing bytes are read.
    if (i + length > s.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t length = Utf8Length(s, i);
        if (length == 0) return false;
        // Steps over whole characters, so a continuation byte met here has no lead byte and makes
        // the text invalid.
        i += length;
    }
    return true;
}

std::string Escaped(unsigned char c) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned>(c));
    return text;
}

}  // namespace

void CheckEndOfFileMark(const std::string& path, std::vector<CheckFinding>& findings) {
    std::ifstream in(path, std::ios::binary);
    // Reads the raw bytes, since the lines from the text reader already stop at the mark. A file
    // that cannot be opened gives no bytes and so no finding.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t mark = bytes.find('\x1A');
    // A lone mark at the end, as old editors write it, hides nothing.
    if (mark == std::string::npos || bytes.find_first_not_of(" \t\r\n\x1A", mark) == std::string::npos) return;
    const auto line = 1 + std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(mark), '\n');
    AddFinding(findings, static_cast<int>(line), FindingSeverity::Error,
               "a Ctrl-Z byte ends the command file here: no reader reads the text after it");
}

// Tests a name by a round trip: bytes the code page cannot represent do not come back unchanged
// from UTF-8.
bool CodePageHolds(std::string_view name) {
    const std::string utf8 = platform::AnsiToUtf8(name);
    return IsValidUtf8(utf8) && platform::Utf8ToAnsi(utf8) == name;
}

std::string Quoted(std::string_view ansi) {
    const std::string utf8 = platform::AnsiToUtf8(ansi);
    std::string text = "'";
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = Utf8Length(utf8, i);
        // Control characters and broken bytes are written as escapes, so a name cannot break up
        // the report's lines: a tab becomes \x09. Only one byte is passed over, so that a valid
        // character right after a broken byte still shows as itself.
        if (length == 0 || c < 0x20 || c == 0x7F) {
            text += Escaped(c);
            ++i;
        } else {
            text.append(utf8, i, length);
            i += length;
        }
    }
    return text + "'";
}

void AddFinding(std::vector<CheckFinding>& findings, int line, FindingSeverity severity, std::string text) {
    CheckFinding finding;
    finding.line = line;
    finding.severity = severity;
    finding.text = std::move(text);
    findings.push_back(std::move(finding));
}

}  // namespace check_detail

int PackageCheckResult::Count(FindingSeverity severity) const {
    return static_cast<int>(
        std::count_if(findings.begin(), findings.end(), [&](const CheckFinding& f) { return f.severity == severity; }));
}

PackageCheckResult CheckPackage(const std::string& packageFolder) {
    PackageCheckResult result;
    const std::string path = CommandFilePath(packageFolder);
    platform::TextFile file;
    if (!file.OpenForRead(path)) {
        CheckFinding finding;
        finding.place = kCommandFileName;
        finding.severity = FindingSeverity::Error;
        finding.text = "there is no command file in the package folder";
        result.findings.push_back(std::move(finding));
        // The later checks all depend on the lines of the command file, so this is the only
        // finding of such a package.
        return result;
    }
    result.commandFileFound = true;
    // The lines as every reader of the installer reads them (text mode: Ctrl-Z ends the file).
    std::vector<std::string> lines;
    for (std::string line; file.ReadLine(line);) lines.push_back(line);
    file.Close();

    check_detail::CheckEndOfFileMark(path, result.findings);
    check_detail::CommandFileNames names;
    check_detail::CheckCommandLines(lines, result.findings, names);
    check_detail::CheckPackageFolders(packageFolder, names, result.findings);
    // A sealed package: every file that differs from the seal, is missing or is not listed.
    const SealVerification seal = VerifyPackageSeal(packageFolder, ParseCommandFile(lines, kMainReader));
    result.sealed = seal.sealed;
    result.sealVerified = seal.verified;
    for (const SealProblem& problem : seal.problems) {
        CheckFinding finding;
        const std::string quoted = check_detail::Quoted(SealProblemPlace(problem));
        // Quoted is used for its escaping only, and the quotes at both ends are cut off. It
        // returns at least those two characters, so the length cannot go below zero.
        finding.place = quoted.substr(1, quoted.size() - 2);
        finding.severity = FindingSeverity::Error;
        finding.text = SealProblemText(problem);
        result.findings.push_back(std::move(finding));
    }
    // Command-file lines in line order (findings of one line in the order found), then the
    // folders' names in name order, whatever order the file system lists them in.
    const auto key = [](const CheckFinding& f) {
        return std::make_pair(f.line == 0 ? INT_MAX : f.line, f.line == 0 ? f.place : std::string());
    };
    std::stable_sort(result.findings.begin(), result.findings.end(),
                     [&](const CheckFinding& a, const CheckFinding& b) { return key(a) < key(b); });
    return result;
}

std::string FormatCheckReport(const PackageCheckResult& result) {
    std::string report;
    for (const CheckFinding& finding : result.findings) {
        report += finding.line != 0 ? std::string(kCommandFileName) + ":" + std::to_string(finding.line)
                                    : finding.place;
        report += finding.severity == FindingSeverity::Error ? ": error: " : ": warning: ";
        report += finding.text + "\n";
    }
    // Without a command file the check returned before it looked at the seal, so nothing can be
    // said about it.
    if (result.commandFileFound) {
        report += std::string(kSealFileName) + ": note: " +
                  (result.sealed ? "the package is sealed; " + std::to_string(result.sealVerified) + " files match the seal"
                                 : std::string("the package is not sealed")) +
                  "\n";
    }
    report += std::to_string(result.Count(FindingSeverity::Warning)) + " warnings, " +
              std::to_string(result.Count(FindingSeverity::Error)) + " errors\n";
    return report;
}

}  // namespace moravel
