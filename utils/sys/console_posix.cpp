// Linux: the C library buffers output that is not a terminal already.
#include "sys/console.h"

namespace sys {

Console& StandardConsole() {
    static Console console;
    return console;
}

}  // namespace sys
