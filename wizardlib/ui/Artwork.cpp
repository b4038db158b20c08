#include "Artwork.h"

#include <QCoreApplication>
#include <QDir>
#include <mutex>

namespace orla::ui {

namespace {

std::mutex sourceMutex;
ArtworkSource currentSource;

// The shipped bitmaps lie in the resources folder as <number>.bmp (or .png), beside the program under
// resources/ or in the source tree's resources/bitmaps.
QImage ShippedArtwork(int resource) {
    const QStringList folders = {QCoreApplication::applicationDirPath() + QStringLiteral("/resources"),
                                 QStringLiteral(ORLA_RESOURCE_DIR "/bitmaps")};
    for (const QString& folder : folders)
        for (const char* extension : {".bmp", ".png"}) {
            QImage image(QDir(folder).filePath(QString::number(resource) + QLatin1String(extension)));
            if (!image.isNull()) return image;
        }
    return {};
}

}  // namespace

QImage LoadArtwork(int resource) {
    ArtworkSource source;
    {
        std::lock_guard lock(sourceMutex);
        source = currentSource;
    }
    return source ? source(resource) : ShippedArtwork(resource);
}

void SetArtworkSource(ArtworkSource source) {
    std::lock_guard lock(sourceMutex);
    currentSource = std::move(source);
}

}  // namespace orla::ui
