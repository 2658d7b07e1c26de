#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>

#include <functional>

namespace oravela {

// An icon button of a table row or a card: `key` tells the handler which one was clicked, `icon` is a name
// of the icon registry. A danger action (delete) is drawn in the theme's error colour. With a `label` it is a
// text button, the icon beside the words.
struct RecordAction
{
    QString key;
    QString icon;
    QString tooltip;
    bool danger = false;
    // The records that show the button; every record when unset.
    std::function<bool(const QJsonObject&)> shownFor = {};
    // The records whose button reacts; the others show it faded, with `disabledTooltip`. Every record when
    // unset.
    std::function<bool(const QJsonObject&)> enabledFor = {};
    QString disabledTooltip = {};
    // A tooltip of a faded button that depends on the record (why this one may not); `disabledTooltip`
    // when unset.
    std::function<QString(const QJsonObject&)> disabledTooltipFor = {};
    QString label = {};
    // The icon's own colour (a brand's mark); the strip's usual ink when invalid.
    QColor color = {};
    // A labelled action drawn as a filled button (the card's main action).
    bool filled = false;
    // With the card's actions in "Mais ações": this one stays a button before the menu.
    bool outsideMenu = false;

    bool isShownFor(const QJsonObject& record) const { return !shownFor || shownFor(record); }
    bool isEnabledFor(const QJsonObject& record) const { return !enabledFor || enabledFor(record); }
    QString disabledTooltipOf(const QJsonObject& record) const
    {
        return disabledTooltipFor ? disabledTooltipFor(record) : disabledTooltip;
    }
};

} // namespace oravela
