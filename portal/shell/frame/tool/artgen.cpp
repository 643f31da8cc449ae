// Draws one of the installation's pictures from its SVG source at the size
// the control that shows it takes: harrowport_artgen <in.svg> <out> <w> <h>;
// the output's ending chooses PNG or JPEG (a JPEG on white). An element with
// the id "textrect" (drawn invisibly) names the picture's inner area, kept
// as the PNG text "TextRect" ("left,top,right,bottom") for stretching.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: harrowport_artgen <in.svg> <out.png> <width> <height>\n");
        return 2;
    }
    // Builds run without a display; the text of a picture still needs fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid() || width <= 0 || height <= 0) {
        std::fprintf(stderr, "cannot draw %s at %sx%s\n", argv[1], argv[3], argv[4]);
        return 1;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    svg.render(&painter);
    painter.end();
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(QFileInfo(out).absolutePath());
    const QString suffix = QFileInfo(out).suffix().toLower();
    const bool jpeg = suffix == "jpg" || suffix == "jpeg";
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    if (jpeg) {
        QImage opaque(result.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter over(&opaque);
        over.drawImage(0, 0, result);
        over.end();
        result = opaque;
    }
    if (svg.elementExists(QStringLiteral("textrect"))) {
        const QRectF box = svg.transformForElement(QStringLiteral("textrect"))
                               .mapRect(svg.boundsOnElement(QStringLiteral("textrect")));
        const QRectF view = svg.viewBoxF();
        const double sx = width / view.width(), sy = height / view.height();
        const int l = qRound((box.left() - view.left()) * sx), t = qRound((box.top() - view.top()) * sy);
        const int r = qRound((box.right() - view.left()) * sx), b = qRound((box.bottom() - view.top()) * sy);
        result.setText(QStringLiteral("TextRect"), QStringLiteral("%1,%2,%3,%4").arg(l).arg(t).arg(r).arg(b));
    }
    if (!result.save(out, jpeg ? "JPG" : "PNG", jpeg ? 92 : -1)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
