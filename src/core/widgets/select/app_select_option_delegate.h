#pragma once

#include <QHash>
#include <QStyledItemDelegate>

namespace oravela {

// Draws the rows of the select menus from an AppSelectOptionModel: colour dot, avatar, the label
// (wrapping over several lines), the subtitle as a code badge, and the chosen option highlighted with a
// check. Label heights are remembered per text and width, so filtering long lists stays cheap.
class AppSelectOptionDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit AppSelectOptionDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setMinimumRowHeight(int height) { m_minimumRowHeight = height; }

private:
    struct Layout
    {
        QRectF dot;
        QRectF avatar;
        QRectF label;
        QRectF badge;
        QRectF check;
    };

    Layout layoutFor(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    int labelHeight(const QString& label, int width, const QFont& font) const;

    mutable QHash<QPair<QString, int>, int> m_labelHeights;
    int m_minimumRowHeight = 0;
};

} // namespace oravela
