#pragma once
// Putting split files back together: the remainder file with each "( INSERT PROGRAM NUMBER = %04d )"
// line replaced by that program's text, taken out of its program file without the text before
// and after it. A number that occurs twice takes the programs of its file in order.
//
// Everything works on texts as text mode reads them (LF line ends, nothing after a Ctrl-Z), and
// streams: the files are read in blocks, so memory does not grow with their size.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "tesslin/split_settings.h"

namespace platform {
class TextFile;
}

namespace tesslin {

// Why files cannot be merged exactly; `path` names the file in question.
struct MergeProblem {
    enum class Kind {
        None,
        MissingFile,    // the remainder file or a program file cannot be read
        FramingEdited,  // a program file no longer holds its programs between the texts before and after
        Ambiguous,      // the texts before and after allow more than one reading of a program file
        Stopped,        // the sink stopped the merge
    };
    Kind kind = Kind::None;
    std::string path;
};

// Receives the merged text in order, stretch by stretch.
class MergeSink {
public:
    virtual ~MergeSink() = default;
    // `text` comes from the file `path`: a program's text when `program`, else the remainder
    // file's. `begins` marks the first stretch of each program and of each run of remainder text.
    // False stops the merge.
    virtual bool Take(std::string_view text, const std::string& path, bool program, bool begins) = 0;
};

// How the merge reads the files and hands on their text: as text mode reads it, or the bytes as
// they lie in the files, nothing converted, with the texts before and after and the comment lines
// looked for with CR LF line ends, the form a split writes. A file that holds a LF without a CR
// before it, or a Ctrl-Z, then gives a text other than the CR LF form of what text mode reads.
enum class MergeLineEnds { TextMode, AsWritten };

// Merges the files that a split of settings.inputPath left beside it, framed as the settings say.
// A file that holds one program is checked while it is handed on: after a problem the sink may
// have had part of the text. With MergeLineEnds::AsWritten the texts before and after must not
// end in a CR for the merge to find what text mode finds.
MergeProblem MergePrograms(const SplitSettings& settings, MergeSink& sink,
                           MergeLineEnds lineEnds = MergeLineEnds::TextMode);

// Compares the merged text with an input file as text mode reads it. The empty lines of the input
// that lie outside programs are skipped, since a split never keeps them.
class InputComparison : public MergeSink {
public:
    explicit InputComparison(const std::string& inputPath);
    ~InputComparison() override;
    bool Opened() const;

    bool Take(std::string_view text, const std::string& path, bool program, bool begins) override;
    // After the merge: empty when the texts agree; otherwise the path of the file that holds the
    // first difference (the last file merged when the input goes on beyond the merged text).
    std::string Finish();

private:
    bool Fill();
    bool Differ(const std::string& path);

    std::unique_ptr<platform::TextFile> input_;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    char previous_ = '\n';  // the input byte before pos_; a line end at the start
    bool inProgram_ = false;
    std::string lastPath_;
    std::string difference_;
};

// The input path that a split gave this remainder file to, or empty when the name cannot be one
// ("_etc" where a split puts its name part).
std::string InputPathOfRemainder(const std::string& remainderPath);

// Where a merge of settings.inputPath goes: NAME_merged.EXT beside NAME.EXT, or with 2, 3, ...
// after "_merged" when that name is taken. Empty when every name up to 9999 is taken.
std::string FreeMergedPath(const std::string& inputPath);

}  // namespace tesslin
