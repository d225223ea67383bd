#pragma once
// Moving files between the target and its generation without reaching outside the target and
// without losing what a file is (owner, mode, links). Internal to the saving.
#include <string>

#include "platform/file_in_use.h"

#include "saved_generation.h"

namespace moravel::saving {

using moravel::WrittenStamp;

// Whether the folder that holds the target's `relative` name lies inside the target once its
// links are followed (the name itself may be a link: it is moved as one, never followed).
bool ParentStaysInside(const std::string& targetFolder, const std::string& relative);

// The topmost folder link among the folders of the target's `relative` name that leads out of
// the target (relative to the target); empty when there is none.
std::string OutwardLinkAbove(const std::string& targetFolder, const std::string& relative);

// Moves the target's `from` to `to` in the generation: a rename where it can (the file itself,
// its metadata and links with it); across volumes a copy with its metadata made at `partial`,
// renamed into place whole, then `from` removed, so that a kill leaves either a whole saved file
// or the original in place. `notKept` receives what could not be kept ("hard links", ...),
// empty when everything was. The rename is retried while another program holds `from` for a
// moment (`note` hears of each retry); a file held longer is not saved at all.
bool SaveAside(const std::string& from, const std::string& to, const std::string& partial, std::string* notKept,
               const platform::RetryNote& note = {});
// Puts the saved `from` back at the target's `to` (gone already): a rename where it can, else a
// copy with its metadata, then `from` removed (a read-only one too). A kill leaves `from` whole.
bool PutBack(const std::string& from, const std::string& to, std::string* notKept);

// The state of the target's `name` as undo compares it: present or not, size and write time
// (a link: present only).
WrittenStamp StampOf(const std::string& targetFolder, const std::string& name);

// Copies `from` to `to` with its metadata, made at `partial` (see PartialPath) and renamed into
// place whole; `from` stays.
bool SaveCopy(const std::string& from, const std::string& to, const std::string& partial, std::string* notKept);

// A fresh name in the generation of `targetFolder` for a copy on its way to its place: never one
// of the saved names, never in the target.
std::string PartialPath(const std::string& targetFolder);

}  // namespace moravel::saving
