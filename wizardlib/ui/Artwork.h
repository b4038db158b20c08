// Bitmaps by resource number: the main window's artwork 171-174, the warning icon 141, the done marks.
#pragma once

#include <QImage>
#include <functional>

namespace orla::ui {

using ArtworkSource = std::function<QImage(int resource)>;

// The bitmap of the resource number; a null image when the program has no such bitmap.
QImage LoadArtwork(int resource);
// Replaces where bitmaps come from (tests draw their own); an empty source restores the shipped one.
void SetArtworkSource(ArtworkSource source);

}  // namespace orla::ui
