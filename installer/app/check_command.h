#pragma once
// Moravel's command-line mode "/check" (Linux also "--check"): checks the package beside the
// program and prints its findings instead of showing the dialog.
namespace moravel {

// Checks the package beside the program (its folder, as the dialog finds it), prints the report
// to the console and returns the exit code: 0 without findings, 4 with any, 3 without a command file.
int RunCheckCommand();

}  // namespace moravel
