// The command line of the system's copy command.
#include "platform/path.h"
#include "platform/process.h"

namespace platform {

std::string SystemCopyCommandLine(const SystemCopy& copy) {
    return "xcopy \"" + copy.source + "\" \"" + WithTrailingSeparator(copy.destinationFolder) + "*.*\" " +
           copy.switches;
}

}  // namespace platform
