#pragma once

#include "core/widgets/data/record_action.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace oravela {

struct RecordCardPill
{
    QString label;
    QColor color;
    // A name of the icon registry drawn before the label; none when empty.
    QString icon = {};
};

// What a card of a DataCardList shows of its record: a circle of a colour with a white icon (a name of the
// icon registry), a title, an optional subtitle, an optional status pill and icon buttons.
struct RecordCardContent
{
    // `shownRow`: the card's position in the list as shown (after filtering), for colours by position.
    std::function<QColor(const QJsonObject&, int shownRow)> circleColor;
    std::function<QString(const QJsonObject&)> icon;
    std::function<QString(const QJsonObject&)> title;
    std::function<QString(const QJsonObject&)> subtitle;
    std::function<std::optional<RecordCardPill>(const QJsonObject&)> pill;
    QList<RecordAction> actions;
};

} // namespace oravela
