#include "program_splitter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "line_head.h"
#include "path_text.h"
#include "program_comment.h"
#include "tesslin/output_path.h"

namespace tesslin {

namespace {

char AddressOf(const std::string& programAddress) {
    return programAddress.empty() ? '\0' : programAddress.front();
}

bool HoldsLineEndByte(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}  // namespace

bool CanPassThrough(const SplitSettings& settings) {
    return !HoldsLineEndByte(settings.returnCode) && !HoldsLineEndByte(settings.endCode) &&
           AddressOf(settings.programAddress) != '\r';
}

ProgramSplitter::ProgramSplitter(const SplitSettings& settings, platform::TextFile& input,
                                 platform::TextFile& remainder, CFifo& fileList, std::size_t blockSize)
    : settings_(settings),
      input_(input),
      remainder_(remainder),
      fileList_(fileList),
      address_(AddressOf(settings.programAddress)),
      passThrough_(CanPassThrough(settings)),
      // A lead byte is never a blank or a tab, and a line end counts as no lead byte at all.
      startsPossible_(address_ != ' ' && address_ != '\t' && address_ != '\n'),
      everyLineEnds_(settings.returnCode.empty() || settings.endCode.empty()),
      lineEndFinder_('\n'),
      addressFinder_(address_, true),
      context_(std::max(settings.returnCode.size(), settings.endCode.size())),
      returnWatch_(settings.returnCode),
      // Room for a whole line head, and for a whole code beside the kept context.
      capacity_(std::max({blockSize, 2 * kLineHeadSize, 4 * context_})),
      buffer_(new char[capacity_]) {
    if (context_ > 0) --context_;
    if (!settings.returnCode.empty()) returnFinder_.Add(settings.returnCode);
    if (!settings.endCode.empty()) endFinder_.Add(settings.endCode);
    if (!everyLineEnds_) {
        codeFinders_[0].Add(settings.returnCode);
        CodeFinder& group = settings.endCode.front() == settings.returnCode.front() ? codeFinders_[0] : codeFinders_[1];
        group.Add(settings.endCode);
    }
}

bool ProgramSplitter::DigestInput(platform::TextDigest& digest) {
    if (!passThrough_) return false;
    digest_ = &digest;
    return true;
}

// Adds the buffer bytes from digestFrom_ up to `to`.
void ProgramSplitter::AddToDigest(std::size_t to) {
    if (digest_ == nullptr || to <= digestFrom_) return;
    digest_->Add(std::string_view(buffer_.get() + digestFrom_, to - digestFrom_));
    digestFrom_ = to;
}

bool ProgramSplitter::Run() {
    while (ok_) {
        if (atLineStart_) {
            EnsureLineHead();
            if (pos_ == end_) break;
            BeginLine();
        } else if (pos_ == end_) {
            if (eof_) break;
            RefillWithinLine();
        } else if (lineTarget_ == Target::Program) {
            CopyProgramText();
        } else {
            CopyRemainderLine();
        }
    }
    // A last line without line end that holds a code still ends its program.
    if (ok_ && !atLineStart_ && lineTarget_ == Target::Program && lineHasCode_) EndProgram();
    if (!atLineStart_ && lineTarget_ == Target::Remainder) returnWatch_.RemainderLineDone();
    returnWatch_.Close();
    AddToDigest(end_);  // all that was read: bytes left unwritten make the digests differ
    Flush();
    if (programOpen_) CloseProgram();
    return ok_;
}

// At a line start: have the line's head in the buffer (its first 511 bytes, or up to its line end).
void ProgramSplitter::EnsureLineHead() {
    while (!eof_) {
        const std::size_t available = end_ - pos_;
        // With CR LF line ends, one byte more shows whether a CR LF ends a head of full size.
        if (available >= kLineHeadSize + (passThrough_ ? 1 : 0)) return;
        if (std::memchr(buffer_.get() + pos_, '\n', available) != nullptr) return;
        Compact(0);
        Fill();
    }
}

// The head of the line at pos_ as text mode reads it: up to and with its line end, at most
// kLineHeadSize bytes.
std::string_view ProgramSplitter::LineHead() {
    return TextLineHead(buffer_.get() + pos_, end_ - pos_, passThrough_, headText_);
}

void ProgramSplitter::BeginLine() {
    const std::string_view head = LineHead();
    if (startsPossible_ && LeadByte(head) == address_) {
        if (!StartProgram(ProgramNumber(head, address_))) return;
    }
    if (!programOpen_ && head.front() == '\n') {  // an empty line outside programs is dropped
        AddToDigest(pos_);
        pos_ += passThrough_ ? 2 : 1;
        digestFrom_ = pos_;
        return;
    }
    atLineStart_ = false;
    lineTarget_ = programOpen_ ? Target::Program : Target::Remainder;
    lineHasCode_ = programOpen_ && everyLineEnds_;
    lineBegin_ = pos_;
    lineClearUntil_ = pos_;
    if (lineHasCode_) {  // every line ends its program: which codes it holds is still to be seen
        endingReturn_ = false;
        endingEnd_ = false;
        endingSeekFrom_ = pos_;
    }
}

void ProgramSplitter::CopyRemainderLine() {
    const void* lineEnd = std::memchr(buffer_.get() + pos_, '\n', end_ - pos_);
    const std::size_t stop =
        lineEnd == nullptr ? end_ : static_cast<std::size_t>(static_cast<const char*>(lineEnd) - buffer_.get()) + 1;
    Emit(Target::Remainder, pos_, stop);
    returnWatch_.AddRemainderText(std::string_view(buffer_.get() + pos_, stop - pos_));
    pos_ = stop;
    atLineStart_ = lineEnd != nullptr;
    if (atLineStart_) returnWatch_.RemainderLineDone();
}

// Inside a program: copies up to the next place where something may happen.
void ProgramSplitter::CopyProgramText() {
    const char* text = buffer_.get();
    if (lineHasCode_) {  // this line ends the program at its line end
        const void* lineEnd = std::memchr(text + pos_, '\n', end_ - pos_);
        if (lineEnd == nullptr) {
            LookAtEndingLine(end_);
            Emit(Target::Program, pos_, end_);
            pos_ = end_;
            return;
        }
        const std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(lineEnd) - text) + 1;
        LookAtEndingLine(stop);
        Emit(Target::Program, pos_, stop);
        pos_ = stop;
        atLineStart_ = true;
        EndProgram();
        returnWatch_.ProgramEnded(programNumber_, endingReturn_, endingEnd_);
        return;
    }

    for (;;) {
        const std::size_t code = NextCode();
        const std::size_t lead = NextLeadCandidate();
        const std::size_t event = std::min(code, lead);
        if (event == kNotFound) {
            // Nothing here ends or starts a program. The last, unfinished line is looked at once
            // its beginning is complete.
            const std::size_t lastLineEnd = std::string_view(text + pos_, end_ - pos_).rfind('\n');
            if (lastLineEnd == kNotFound) {
                Emit(Target::Program, pos_, end_);
                pos_ = end_;
            } else {
                Emit(Target::Program, pos_, pos_ + lastLineEnd + 1);
                pos_ += lastLineEnd + 1;
                atLineStart_ = true;
            }
            return;
        }

        const std::size_t lineStart = LaterLineStart(event);
        if (lineStart == kNotFound) {  // the current line
            if (event == code) {
                lineHasCode_ = true;
                BeginEndingLine(code);
                return;
            }
            leadFrom_ = event + 1;  // an address byte inside a line starts nothing
            continue;
        }
        if (event != code && !LeadsItsLine(lineStart, event)) {
            leadFrom_ = event + 1;
            continue;
        }
        // The lines before go to the program file as they are; that line is looked at on its own.
        Emit(Target::Program, pos_, lineStart);
        pos_ = lineStart;
        atLineStart_ = true;
        return;
    }
}

// Whether the byte at `position` is the lead byte of the line beginning at `lineStart`.
bool ProgramSplitter::LeadsItsLine(std::size_t lineStart, std::size_t position) const {
    if (position - lineStart >= kLineHeadSize) return false;
    for (std::size_t i = lineStart; i < position; ++i) {
        if (buffer_[i] != ' ' && buffer_[i] != '\t') return false;
    }
    return true;
}

// The first code of the line that ends the program lies at `codeAt`: the codes that start there,
// and where the rest of the line is to be searched from.
void ProgramSplitter::BeginEndingLine(std::size_t codeAt) {
    endingReturn_ = CodeAt(settings_.returnCode, codeAt);
    endingEnd_ = CodeAt(settings_.endCode, codeAt);
    endingSeekFrom_ = codeAt + 1;
}

// Only a line that holds the return code and not the end code needs to be known whole.
bool ProgramSplitter::SeeksEndingCodes() const {
    return !endingEnd_ && (endingReturn_ ? !endFinder_.Empty() : !returnFinder_.Empty());
}

// The piece of the ending line up to `stop` (its line end, or the buffer's end).
void ProgramSplitter::LookAtEndingLine(std::size_t stop) {
    if (!SeeksEndingCodes()) return;
    const char* text = buffer_.get();
    // A match that starts at or after `stop` lies in a later line: no code spans a line end.
    if (!endingReturn_) endingReturn_ = returnFinder_.Next(text, endingSeekFrom_, end_) < stop;
    if (endingReturn_ && !endFinder_.Empty()) endingEnd_ = endFinder_.Next(text, endingSeekFrom_, end_) < stop;
    // A code cut by the buffer's end starts in its last context_ bytes: searched again after the refill.
    endingSeekFrom_ = std::max(endingSeekFrom_, stop > context_ ? stop - context_ : 0);
}

bool ProgramSplitter::CodeAt(const std::string& code, std::size_t at) const {
    if (code.empty() || code.size() > end_ - at || std::memcmp(buffer_.get() + at, code.data(), code.size()) != 0) {
        return false;
    }
    return code.size() < 2 || std::memchr(buffer_.get() + at, '\n', code.size() - 1) == nullptr;
}

void ProgramSplitter::RefillWithinLine() {
    std::size_t keep = 0;
    // The bytes of the line before the refill: a code split by it is found with them.
    if (lineTarget_ == Target::Program && (!lineHasCode_ || SeeksEndingCodes())) {
        keep = std::min(context_, pos_ - lineBegin_);
    }
    Compact(keep);
    lineBegin_ = 0;
    lineClearUntil_ = pos_;
    Fill();
}

// Moves [pos_ - keep, end_) to the front of the buffer.
void ProgramSplitter::Compact(std::size_t keep) {
    Flush();
    const std::size_t from = pos_ - keep;
    AddToDigest(from);
    digestFrom_ = digestFrom_ > from ? digestFrom_ - from : 0;
    if (from > 0) std::memmove(buffer_.get(), buffer_.get() + from, end_ - from);
    end_ -= from;
    pos_ = keep;
    leadFrom_ = leadFrom_ > from ? leadFrom_ - from : 0;
    for (CodeFinder& finder : codeFinders_) finder.Forget();
    returnFinder_.Forget();
    endFinder_.Forget();
    endingSeekFrom_ = endingSeekFrom_ > from ? endingSeekFrom_ - from : 0;
    lineEndFinder_.Forget();
    addressFinder_.Forget();
}

void ProgramSplitter::Fill() {
    while (end_ < capacity_) {
        // Fewer than two free bytes leave the rest for the next fill (a LF may come as CR LF).
        if (passThrough_ && capacity_ - end_ < 2) return;
        const std::size_t got = passThrough_ ? input_.ReadTextCrLf(buffer_.get() + end_, capacity_ - end_)
                                             : input_.ReadText(buffer_.get() + end_, capacity_ - end_);
        if (got == 0) {
            eof_ = true;
            return;
        }
        end_ += got;
    }
}

// First code match in the current line or after it.
std::size_t ProgramSplitter::NextCode() {
    std::size_t first = kNotFound;
    for (CodeFinder& finder : codeFinders_) {
        if (!finder.Empty()) first = std::min(first, finder.Next(buffer_.get(), lineBegin_, end_));
    }
    return first;
}

// A position whose line may start a program: an address byte, or with an empty address every
// line start. Lines are only looked at when their beginning lies in the buffer.
std::size_t ProgramSplitter::NextLeadCandidate() {
    if (!startsPossible_) return kNotFound;
    if (address_ == '\0') {
        const std::size_t found = lineEndFinder_.Next(buffer_.get(), std::max(pos_, leadFrom_), end_);
        return found != kNotFound && found + 1 < end_ ? found + 1 : kNotFound;
    }
    // Behind any byte but a line end, a blank or a tab an address byte leads no line.
    return addressFinder_.Next(buffer_.get(), std::max(pos_, leadFrom_), end_);
}

// Start of the line that holds `position`, or kNotFound when it is the current line.
std::size_t ProgramSplitter::LaterLineStart(std::size_t position) {
    const std::size_t from = std::max(pos_, lineClearUntil_);
    if (position <= from) return kNotFound;  // a code split by a refill starts before pos_
    const std::size_t lineEnd = std::string_view(buffer_.get() + from, position - from).rfind('\n');
    if (lineEnd == kNotFound) {
        lineClearUntil_ = position;
        return kNotFound;
    }
    return from + lineEnd + 1;
}

bool ProgramSplitter::StartProgram(int number) {
    if (programOpen_) EndProgram();
    if (!ok_) return false;
    programPath_ = OutputPath(settings_.inputPath, ProgramNamePart(number));
    // A number seen again in this run continues the file this run made for it.
    const bool seen = !numbersSeen_.insert(number).second;
    if (seen ? !ReopenForAppend(programPath_) : !program_.OpenForWrite(programPath_)) {
        Fail(Output::Program);
        return false;
    }
    programOpen_ = true;
    programNumber_ = number;
    returnWatch_.Close();
    if (!seen) fileList_.Push(NewPathText(programPath_));
    Write(program_, settings_.textBefore);
    Write(remainder_, ProgramComment(number));
    return ok_;
}

void ProgramSplitter::EndProgram() {
    Write(program_, settings_.textAfter);
    CloseProgram();
}

// The close writes the last buffered text: the program file is complete only when it succeeds.
void ProgramSplitter::CloseProgram() {
    programOpen_ = false;
    if (!program_.Close()) Fail(Output::Program);
}

void ProgramSplitter::Fail(Output output) {
    if (ok_) {
        failedOutput_ = output;
        if (output == Output::Program) failedProgramPath_ = programPath_;
    }
    ok_ = false;
}

bool ProgramSplitter::ReopenForAppend(const std::string& path) {
    // At the end of what the file holds, without reading it: a Ctrl-Z in the text before or after
    // would stop a read short, and reading it all again at every start would take time in
    // proportion to the square of the input.
    return program_.OpenForAppend(path);
}

void ProgramSplitter::Emit(Target target, std::size_t from, std::size_t to) {
    if (from == to) return;
    if (target == pendingTarget_ && pendingTo_ == from) {
        pendingTo_ = to;
        return;
    }
    Flush();
    pendingTarget_ = target;
    pendingFrom_ = from;
    pendingTo_ = to;
}

void ProgramSplitter::Flush() {
    if (pendingTarget_ == Target::None) return;
    platform::TextFile& file = pendingTarget_ == Target::Program ? program_ : remainder_;
    pendingTarget_ = Target::None;
    const std::string_view text(buffer_.get() + pendingFrom_, pendingTo_ - pendingFrom_);
    if (!passThrough_) {
        Write(file, text);
    } else if (!file.WriteBytes(text)) {
        Fail(&file == &program_ ? Output::Program : Output::Remainder);
    }
}

void ProgramSplitter::Write(platform::TextFile& file, std::string_view text) {
    Flush();
    if (!file.WriteText(text)) Fail(&file == &program_ ? Output::Program : Output::Remainder);
}

}  // namespace tesslin
