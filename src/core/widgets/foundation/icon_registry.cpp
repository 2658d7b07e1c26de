#include "core/widgets/foundation/icon_registry.h"

#include "core/widgets/foundation/tinted_svg_icon_engine.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <cmath>

namespace oravela {

namespace {

QString resourcePath(QStringView name) { return QStringLiteral(":/icons/%1.svg").arg(name); }

// The text of each icon file, read once. An unknown name keeps an empty entry, so it is reported once.
const QByteArray& svgSource(QStringView name)
{
    static QHash<QString, QByteArray> sources;
    const QString key = name.toString();
    if (const auto found = sources.constFind(key); found != sources.cend())
        return *found;
    QFile file(resourcePath(name));
    QByteArray text;
    if (file.open(QIODevice::ReadOnly))
        text = file.readAll();
    else
        qWarning("No icon named \"%s\" in assets/icons", qUtf8Printable(key));
    return *sources.insert(key, text);
}

// The glyphs carry no fill of their own, so a fill on the root element colours every shape.
QByteArray tinted(QByteArray svg, const QColor& color)
{
    const QByteArray fill = QByteArrayLiteral("<svg fill=\"") + color.name(QColor::HexRgb).toLatin1() + "\" ";
    return svg.replace("<svg ", fill);
}

qreal screenRatio() { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; }

QPixmap transparentPixmap(int size, qreal ratio)
{
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

bool hasIcon(QStringView name) { return !name.isEmpty() && QFile::exists(resourcePath(name)); }

QPixmap iconPixmap(QStringView name, const QColor& color, int size, qreal devicePixelRatio)
{
    if (size <= 0)
        return {};
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : screenRatio();
    const QString cacheKey
        = QStringLiteral("oravela.icon/%1/%2/%3/%4").arg(name, color.name(QColor::HexArgb)).arg(size).arg(ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(cacheKey, &pixmap))
        return pixmap;
    pixmap = transparentPixmap(size, ratio);
    const QByteArray& source = svgSource(name);
    if (!source.isEmpty()) {
        QSvgRenderer renderer(tinted(source, color));
        QPainter painter(&pixmap);
        painter.setOpacity(color.alphaF());
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    QPixmapCache::insert(cacheKey, pixmap);
    return pixmap;
}

QIcon themedIcon(QStringView name, const QColor& color)
{
    return QIcon(new TintedSvgIconEngine(name.toString(), color));
}

} // namespace oravela
