#pragma once

#include <QJsonObject>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace oravela {

// Draws one timeline event from a PatientTimelineModel: the type's icon, the title, the whole description
// wrapped, the captions, a copy button at the right and a divider before the next event. Heights follow
// the view's width.
class PatientTimelineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit PatientTimelineDelegate(QAbstractItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    // Where the copy button of an event drawn in `item` sits.
    static QRect copyButtonRect(const QRect& item);

Q_SIGNALS:
    void copyRequested(const QJsonObject& event);

private:
    struct Texts
    {
        QRect title;
        QRect description;
        QList<QRect> captions;
        int bottom = 0;
    };

    Texts layoutTexts(const QRect& item, const QModelIndex& index, const QFont& font) const;
    static QFont captionFont(const QFont& base);

    QAbstractItemView* m_view;
};

} // namespace oravela
