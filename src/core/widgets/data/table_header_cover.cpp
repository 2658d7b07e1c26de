#include "core/widgets/data/table_header_cover.h"

#include <QEvent>
#include <QHeaderView>

namespace oravela {

namespace {

// Keeps the cover on the header's whole area as the header or its view move and resize, and whenever the
// cover shows.
class TableHeaderCoverFollower final : public QObject
{
public:
    TableHeaderCoverFollower(QWidget* cover, QHeaderView* header)
        : QObject(cover)
        , m_cover(cover)
        , m_header(header)
    {
        header->installEventFilter(this);
        header->parentWidget()->installEventFilter(this);
        cover->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        const bool moved = watched != m_cover && (type == QEvent::Resize || type == QEvent::Move);
        if (moved || (watched == m_cover && type == QEvent::Show)) {
            m_cover->setGeometry(QRect(m_header->mapTo(m_cover->parentWidget(), QPoint()), m_header->size()));
            m_cover->raise();
        }
        // A click on the cover stays there: the column titles under it neither sort nor pick anything.
        if (watched == m_cover
            && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
                || type == QEvent::MouseButtonDblClick))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_cover;
    QHeaderView* m_header;
};

} // namespace

TableHeaderCover::TableHeaderCover(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
}

QWidget* makeTableHeaderCover(QHeaderView* header, QWidget* host)
{
    auto* cover = new TableHeaderCover(host);
    cover->hide();
    new TableHeaderCoverFollower(cover, header);
    return cover;
}

} // namespace oravela

#include "moc_table_header_cover.cpp"
