#pragma once
// A program's command line read once, against a table of its modes: which mode the words choose
// and with what values, or help, or the version, or a usage error naming the offending word. The
// usage of every mode comes from the same table, in this system's spelling of switches.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class SwitchValue {
    None,   // a flag: "/undo"
    Text,   // "/dir=FOLDER": a value that is not empty
    Count,  // "/wait=SECONDS": a whole number, 0 or more
};

struct SwitchSpec {
    std::string name;         // lower case, without the prefix
    SwitchValue value = SwitchValue::None;
    std::string placeholder;  // the value's name in the usage ("FOLDER")
};

struct ModeSpec {
    // The switch that chooses the mode; empty for the mode the program runs without one (at most
    // one such mode). Where several modes' switches stand on a line, the first in the table wins.
    std::string name;
    std::vector<SwitchSpec> switches;  // what may go with it, each optional
    // The mode's free words in the usage ("FILE..."); empty when it takes none. A mode with words
    // is chosen only by its switch as the first word: the words follow it.
    std::string words;
    bool wordsRequired = false;  // without any word the line is a usage error
};

struct CommandLineChoice {
    enum class Outcome { Mode, Help, Version, UsageError };
    Outcome outcome = Outcome::Mode;
    std::string mode;                           // the chosen mode's name ("" for the one without)
    std::map<std::string, std::string> values;  // the mode's switches given, by name ("" for a flag)
    std::vector<std::string> words;             // its free words, in order
    std::string error;                          // usage error: one line naming the word, no line end

    bool Has(std::string_view name) const { return values.find(std::string(name)) != values.end(); }
    std::optional<std::string> Value(std::string_view name) const;
    // The value of a Count switch (checked by the parse), or nothing when it was not given.
    std::optional<unsigned> Count(std::string_view name) const;
};

// Reads the words (SplitCommandLine) against the table. Switch names go without regard to ASCII
// case; a value follows '=' ("/dir FOLDER" is a usage error that shows "/dir=FOLDER"). "/?" and
// "/help" anywhere ask for help, "/version" for the version (on Linux also "--help", "-h" and
// "--version"). Any word that looks like a switch ("/x", "-x", "--x") and is none of the mode's is
// a usage error, unless the mode takes words and the word is taken for a path (on Linux a word
// starting with '/' that names an existing file or holds a further '/'; anywhere one starting with
// '-' that names an existing file).
CommandLineChoice ParseCommandLine(const std::vector<std::string>& words, const std::vector<ModeSpec>& modes);

// "usage: PROGRAM ..." and one line per mode, then the help and version lines; each line ends
// with '\n'.
std::string CommandLineUsage(std::string_view program, const std::vector<ModeSpec>& modes);

// A switch as this system spells it: "/name" on Windows, "--name" on Linux.
std::string SwitchSpelling(std::string_view name);

}  // namespace platform
