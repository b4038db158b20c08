/*
 * Loads bitmaps by resource number from a replaceable source, which defaults to image files in the
 * program's resources folder.
 */
#include "Artwork.h"

#include <QCoreApplication>
#include <QDir>
#include <mutex>

namespace orla::ui {

namespace {

std::mutex sourceMutex;
ArtworkSource currentSource;

// The shipped pictures lie beside the program in resources/ as <number>.png (or .bmp).
QImage ShippedArtwork(int resource) {
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/resources"));
    // PNG is tried before BMP, so when both files exist the PNG is used.
    for (const char* extension : {".png", ".bmp"}) {
        QImage image(folder.filePath(QString::number(resource) + QLatin1String(extension)));
        if (!image.isNull()) return image;
    }
    return {};
}

}  // namespace

QImage LoadArtwork(int resource) {
    ArtworkSource source;
    {
        std::lock_guard lock(sourceMutex);
        // The source is copied under the lock and called outside it, so a slow source does not
        // block SetArtworkSource.
        source = currentSource;
    }
    return source ? source(resource) : ShippedArtwork(resource);
}

void SetArtworkSource(ArtworkSource source) {
    std::lock_guard lock(sourceMutex);
    currentSource = std::move(source);
}

}  // namespace orla::ui
