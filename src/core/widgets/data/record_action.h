#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

namespace oravela {

// An icon button of a table row or a card: `key` tells the handler which one was clicked, `icon` is a name
// of the icon registry. A danger action (delete) is drawn in the theme's error colour.
struct RecordAction
{
    QString key;
    QString icon;
    QString tooltip;
    bool danger = false;
    // The records that show the button; every record when unset.
    std::function<bool(const QJsonObject&)> shownFor = {};

    bool isShownFor(const QJsonObject& record) const { return !shownFor || shownFor(record); }
};

} // namespace oravela
