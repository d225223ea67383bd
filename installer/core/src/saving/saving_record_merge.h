#pragma once
// The records of a run planned in two parts: the phases planned at the start, and the registry
// and deletion phases planned afresh just before they act.
#include "saved_generation.h"

namespace moravel {

// Whether the generation records anything that putting the target back would change: a run
// without such a record keeps the previous generation (its undo stays the undo).
bool ChangesAnything(const SavedGeneration& generation);

// `later` (the records of the phases planned afresh) merged into `generation`: the copy's records
// and the folder times taken before it stay.
SavedGeneration MergedRecords(SavedGeneration generation, const SavedGeneration& later);

// The same records (what the state file holds of them), token and status aside.
bool SameRecords(const SavedGeneration& a, const SavedGeneration& b);

}  // namespace moravel
