#pragma once
// Putting split files back together: the remainder file with each "( INSERT PROGRAM NUMBER = %04d )"
// line replaced by that program's text, taken out of its program file without the text before
// and after it. A number that occurs twice takes the programs of its file in order.
//
// Everything works on texts as text mode reads them (LF line ends, nothing after a Ctrl-Z).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tesslin/split_settings.h"

namespace tesslin {

// Why files cannot be merged exactly; `path` names the file in question.
struct MergeProblem {
    enum class Kind {
        None,
        MissingFile,    // the remainder file or a program file cannot be read
        FramingEdited,  // a program file no longer holds its programs between the texts before and after
        Ambiguous,      // the texts before and after allow more than one reading of a program file
    };
    Kind kind = Kind::None;
    std::string path;
};

// The merged text as pieces of the files read, in order.
struct MergedText {
    struct Piece {
        std::string_view text;
        std::size_t file;  // index into `paths`
        bool program;      // a program's text (else a stretch of the remainder file)
    };
    std::vector<std::string> paths;     // [0] the remainder file, then the program files
    std::vector<std::string> contents;  // their texts, as the pieces point into them
    std::vector<Piece> pieces;

    std::string Text() const;
};

// The input path that a split gave this remainder file to, or empty when the name cannot be one
// ("_etc" where a split puts its name part).
std::string InputPathOfRemainder(const std::string& remainderPath);

// Merges the files that a split of settings.inputPath left beside it, framed as the settings say.
// `merged` is filled only when the result is Kind::None.
MergeProblem MergePrograms(const SplitSettings& settings, MergedText& merged);

// Compares the merged text with an input as text mode reads it. The empty lines of the input that
// lie outside programs are skipped, since a split never keeps them. Empty when equal; otherwise the
// path of the file that holds the first difference.
std::string FirstDifference(const MergedText& merged, std::string_view input);

// Where a merge of settings.inputPath goes: NAME_merged.EXT beside NAME.EXT, or with 2, 3, ...
// after "_merged" when that name is taken. Empty when every name up to 9999 is taken.
std::string FreeMergedPath(const std::string& inputPath);

// Creates `path` (never replacing a file) and writes the merged text in text mode. False when it
// exists already or the text did not reach it whole.
bool WriteMerged(const MergedText& merged, const std::string& path);

// Reads a whole file in text mode; false when it cannot be opened.
bool ReadWholeText(const std::string& path, std::string& text);

}  // namespace tesslin
