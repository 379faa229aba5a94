#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QtEndian>
#include <cstdio>

#include "shared/app_icon.h"

namespace {

// An ICO file of one image, the PNG itself (Windows reads PNG entries since Vista): the 6-byte
// header, one 16-byte directory entry, then the image.
QByteArray icoOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QByteArray ico(22, '\0');
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, ico.data() + at); };
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, ico.data() + at); };
    put16(2, 1);                                      // an icon
    put16(4, 1);                                      // one image
    ico[6] = static_cast<char>(image.width() % 256);  // 0 means 256
    ico[7] = static_cast<char>(image.height() % 256);
    put16(10, 1);   // colour planes
    put16(12, 32);  // bits per pixel
    put32(14, static_cast<quint32>(png.size()));
    put32(18, 22);  // where the image starts
    return ico + png;
}

}  // namespace

// Writes the program's icon to the file named on the command line: a PNG, or an ICO for the
// Windows build's resource file when the name ends in .ico.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvane_make_icon OUT.png|OUT.ico\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    bool written = false;
    if (path.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive)) {
        QFile file(path);
        const QByteArray ico = icoOf(appIcon());
        written = file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size() && file.flush();
    } else {
        written = appIcon().save(path, "PNG");
    }
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
