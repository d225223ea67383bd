// The copy engine: the walk of xcopy over the platform's find loop and CopyOneFile.
#include "common/xcopy_engine.h"

#include <vector>

#include "common/wildcard.h"
#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"

namespace platform::xcopy {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

struct Token {
    std::string text;
    bool quoted = false;
};

// Blank-separated tokens; a double quote groups blanks into a token and is dropped.
std::vector<Token> Tokenize(std::string_view arguments) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < arguments.size()) {
        if (IsBlank(arguments[i])) {
            ++i;
            continue;
        }
        Token token;
        bool inQuotes = false;
        while (i < arguments.size() && (inQuotes || !IsBlank(arguments[i]))) {
            if (arguments[i] == '"') {
                inQuotes = !inQuotes;
                token.quoted = true;
            } else {
                token.text += arguments[i];
            }
            ++i;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// One or more switches run together: "/e", "/e/c/q/y/r". False for an unknown one.
bool ApplySwitches(const std::string& text, Request& request, std::string& error) {
    std::size_t start = 1;
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        const std::string name = ToUpper(text.substr(start, end - start));
        if (name == "S") request.subfolders = true;
        else if (name == "E") request.emptyFolders = request.subfolders = true;
        else if (name == "C") request.continueOnError = true;
        else if (name == "Q") request.quiet = true;
        else if (name == "Y" || name == "-Y") {}  // nobody is asked: existing files are overwritten
        else if (name == "R") request.overwriteReadOnly = true;
        else if (name == "I") request.assumeFolder = true;
        else {
            error = "Invalid switch - /" + text.substr(start, end - start);
            return false;
        }
        start = end + 1;
    }
    return true;
}

// `path` without trailing separators (a lone root separator stays).
std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && EndsWithSeparator(path)) path.pop_back();
    return path;
}

std::string Join(const std::string& folder, const std::string& name) {
    return WithTrailingSeparator(folder) + name;
}

// Creates `folder` with every missing level above it.
bool CreateFolderPath(const std::string& folder) {
    const std::string path = WithoutTrailingSeparator(folder);
    if (path.empty() || CreateFolder(path)) return true;
    if (IsDirectory(path)) return true;
    const std::size_t separator = LastSeparatorPosition(path);
    if (separator == npos || separator == 0) return false;
    const std::string parent = path.substr(0, separator);
    if (parent.size() == 2 && parent[1] == ':') return false;  // a drive that is not there
    return CreateFolderPath(parent) && CreateFolder(path);
}

// True when `inner` is `outer` or lies below it (both absolute).
bool IsSameOrBelow(const std::string& inner, const std::string& outer) {
    const std::string a = WithTrailingSeparator(inner);
    const std::string b = WithTrailingSeparator(outer);
    return a.compare(0, b.size(), b) == 0;
}

class TreeCopy {
public:
    TreeCopy(const Request& request, Reporter& reporter, std::string pattern)
        : request_(request), reporter_(reporter), pattern_(std::move(pattern)) {}

    // Copies the matching files of `source` into `destination` and, with /s or /e, its subfolders.
    void CopyFolder(const std::string& source, const std::string& destination) {
        if (stopped_) return;
        std::vector<std::string> files;
        std::vector<std::string> folders;
        FileFinder finder;
        FindEntry entry;
        for (bool found = finder.First(Join(source, "*"), entry); found; found = finder.Next(entry)) {
            if (!entry.isDirectory) {
                if (internal::MatchesWildcard(pattern_, entry.name)) files.push_back(entry.name);
            } else if (request_.subfolders && entry.name != "." && entry.name != "..") {
                folders.push_back(entry.name);
            }
        }
        finder.Close();

        if (!files.empty() || request_.emptyFolders) {
            if (!CreateFolderPath(destination)) {
                Fail("Unable to create directory - " + destination);
                return;
            }
        }
        for (const std::string& name : files) {
            if (stopped_) return;
            CopyFile(Join(source, name), Join(destination, name));
        }
        for (const std::string& name : folders) CopyFolder(Join(source, name), Join(destination, name));
    }

    // Copies one file to `target`.
    void CopyFile(const std::string& source, const std::string& target) {
        ++matched_;
        if (!request_.overwriteReadOnly && IsReadOnly(target)) {
            Fail("Access denied - " + target);
        } else if (!CopyOneFile(source, target)) {
            Fail("Unable to copy - " + source);
        } else {
            ++copied_;
            if (!request_.quiet) reporter_.Copied(source);
        }
    }

    void Fail(const std::string& message) {
        ++failed_;
        reporter_.Error(message);
        if (!request_.continueOnError) stopped_ = true;
    }

    int Finish() {
        reporter_.Done(copied_);
        if (failed_ > 0) return kCopyFailed;
        return matched_ > 0 ? kCopied : kNothingFound;
    }

private:
    const Request& request_;
    Reporter& reporter_;
    std::string pattern_;
    std::size_t matched_ = 0;
    std::size_t copied_ = 0;
    std::size_t failed_ = 0;
    bool stopped_ = false;
};

}  // namespace

std::string_view ArgumentsOf(std::string_view commandLine) {
    std::size_t i = 0;
    while (i < commandLine.size() && IsBlank(commandLine[i])) ++i;
    bool inQuotes = false;
    while (i < commandLine.size() && (inQuotes || !IsBlank(commandLine[i]))) {
        if (commandLine[i] == '"') inQuotes = !inQuotes;
        ++i;
    }
    return commandLine.substr(i);
}

bool ParseArguments(std::string_view arguments, Request& request, std::string& error) {
    request = Request{};
    int paths = 0;
    for (const Token& token : Tokenize(arguments)) {
        if (!token.quoted && !token.text.empty() && token.text[0] == '/') {
            if (!ApplySwitches(token.text, request, error)) return false;
        } else if (paths == 0) {
            request.source = token.text;
            ++paths;
        } else if (paths == 1) {
            request.destination = token.text;
            ++paths;
        } else {
            error = "Invalid number of parameters";
            return false;
        }
    }
    if (paths == 0 || request.source.empty()) {
        error = "Invalid number of parameters";
        return false;
    }
    if (paths == 1 || request.destination.empty()) request.destination.assign(1, '.');
    return true;
}

int Run(const Request& request, Reporter& reporter) {
    // The source: a folder with a name pattern, a folder, or one file.
    const std::size_t separator = LastSeparatorPosition(request.source);
    std::string sourceFolder = separator == npos ? std::string(".") : request.source.substr(0, separator + 1);
    std::string pattern = separator == npos ? request.source : request.source.substr(separator + 1);
    bool oneFile = false;
    if (pattern.empty()) {
        pattern.assign(1, '*');
    } else if (!internal::HasWildcard(pattern)) {
        if (IsDirectory(request.source)) {
            sourceFolder = request.source;
            pattern.assign(1, '*');
        } else {
            oneFile = PathExists(request.source);
        }
    }
    if (!IsDirectory(sourceFolder) || (!oneFile && !internal::HasWildcard(pattern))) {
        reporter.Error("File not found - " + pattern);
        reporter.Done(0);
        return kBadCommand;
    }

    // The destination: a folder, a folder with "*.*", or, for one file, the new file's name.
    const std::size_t destinationSeparator = LastSeparatorPosition(request.destination);
    const std::string destinationName = destinationSeparator == npos
        ? request.destination : request.destination.substr(destinationSeparator + 1);
    std::string destinationFolder = request.destination;
    std::string destinationFile;
    if (internal::HasWildcard(destinationName)) {
        if (!internal::MatchesEverything(destinationName)) {
            reporter.Error("Invalid path - " + request.destination);
            reporter.Done(0);
            return kBadCommand;
        }
        destinationFolder = destinationSeparator == npos ? std::string(".")
                                                         : request.destination.substr(0, destinationSeparator + 1);
    } else if (oneFile && !request.assumeFolder && !destinationName.empty() && !IsDirectory(request.destination)) {
        destinationFile = request.destination;
        destinationFolder = destinationSeparator == npos ? std::string(".")
                                                         : request.destination.substr(0, destinationSeparator + 1);
    }

    TreeCopy copy(request, reporter, pattern);
    if (oneFile) {
        // Only the named file; the folders it goes into are created when missing.
        if (!CreateFolderPath(destinationFolder)) {
            copy.Fail("Unable to create directory - " + destinationFolder);
        } else {
            copy.CopyFile(request.source,
                          destinationFile.empty() ? Join(destinationFolder, pattern) : destinationFile);
        }
        return copy.Finish();
    }

    const std::string from = AbsolutePath(sourceFolder);
    const std::string to = AbsolutePath(destinationFolder);
    if (IsSameOrBelow(to, from) && (request.subfolders || IsSameOrBelow(from, to))) {
        reporter.Error(IsSameOrBelow(from, to) ? "File cannot be copied onto itself" : "Cannot perform a cyclic copy");
        reporter.Done(0);
        return kBadCommand;
    }
    copy.CopyFolder(sourceFolder, destinationFolder);
    return copy.Finish();
}

int RunArguments(std::string_view arguments, Reporter& reporter) {
    Request request;
    std::string error;
    if (!ParseArguments(arguments, request, error)) {
        reporter.Error(error);
        reporter.Done(0);
        return kBadCommand;
    }
    return Run(request, reporter);
}

}  // namespace platform::xcopy
