// Renders the application icon's SVG to square PNGs, one per size asked for, so the launcher's
// bitmap icons are drawn from the one drawing at build time and never kept in the repository.
// Usage: render-icon ICON.svg OUTPUT_FOLDER SIZE... ; writes OUTPUT_FOLDER/SIZExSIZE/apps/NAME.png
// with NAME the SVG's file name without its extension, the layout of an icon theme.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

namespace {

constexpr int LARGEST_SIZE = 4096;

QImage render(QSvgRenderer& svg, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, size, size));
    return image;
}

bool save(const QImage& image, const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

int fail(const char* message, const QString& detail) {
    std::fprintf(stderr, "render-icon: %s%s\n", message, qPrintable(detail));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        return fail("usage: render-icon ICON.svg OUTPUT_FOLDER SIZE...", {});
    const QString source = QString::fromLocal8Bit(argv[1]);
    QSvgRenderer svg(source);
    if (!svg.isValid())
        return fail("cannot read the drawing ", source);
    const QString name = QFileInfo(source).completeBaseName();
    const QDir output(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        bool isNumber = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&isNumber);
        if (!isNumber || size < 1 || size > LARGEST_SIZE)
            return fail("not a size in pixels: ", QString::fromLocal8Bit(argv[i]));
        const QString path = output.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(name));
        if (!save(render(svg, size), path))
            return fail("cannot write ", path);
    }
    return 0;
}
