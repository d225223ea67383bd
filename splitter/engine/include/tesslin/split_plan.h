#pragma once
// What a split of settings.inputPath would write, worked out without writing anything: the files
// it would create or replace, and what in the input or beside it deserves a warning before the
// files go to the machine. Programs are found by the split's own rules (line_head.h) and its own
// searches, in memory bounded whatever the length of the input's lines.
#include <cstdint>
#include <string>
#include <vector>

#include "tesslin/split_settings.h"

namespace tesslin {

// What an output name is, where a write would not simply make or replace a file of its own.
struct OutputHazard {
    enum class Kind { None, Link, Folder, SharedFile };
    Kind kind = Kind::None;
    std::uint64_t links = 0;  // SharedFile: how many names the file has

    // A write through the name would change another name's file too: the split refuses it before
    // it writes anything. (A folder it cannot open anyway.)
    bool WritesThrough() const { return kind == Kind::Link || kind == Kind::SharedFile; }
    // "is a link", "is a folder", "has 2 hard links"; empty for None.
    std::string Text() const;
};

struct PlannedFile {
    enum class Existing { New, Same, Differs };

    std::string path;
    bool remainder = false;
    int number = 0;           // the program's number (not for the remainder file)
    std::string name;         // the comment of the program's first line, "(FACE TOP)"; empty without one
    OutputHazard hazard;      // what stands at the name, looked at after the input was read
    // Only with PlanDetail::CompareExisting:
    std::uint64_t lines = 0;  // as written, text before and after included
    std::uint64_t bytes = 0;
    Existing existing = Existing::New;
};

enum class PlanDetail {
    // The files' names and what stands at them: what a split must know before it writes. Only
    // program starts are looked for, so the warnings leave out a program that ends at the return
    // code with blocks after it (the split finds those as it writes).
    Names,
    // Everything: each file's lines and bytes, whether it exists with exactly these, every warning.
    CompareExisting,
};

struct SplitPlan {
    std::vector<PlannedFile> programs;  // one per program number, in order of first appearance
    PlannedFile remainder;
    int programCount = 0;               // programs found, a repeated number counted each time
    std::vector<std::string> warnings;  // one line each, without a "warning:" prefix
};

// False when the input cannot be opened.
bool PlanSplit(const SplitSettings& settings, SplitPlan& plan, PlanDetail detail);

// "O0100": a program's number as its file name writes it.
std::string ProgramLabel(int number);

OutputHazard CheckOutputName(const std::string& path);

}  // namespace tesslin
