/*
 * Maps an error's code to the command interpreter's wording; any code not listed, zero included,
 * reads as access denied.
 */
#include "sim/wintools/SystemMessage.h"

#include <cerrno>

namespace orla::sim {

const char* SystemMessage(const Error& error) {
    switch (error.code) {
        case ENOENT:
        case ENOTDIR:
            return "The system cannot find the path specified.";
        case EINVAL:
            return "The filename, directory name, or volume label syntax is incorrect.";
        default:
            return "Access is denied.";
    }
}

}  // namespace orla::sim
