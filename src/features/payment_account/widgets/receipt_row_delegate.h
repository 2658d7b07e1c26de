#pragma once

#include "core/widgets/data/action_button_strip.h"
#include "features/payment_account/widgets/charge_badges.h"

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class QAbstractItemView;

namespace oravela {

class ItemHoverTracker;

enum class ReceiptRowFrame { card, accent, danger };

// What one row of a "Recebimentos" list shows of its record.
struct ReceiptRow
{
    // The date column; without a date, `icon` (a name of the icon registry) in `iconColor` leads the row.
    QString date;
    QString icon;
    QColor iconColor;
    QString title;
    // The title in small muted type (a line that only counts), or in semi-bold type.
    bool titleMuted = false;
    bool titleStrong = false;
    QString detail;
    bool detailDanger = false;
    // A third line in smaller type, in the danger colour.
    QString hint;
    std::optional<ChargeBadge> badge;
    QString amount;
    // A text button before the icon buttons; none when empty.
    QString textAction;
    ReceiptRowFrame frame = ReceiptRowFrame::card;
    bool highlighted = false;
};

struct ReceiptRowContent
{
    std::function<ReceiptRow(const QJsonObject&)> row;
    // Icon buttons at the row's end.
    QList<RecordAction> actions;
    // The key the text button reports.
    QString textActionKey = QStringLiteral("text");
    // Every row as tall as one with this many lines (long lists); 0: each row as tall as its own lines.
    int fixedLines = 0;
};

// Paints a record of a "Recebimentos" list as a bordered row (date or icon, one to three lines of text, a
// badge, the amount, a text button and icon buttons) and tells which button a click hit.
class ReceiptRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int gap = 8;

    ReceiptRowDelegate(ReceiptRowContent content, QAbstractItemView* view);

    const ReceiptRowContent& content() const { return m_content; }
    // The button of `key` in the row of `index` (viewport coordinates); none when that row shows none.
    std::optional<QRect> actionRect(const QModelIndex& index, const QString& key) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

Q_SIGNALS:
    void actionTriggered(const QModelIndex& index, const QString& key);

private:
    struct Layout
    {
        QRect box;
        QRect lead;
        QRect text;
        QRect badge;
        QRect amount;
        QRect textAction;
        QRect buttons;
    };

    Layout layout(const QRect& item, const ReceiptRow& row, const QJsonObject& record, const QFont& font) const;
    std::optional<QString> keyAt(const QRect& item, const QJsonObject& record, const QFont& font, QPoint at) const;
    void paintTexts(QPainter& painter, const QRect& area, const ReceiptRow& row, const QFont& font) const;
    int heightFor(int lines) const;

    QAbstractItemView* m_view;
    ReceiptRowContent m_content;
    ActionButtonStrip m_buttons;
    ItemHoverTracker* m_hover;
    // The height of a row of `fixedLines`, measured once.
    mutable int m_fixedHeight = 0;
};

} // namespace oravela
