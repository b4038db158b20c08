// The UNIX modes a captured image carries, so that programs captured into an image still run once applied.
// An apply gives each file the mode it was captured with; an image holding a device, a pipe, a socket or a
// set-user-ID or set-group-ID file would make more of the machine than files and folders, so it is not
// applied at all.
#pragma once

#include <wimlib.h>

#include "platform/Result.h"

namespace orla::sim {

// Fails (EINVAL, naming the first such entry) when the image holds anything but files, folders and links,
// or a set-ID mode; an entry without a stored mode is a plain file or folder.
Status CheckImageModes(WIMStruct* wim, int image);

}  // namespace orla::sim
