// Lead bytes of the system's ANSI code page (932 on Japanese Windows).
#include "platform/mbstring.h"

#include <windows.h>

namespace platform {

bool IsLeadByte(unsigned char c) { return IsDBCSLeadByte(c) != FALSE; }

}  // namespace platform
