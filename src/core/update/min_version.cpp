#include "core/update/min_version.h"

#include <QList>

#include <optional>

namespace oravela {

namespace {

std::optional<QList<qint64>> minVersionPieces(const QString& version)
{
    QList<qint64> pieces;
    for (const QString& piece : version.section(u'+', 0, 0).trimmed().split(u'.')) {
        bool ok = false;
        const qint64 value = piece.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        pieces.append(value);
    }
    return pieces;
}

} // namespace

bool isBelowMinVersion(const QString& installed, const QString& minimum)
{
    const std::optional<QList<qint64>> have = minVersionPieces(installed);
    // A pre-release suffix ("1.3.0-beta") does not make the minimum unreadable: its numbers still count.
    const std::optional<QList<qint64>> need = minVersionPieces(minimum.section(u'-', 0, 0));
    if (!have || !need)
        return false;
    const qsizetype count = qMax(have->size(), need->size());
    for (qsizetype i = 0; i < count; ++i) {
        const qint64 a = have->value(i, 0);
        const qint64 b = need->value(i, 0);
        if (a != b)
            return a < b;
    }
    return false;
}

} // namespace oravela
