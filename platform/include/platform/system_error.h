#pragma once
// The system's own words for why a call failed, for records that a person reads later (the
// journal of a run): "Permission denied" on Linux, "Access is denied." on Windows.
#include <string>

namespace platform {

// Forgets this thread's last failure, so that LastErrorText afterwards tells whether the calls in
// between recorded one.
void ClearLastError();

// The text of this thread's last failure, UTF-8, without a line end; empty when none is recorded.
// Linux: errno as the C library words it in English; Windows: GetLastError() as FormatMessage
// words it.
std::string LastErrorText();

// The text of one error code: an errno value on Linux, a Win32 error code on Windows (such as a
// registry call returns). "error N" when the system has no text for it.
std::string ErrorText(long code);

}  // namespace platform
