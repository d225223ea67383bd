#pragma once
// What xcopy prints: each file copied (unless /q), errors, and the count at the end.
#include <cstdio>

#include "common/xcopy_engine.h"

class ConsoleReporter : public platform::xcopy::Reporter {
public:
    void Copied(const std::string& source) override { std::printf("%s\n", source.c_str()); }
    void Error(const std::string& message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
    void Done(std::size_t filesCopied) override { std::printf("%zu File(s) copied\n", filesCopied); }
};
