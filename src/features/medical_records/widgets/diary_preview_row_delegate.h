#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// A row of a diary list with an eye at its end that previews the row's item ("Visualizar"); the title and its
// second line are cut with an ellipsis rather than wrapped.
class DiaryPreviewRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit DiaryPreviewRowDelegate(QObject* parent = nullptr);

    // Where the eye of a row drawn in `row` sits.
    static QRect eyeRect(const QRect& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

Q_SIGNALS:
    void previewClicked(const QModelIndex& index);
};

} // namespace oravela
