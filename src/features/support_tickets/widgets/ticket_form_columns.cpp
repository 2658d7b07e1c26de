/*
 * Lays two widgets out in one box layout whose direction, spacing and stretches are set again from
 * the width on every resize.
 */
#include "features/support_tickets/widgets/ticket_form_columns.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace oravela {

namespace {

constexpr int sideBySideFrom = 720;
constexpr int fixedFormFrom = 1100;
constexpr int fixedFormWidth = 520;

} // namespace

TicketFormColumns::TicketFormColumns(QWidget* form, QWidget* shots, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
    , m_shots(shots)
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The form must stay at index 0 and the captures at 1: arrange() sets the stretches by index.
    m_layout->addWidget(m_form, 0, Qt::AlignTop);
    m_layout->addWidget(m_shots, 0, Qt::AlignTop);
    arrange(width());
}

bool TicketFormColumns::isStacked() const { return m_layout->direction() == QBoxLayout::TopToBottom; }

void TicketFormColumns::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void TicketFormColumns::arrange(int width)
{
    const bool stacked = width < sideBySideFrom;
    m_layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_layout->setSpacing(stacked ? 12 : 16);
    // At 1100 px the captures get 1100 - 520 - 16 = 564. At 900 px the 884 left after the spacing
    // are shared 5 to 4, about 491 and 393.
    if (!stacked && width >= fixedFormFrom) {
        m_form->setFixedWidth(fixedFormWidth);
        m_layout->setStretch(0, 0);
        m_layout->setStretch(1, 1);
    } else {
        // setFixedWidth() sets both limits, so both are lifted here; otherwise the form would stay
        // 520 wide after the window shrinks.
        m_form->setMinimumWidth(0);
        m_form->setMaximumWidth(QWIDGETSIZE_MAX);
        m_layout->setStretch(0, stacked ? 0 : 5);
        m_layout->setStretch(1, stacked ? 0 : 4);
    }
}

} // namespace oravela

#include "moc_ticket_form_columns.cpp"
