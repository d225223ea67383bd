#pragma once
// One pass over an open NC input. The input is read in large blocks and scanned for the few bytes
// that matter (line ends where a line may start a program, the address byte, the codes);
// everything between is copied to its file in one piece.
//
// Where the codes and the address hold no CR or LF, the blocks hold the text with its line ends
// as CR LF, the form in which the outputs get it: those stretches go out unchanged, and only a
// line's head is looked at in text-mode form. Otherwise the blocks hold the text-mode text and
// every write converts it.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/text_file.h"
#include "tesslin/fifo.h"
#include "line_head.h"
#include "tesslin/split_settings.h"
#include "platform/text_digest.h"
#include "return_watch.h"
#include "text_finder.h"

namespace tesslin {

// Blocks with CR LF line ends find and match the same as text-mode blocks, as long as nothing
// searched for holds a CR or LF: then no match can take in the CR of a line end.
bool CanPassThrough(const SplitSettings& settings);

class ProgramSplitter {
public:
    static constexpr std::size_t kBlockSize = 256 * 1024;

    // `fileList` receives the path of every program file created, as a text to free with FreePathText.
    // `blockSize` is how much input is scanned at a time (grown where a line head or a code needs more).
    ProgramSplitter(const SplitSettings& settings, platform::TextFile& input, platform::TextFile& remainder,
                    CFifo& fileList, std::size_t blockSize = kBlockSize);
    ProgramSplitter(const ProgramSplitter&) = delete;
    ProgramSplitter& operator=(const ProgramSplitter&) = delete;

    // True at the end of the input; false when a program file could not be created or a write or
    // close failed. The program file still open at the end is closed without textAfter.
    bool Run();

    // Where the outputs get the input's line ends unchanged, Run adds to `digest` every byte of the
    // input it read, with its line ends as CR LF, less the empty lines it dropped: the text the
    // outputs merge back into. False (and `digest` untouched) otherwise. Before Run.
    bool DigestInput(platform::TextDigest& digest);

    enum class Output { None, Remainder, Program };
    // After a failed Run: the output that could not be created or written first, and when it was
    // a program file, its path.
    Output FailedOutput() const { return failedOutput_; }
    const std::string& FailedProgramPath() const { return failedProgramPath_; }

    // After Run: each program that ended at the return code with blocks after it that went to the
    // remainder file, in input order (return_watch.h).
    const std::vector<std::string>& ReturnWarnings() const { return returnWatch_.Warnings(); }

private:
    enum class Target { None, Remainder, Program };

    void EnsureLineHead();
    void BeginLine();
    void CopyRemainderLine();
    void CopyProgramText();
    void RefillWithinLine();
    void Compact(std::size_t keep);
    void Fill();
    void AddToDigest(std::size_t to);

    std::size_t NextCode();
    std::size_t NextLeadCandidate();
    std::size_t LaterLineStart(std::size_t position);
    bool LeadsItsLine(std::size_t lineStart, std::size_t position) const;

    void BeginEndingLine(std::size_t codeAt);
    bool SeeksEndingCodes() const;
    void LookAtEndingLine(std::size_t stop);
    bool CodeAt(const std::string& code, std::size_t at) const;

    bool StartProgram(int number);
    void EndProgram();
    void CloseProgram();
    void Fail(Output output);
    bool ReopenForAppend(const std::string& path);

    std::string_view LineHead();
    void Emit(Target target, std::size_t from, std::size_t to);
    void Flush();
    void Write(platform::TextFile& file, std::string_view text);

    const SplitSettings& settings_;
    platform::TextFile& input_;
    platform::TextFile& remainder_;
    CFifo& fileList_;

    const char address_;
    const bool passThrough_;  // blocks hold CR LF line ends (see above)
    char headText_[kLineHeadSize];  // a CR LF line head in text-mode form
    bool startsPossible_;
    bool everyLineEnds_;  // an empty code occurs in every line
    CodeFinder codeFinders_[2];  // the codes grouped by their first byte
    ByteFinder lineEndFinder_;  // with an empty address every line start may lead a program
    ByteFinder addressFinder_;  // the address byte where it may lead its line
    std::size_t context_;    // bytes of a line kept over a refill, so a code split by it is found

    // The line that ends the program: which codes it holds, told by the first code in it and, where
    // that leaves it open, a search of the rest of the line for each code alone.
    CodeFinder returnFinder_;
    CodeFinder endFinder_;
    bool endingReturn_ = false;
    bool endingEnd_ = false;
    std::size_t endingSeekFrom_ = 0;
    ReturnWatch returnWatch_;
    int programNumber_ = 0;

    platform::TextFile program_;
    std::string programPath_;
    bool programOpen_ = false;
    std::unordered_set<int> numbersSeen_;

    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;

    // The line at pos_.
    bool atLineStart_ = true;
    Target lineTarget_ = Target::None;
    bool lineHasCode_ = false;
    std::size_t lineBegin_ = 0;      // its first byte in the buffer (0 when it began in an earlier block)
    std::size_t lineClearUntil_ = 0; // [lineBegin_, lineClearUntil_) holds no line end
    std::size_t leadFrom_ = 0;       // address bytes before this belong to lines already looked at

    Target pendingTarget_ = Target::None;
    std::size_t pendingFrom_ = 0;
    std::size_t pendingTo_ = 0;

    platform::TextDigest* digest_ = nullptr;
    std::size_t digestFrom_ = 0;  // buffer bytes before this are in the digest or were dropped

    bool ok_ = true;
    Output failedOutput_ = Output::None;
    std::string failedProgramPath_;
};

}  // namespace tesslin
