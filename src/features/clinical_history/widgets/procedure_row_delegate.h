#pragma once

#include "core/widgets/data/action_button_strip.h"

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace oravela {

class ItemHoverTracker;

// Paints one row of the procedures tab from a JsonRecordModel row that already holds what it shows (the
// "procedure_*" keys the panel adds: the day heading above the first row of a day, date, title, performer
// line, dose, extra procedures, the signature badge with its tooltip, and the opened appointment's tint),
// with the row's icon buttons at its end. A click on a button triggers it; anywhere else opens the row.
class ProcedureRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int headingHeight = 32;
    static constexpr int rowHeight = 56;
    static constexpr int dateWidth = 112;

    ProcedureRowDelegate(QList<RecordAction> actions, QAbstractItemView* view);

    // The button of `key` of the row drawn in `item`; none when the row does not show it.
    std::optional<QRect> actionRect(const QRect& item, const QJsonObject& row, const QString& key) const;
    const ActionButtonStrip& buttons() const { return m_buttons; }
    // The signature badge of the row drawn in `item`; empty when the row has none.
    QRect signatureRect(const QRect& item, const QJsonObject& row, const QFont& font) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

Q_SIGNALS:
    void rowActivated(const QJsonObject& row);
    void actionTriggered(const QJsonObject& row, const QString& key);

private:
    struct Layout
    {
        QRect heading;
        QRect row;
        QRect date;
        QRect texts;
        QList<std::pair<QRect, int>> badges;
        QRect buttons;
    };

    Layout layout(const QRect& item, const QJsonObject& row, const QFont& font) const;
    void paintTexts(QPainter& painter, const Layout& parts, const QJsonObject& row, const QFont& font) const;
    void paintBadges(QPainter& painter, const Layout& parts, const QJsonObject& row, const QFont& font) const;

    QAbstractItemView* m_view;
    ActionButtonStrip m_buttons;
    ItemHoverTracker* m_hover;
};

} // namespace oravela
