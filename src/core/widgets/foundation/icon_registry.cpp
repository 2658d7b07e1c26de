#include "core/widgets/foundation/icon_registry.h"

#include "core/widgets/foundation/rendered_icon_store.h"
#include "core/widgets/foundation/tinted_svg_icon_engine.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QSvgRenderer>

#include <cmath>
#include <memory>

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
    // Read as a resource rather than through a file: a start reads some 35 of them.
    const QResource resource(resourcePath(name));
    const QByteArray bytes = resource.uncompressedData();
    QByteArray text(bytes.constData(), bytes.size());
    if (!resource.isValid())
        qWarning("No icon named \"%s\" in assets/icons", qUtf8Printable(key));
    return *sources.insert(key, text);
}

// The glyphs carry no fill of their own, so a fill on the root element colours every shape.
QByteArray tinted(QByteArray svg, const QColor& color)
{
    const QByteArray fill = QByteArrayLiteral("<svg fill=\"") + color.name(QColor::HexRgb).toLatin1() + "\" ";
    return svg.replace("<svg ", fill);
}

// A parsed icon in one colour, kept so another size, ratio or opacity of it parses nothing again. Kept for a
// bounded number of colours and names: a parsed glyph is a few paths.
QSvgRenderer& tintedRenderer(QStringView name, const QColor& color)
{
    constexpr qsizetype keptRenderers = 256;
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    QString key = name.toString();
    key += u'/';
    key += color.name(QColor::HexRgb);
    if (const auto found = renderers.constFind(key); found != renderers.cend())
        return **found;
    if (renderers.size() >= keptRenderers)
        renderers.clear();
    auto renderer = std::make_shared<QSvgRenderer>(tinted(svgSource(name), color));
    return **renderers.insert(key, std::move(renderer));
}

qreal screenRatio() { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; }

QPixmap transparentPixmap(int size, qreal ratio)
{
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A change to how an icon is drawn here changes the store's format too, or pixels of earlier runs come back.
QPixmap drawn(const RenderedIconKey& key, const QColor& color)
{
    QPixmap pixmap = transparentPixmap(key.size, key.ratio);
    if (!svgSource(key.name).isEmpty()) {
        QPainter painter(&pixmap);
        painter.setOpacity(color.alphaF());
        tintedRenderer(key.name, color).render(&painter, QRectF(0, 0, key.size, key.size));
    }
    return pixmap;
}

// From an earlier run's store when it drew this icon from the same file, else drawn and given to the store.
QPixmap storedOrDrawn(const RenderedIconKey& key, const QColor& color)
{
    RenderedIconStore* store = currentRenderedIconStore();
    const QByteArray& source = svgSource(key.name);
    if (!store || source.isEmpty())
        return drawn(key, color);
    if (const QImage stored = store->find(key, source); !stored.isNull()) {
        // As a drawn one, it keeps its alpha channel even when no pixel is see-through.
        QPixmap pixmap = QPixmap::fromImage(stored, Qt::NoOpaqueDetection);
        pixmap.setDevicePixelRatio(key.ratio);
        return pixmap;
    }
    QPixmap pixmap = drawn(key, color);
    store->keep(key, source, pixmap.toImage());
    return pixmap;
}

} // namespace

bool hasIcon(QStringView name) { return !name.isEmpty() && QFile::exists(resourcePath(name)); }

// QPixmap and QPixmapCache belong to the GUI thread, so the caches here are read and filled from it alone.
QPixmap iconPixmap(QStringView name, const QColor& color, int size, qreal devicePixelRatio)
{
    if (size <= 0)
        return {};
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : screenRatio();
    constexpr qsizetype keptKeys = 1024;
    static QHash<RenderedIconKey, QPixmapCache::Key> rendered;
    RenderedIconKey key { name.toString(), color.rgba(), size, ratio };
    QPixmap pixmap;
    if (const auto found = rendered.constFind(key); found != rendered.cend() && QPixmapCache::find(*found, &pixmap))
        return pixmap;
    pixmap = storedOrDrawn(key, color);
    if (rendered.size() >= keptKeys)
        rendered.clear();
    rendered.insert(std::move(key), QPixmapCache::insert(pixmap));
    return pixmap;
}

QIcon themedIcon(QStringView name, const QColor& color)
{
    return QIcon(new TintedSvgIconEngine(name.toString(), color));
}

} // namespace oravela
