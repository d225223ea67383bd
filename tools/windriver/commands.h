#pragma once
// The subcommands. Each takes its arguments after the subcommand's name and returns the exit
// status: 0 done, 1 window or control missing, timed out or refused, 2 bad arguments.
#include <string>
#include <vector>

namespace windriver {

using Arguments = std::vector<std::wstring>;

struct Command {
    const char* name;
    std::size_t minArguments;
    std::size_t maxArguments;
    const char* usage;
    int (*run)(const Arguments& arguments);
};

const std::vector<Command>& Commands();

}  // namespace windriver
