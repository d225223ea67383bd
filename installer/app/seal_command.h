#pragma once
// Moravel's command-line mode "/seal" (Linux also "--seal"): the package author seals the package
// beside the program, so that a damaged copy of it is refused before a run changes anything.
namespace moravel {

// Writes package.sha256 for the package beside the program, prints what it did and returns the
// exit code: 0 sealed, 3 refused (no command file, a link or special file in the package), 4 a
// file or the seal could not be read or written.
int RunSealCommand();

}  // namespace moravel
