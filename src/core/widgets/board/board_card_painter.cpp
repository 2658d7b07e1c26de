/*
 * Holds the defaults for cards that offer no parts, tooltips or menu entries: these answer empty,
 * so a painter overrides just what its cards have.
 */
#include "core/widgets/board/board_card_painter.h"

#include <QRect>
#include <QSize>

namespace oravela {

QString BoardCardPainter::partAt(const QJsonObject&, const QSize&, QPoint, const QFont&) const { return {}; }

QRect BoardCardPainter::partRect(const QJsonObject&, const QSize&, const QString&, const QFont&) const { return {}; }

QString BoardCardPainter::toolTipOf(const QJsonObject&, const QString&) const { return {}; }

QList<BoardCardMenuEntry> BoardCardPainter::menuEntries(const QJsonObject&) const { return {}; }

QList<BoardCardMenuEntry> BoardCardPainter::partEntries(const QJsonObject&) const { return {}; }

QString BoardCardPainter::cardTitle(const QJsonObject& card) const
{
    // A title that is missing, empty or not a string falls back to the name; without either the
    // result is empty.
    const QString title = card.value(u"title").toString();
    return title.isEmpty() ? card.value(u"name").toString() : title;
}

} // namespace oravela
