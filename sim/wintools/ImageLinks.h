// The links an applied image makes (symbolic links and junctions), kept leading inside the target folder.
//
// wimlib applies no file beneath a link of the image and opens every file without following a link, so
// nothing of one apply is written through a link it made. What a link points to is the image's word,
// though: an absolute target the image did not mark as its own, or "../.." past the folder's root, would
// lead a later reader out into the host. So after the apply each link is pointed where the platform's own
// path rules would take it: an absolute target is taken from the root of the applied image (as a Windows
// link names a place on its own volume), ".." never climbs above that root, and the result is written as a
// path relative to the link's folder, so the folder can move with its machine.
#pragma once

#include <wimlib.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace orla::sim {

// The paths of the image's links, relative to its root with '/' between names ("Users/All Users"). Fails,
// before anything is applied, when the data of a file lies in none of the WIM files the image was opened
// with (a delta image without its base).
Result<std::vector<std::string>> ImageLinkPaths(WIMStruct* wim, int image);

// The target to give the link at linkPath (relative to the applied root, '/' separated) that now points to
// target, as described above: "../.." climbs only above folders of the link's own path, and no ".." follows
// a name. "." for the root itself.
std::string ConfinedLinkTarget(std::string_view linkPath, std::string_view target);

// Points every link of links, in the current folder (the applied root), at its ConfinedLinkTarget where
// that differs. A path that is no link (a name wimlib left out) is passed over; a link that cannot be
// pointed inside is removed, and the first such failure is the result.
Status KeepLinksInside(const std::vector<std::string>& links);

}  // namespace orla::sim
