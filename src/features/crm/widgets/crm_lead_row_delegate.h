#pragma once

#include "core/widgets/data/shaped_line_cache.h"

#include <QFont>
#include <QJsonObject>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class QAbstractItemView;

namespace oravela {

class ItemHoverTracker;
struct CrmLeadRowLines;

// The parts of a lead row a click can hit besides the row itself (which opens the editor).
enum class CrmRowPart { none, check, edit, history, menu, conversation };

// How the rows are drawn now: compact rows (narrow windows) join the contacts on one line and keep only the
// menu; masked contacts show their last characters only.
struct CrmLeadRowLook
{
    bool compact = false;
    bool masked = false;
    bool busy = false;
    std::function<bool(const QString& leadId)> isSelected;
};

// Paints each lead as a row of the leads page: its tick, the name with the value and status, the stage, the
// contacts, origin, responsible, tags and conversation, and the row's buttons; tells which part a click hit.
class CrmLeadRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    CrmLeadRowDelegate(QAbstractItemView* view, QObject* parent = nullptr);

    // True when the new look changes the rows' heights (the list must lay them out again).
    bool setLook(CrmLeadRowLook look);
    // Where `part` of the row of `index` lies in the view's viewport; empty when the row has none.
    QRect partRect(const QModelIndex& index, CrmRowPart part) const;
    CrmRowPart partAt(const QModelIndex& index, QPoint position) const;
    // Whether the click the view reports next was taken by a part of the row (asked once per click).
    bool takePartClick() { return std::exchange(m_partClick, false); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

Q_SIGNALS:
    void partClicked(const QJsonObject& lead, CrmRowPart part, const QRect& rect);

private:
    struct Layout;
    Layout layout(const QRect& item, const QJsonObject& lead, const QFont& font) const;
    QStringList contactLines(const QJsonObject& lead) const;
    int height(const CrmLeadRowLines& lines, const QFont& font) const;
    void paintTitle(QPainter& painter, const Layout& parts, const QJsonObject& lead, const QFont& font) const;
    void paintDetails(QPainter& painter, const Layout& parts, const QJsonObject& lead, const QFont& font,
        std::optional<QPoint> hover) const;
    void paintButtons(QPainter& painter, const Layout& parts, std::optional<QPoint> hover) const;

    QAbstractItemView* m_view;
    ItemHoverTracker* m_hover;
    struct RowMetrics
    {
        QFont font;
        int line;
        int small;
        int pill;
        int conversation;
    };

    CrmLeadRowLook m_look;
    bool m_partClick = false;
    mutable std::optional<RowMetrics> m_metrics;
    mutable ShapedLineCache m_lines;
};

} // namespace oravela
