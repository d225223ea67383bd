#pragma once
// An unguessable token from the system's random source, so that a program can tell the records
// its own runs wrote from ones planted beside them.
#include <cstddef>
#include <string>

namespace platform {

// `bytes` random bytes from the system's source as lower-case hex (twice as many characters);
// empty when the source cannot be read.
std::string RandomToken(std::size_t bytes = 16);

}  // namespace platform
