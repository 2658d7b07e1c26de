#include "core/widgets/board/board_column_panel.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/board/board_card_list.h"
#include "core/widgets/board/board_card_mime.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

BoardColumnPanel::BoardColumnPanel(const BoardCardPainter* painter, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_list(new BoardCardList(painter, this))
{
    setObjectName(QStringLiteral("boardColumnPanel"));
    setAcceptDrops(true);
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(0);
    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(8, 4, 8, 4);
    bodyLayout->addWidget(m_list);
    m_layout->addWidget(body, 1);
}

void BoardColumnPanel::setColumn(BoardColumnData column, QWidget* header)
{
    if (m_header) {
        // Later, not now: the click that asked for the reload may come from a control of this header.
        m_layout->removeWidget(m_header);
        m_header->hide();
        m_header->deleteLater();
    }
    m_header = header;
    if (header) {
        header->setParent(this);
        m_layout->insertWidget(0, header);
        header->show();
    }
    m_list->setColumn(std::move(column));
}

const BoardColumnData& BoardColumnPanel::column() const { return m_list->column(); }

void BoardColumnPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = m_hovered ? 2.0 : 1.0;
    const QRectF area = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(QPen(m_hovered ? currentAccent().primary : appColors().border, border));
    painter.setBrush(appColors().surface);
    painter.drawRoundedRect(area, 8, 8);
}

void BoardColumnPanel::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    update();
}

void BoardColumnPanel::dragEnterEvent(QDragEnterEvent* event)
{
    if (!boardCardFromMime(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setHovered(true);
}

void BoardColumnPanel::dragMoveEvent(QDragMoveEvent* event)
{
    if (!boardCardFromMime(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setHovered(true);
}

void BoardColumnPanel::dragLeaveEvent(QDragLeaveEvent*) { setHovered(false); }

void BoardColumnPanel::dropEvent(QDropEvent* event)
{
    setHovered(false);
    const std::optional<BoardCardDrag> dragged = boardCardFromMime(event->mimeData());
    if (!dragged) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit cardDroppedAtEnd(dragged->cardId);
}

} // namespace oravela

#include "moc_board_column_panel.cpp"
