#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// A dense row of a diary list: its tick and one-line title, a gold pill at its end when the row carries one, and
// a thin line under every row but the last.
class DiaryBadgeRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    DiaryBadgeRowDelegate(int badgeRole, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_badgeRole;
};

} // namespace oravela
