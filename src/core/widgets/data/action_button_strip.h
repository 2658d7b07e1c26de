#pragma once

#include "core/widgets/data/record_action.h"

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

class QHelpEvent;
class QPainter;
class QWidget;

namespace oravela {

// A row of small round icon buttons drawn inside an item (table cell, card), right-aligned in the room
// given, with hit-testing for the delegate that owns it. Buttons a record does not show take no room; an
// action with a label is a text button as wide as its words. Stacked, the buttons stand one under the other,
// their starts lined up, as wide as the widest.
class ActionButtonStrip
{
public:
    static constexpr int buttonSize = 32;
    static constexpr int iconSize = 18;
    static constexpr int gap = 4;
    static constexpr int labelPadding = 8;
    static constexpr int labelGap = 6;

    explicit ActionButtonStrip(QList<RecordAction> actions = {}, bool stacked = false);

    const QList<RecordAction>& actions() const { return m_actions; }
    bool isEmpty() const { return m_actions.isEmpty(); }
    // The width of every button, for a column that must fit any record.
    int fullWidth() const;
    int width(const QJsonObject& record) const;
    // The height of the buttons a record shows: one button's, or, stacked, all of theirs with the gaps.
    int height(const QJsonObject& record) const;
    static int buttonWidth(const RecordAction& action);

    struct Hit
    {
        const RecordAction* action;
        QRect rect;
    };
    std::optional<Hit> hitAt(const QRect& area, const QJsonObject& record, QPoint position) const;
    // Where the button of `key` is drawn for this record; none when the record does not show it.
    std::optional<QRect> rectOf(const QRect& area, const QJsonObject& record, const QString& key) const;
    // Shows the tooltip of the button under a tooltip event (hides any other); true: the event is handled.
    bool showToolTip(const QHelpEvent& event, QWidget* viewport, const QRect& area, const QJsonObject& record) const;
    // `hover`: the mouse position, when it is inside the item.
    void paint(QPainter& painter, const QRect& area, const QJsonObject& record, std::optional<QPoint> hover) const;

private:
    QList<Hit> layout(const QRect& area, const QJsonObject& record) const;

    QList<RecordAction> m_actions;
    bool m_stacked = false;
};

} // namespace oravela
