// The command line of xcopy: paths and switches.
#include <vector>

#include "common/xcopy_engine.h"
#include "platform/mbstring.h"

namespace platform::xcopy {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

struct Token {
    std::string text;
    std::size_t switches = std::string::npos;  // where the first '/' outside quotes stands
    bool quotedSwitch = false;                  // a quote in the switches: never a valid switch
};

// Blank-separated tokens; a double quote groups blanks into a token and is dropped.
std::vector<Token> Tokenize(std::string_view arguments) {
    // Quotes are dropped while the text is built, so `switches` indexes the stored text, not the
    // input: `"A B"/e` gives the text `A B/e` and position 3. An unclosed quote runs to the end of
    // the input.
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
                if (token.switches != std::string::npos) token.quotedSwitch = true;
            } else {
                // Only the first '/' is noted; ParseSwitches splits the later ones. A quoted '/'
                // stays part of the path.
                if (arguments[i] == '/' && !inQuotes && token.switches == std::string::npos) {
                    token.switches = token.text.size();
                }
                token.text += arguments[i];
            }
            ++i;
        }
        // An empty pair of quotes still makes a token with empty text, which ParseArguments then
        // counts as a path.
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// One switch without its '/'. False when unknown.
bool ApplySwitch(const std::string& name, Request& request) {
    if (name == "S") request.subfolders = true;
    else if (name == "E") request.emptyFolders = request.subfolders = true;
    else if (name == "C") request.continueOnError = true;
    else if (name == "Q") request.quiet = true;
    else if (name == "Y" || name == "-Y") {}  // nobody is asked: existing files are overwritten
    else if (name == "R") request.overwriteReadOnly = true;
    else if (name == "I") request.assumeFolder = true;
    else return false;
    return true;
}

// A switch of several letters ("/SE") is taken letter by letter when each one is known.
bool ApplyLetters(const std::string& name, Request& request) {
    // ApplySwitch has already refused a single letter by the time this runs.
    if (name.size() < 2) return false;
    // Works on a copy, so a run with one unknown letter sets nothing: "/SX" leaves `request`
    // without /s.
    Request changed = request;
    for (const char letter : name) {
        if (!ApplySwitch(std::string(1, letter), changed)) return false;
    }
    request = changed;
    return true;
}

void AddPath(const std::string& path, int& paths, Request& request) {
    if (paths == 0) request.source = path;
    else if (paths == 1) request.destination = path;
    // Counts past two without storing, which lets ParseArguments refuse a third path.
    ++paths;
}

}  // namespace

// Skips the program's name by the same quote rule as Tokenize. The result is a view into
// `commandLine` and keeps its leading blanks: `"a b" SRC` gives ` SRC`.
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

// Switches ahead of a bad one stay applied to `request` when this returns false. Empty input is
// valid and changes nothing.
bool ParseSwitches(std::string_view switches, Request& request, std::string& error) {
    std::size_t start = 0;
    while (start < switches.size()) {
        if (switches[start] != '/') {
            error = "Invalid parameter - " + std::string(switches.substr(start));
            return false;
        }
        // For "/e/c" the first round ends at 2 and takes "e", the second takes "c". A '/' with
        // nothing behind it gives an empty name, which is refused.
        std::size_t end = switches.find('/', start + 1);
        if (end == std::string_view::npos) end = switches.size();
        const std::string given(switches.substr(start + 1, end - start - 1));
        const std::string name = ToUpper(given);
        if (!ApplySwitch(name, request) && !ApplyLetters(name, request)) {
            error = "Invalid switch - /" + given;
            return false;
        }
        start = end;
    }
    return true;
}

bool ParseArguments(std::string_view arguments, Request& request, std::string& error) {
    // Nothing of the caller's earlier request survives, even when parsing fails.
    request = Request{};
    int paths = 0;
    for (const Token& token : Tokenize(arguments)) {
        // A '/' outside quotes starts the switches, also right after a path.
        const std::size_t slash = token.switches;
        // Without a switch `slash` is npos and substr takes the whole text; at 0 the token holds
        // no path. "DST\/e" has it at 4, leaving the path "DST\".
        if (slash != 0) AddPath(token.text.substr(0, slash), paths, request);
        if (slash == std::string::npos) continue;
        if (token.quotedSwitch) {
            error = "Invalid switch - " + token.text.substr(slash);
            return false;
        }
        if (!ParseSwitches(token.text.substr(slash), request, error)) return false;
    }
    // The count alone is not enough: `""` as the first path is counted but leaves the source
    // empty.
    if (paths == 0 || paths > 2 || request.source.empty()) {
        error = "Invalid number of parameters";
        return false;
    }
    // A missing or empty destination means the current folder.
    if (paths == 1 || request.destination.empty()) request.destination.assign(1, '.');
    return true;
}

int RunArguments(std::string_view arguments, Reporter& reporter) {
    Request request;
    std::string error;
    if (!ParseArguments(arguments, request, error)) {
        reporter.Error(error);
        // Done is reported for refused arguments too, as Run does when it refuses a request.
        reporter.Done(0);
        return kBadCommand;
    }
    return Run(request, reporter);
}

}  // namespace platform::xcopy
