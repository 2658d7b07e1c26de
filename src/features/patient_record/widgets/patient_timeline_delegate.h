#pragma once

#include <QJsonObject>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace oravela {

// Draws one timeline event from a PatientTimelineModel: the type's icon in a circle, the title and the
// description wrapped whole, the captions, a menu button at the right and a divider before the next event. Heights
// follow the view's width.
class PatientTimelineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit PatientTimelineDelegate(QAbstractItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    // Where the menu button of an event drawn in `item` sits.
    static QRect menuButtonRect(const QRect& item);

Q_SIGNALS:
    // The menu button of an event was clicked; `at` is the button's bottom left on the screen.
    void menuRequested(const QJsonObject& event, const QPoint& at);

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
