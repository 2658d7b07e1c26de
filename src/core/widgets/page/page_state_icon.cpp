/*
 * Maps each placeholder icon kind to its name in the icon registry and builds a pixmap or a themed
 * icon from that name, so both forms of a kind share one lookup.
 */
#include "core/widgets/page/page_state_icon.h"

#include "core/widgets/foundation/icon_registry.h"

namespace oravela {

QString pageStateIconName(PageStateIconKind kind)
{
    switch (kind) {
    case PageStateIconKind::inbox:
        return QStringLiteral("inbox");
    case PageStateIconKind::cloudOff:
        return QStringLiteral("cloud_off");
    case PageStateIconKind::refresh:
        return QStringLiteral("refresh");
    case PageStateIconKind::search:
        return QStringLiteral("search");
    case PageStateIconKind::history:
        return QStringLiteral("history");
    case PageStateIconKind::error:
        return QStringLiteral("error");
    }
    // Reached only by a value outside the enumerators, which gives an empty name.
    return {};
}

QPixmap pageStateIconPixmap(PageStateIconKind kind, const QColor& color, int size)
{
    return iconPixmap(pageStateIconName(kind), color, size);
}

QIcon pageStateIcon(PageStateIconKind kind, const QColor& color, int)
{
    return themedIcon(pageStateIconName(kind), color);
}

} // namespace oravela
