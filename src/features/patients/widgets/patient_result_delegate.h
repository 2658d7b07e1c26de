#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// Draws a picker's patient row from a PatientResultModel: the round photo (else the first letter of the
// name), the name on one line, the subtitle under it and a divider before the next row. The current row
// is the one the keyboard highlights.
class PatientResultDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int avatarSize = 24;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    static QFont subtitleFont(const QFont& base);
};

} // namespace oravela
