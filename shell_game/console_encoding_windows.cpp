// SPDX-License-Identifier: MIT
#include "console_encoding.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace shell_game {

std::unique_ptr<TextConversion> console_conversion()
{
    // A Windows console shows UTF-8 once its code pages say so, so the texts need no conversion. Both
    // calls fail when the process has no console, and then the bytes go to a pipe or a file as UTF-8.
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
    // The streams carry the program's bytes as they stand, with no "\n" made into "\r\n". A stream that is
    // not open fails here too, and its first read or write reports that.
    for (const int fd : {0, 1, 2})
        _setmode(fd, _O_BINARY);
    return nullptr;
}

}  // namespace shell_game
