/*
 * Lays out an icon, a wrapping text and a button side by side, and turns to a column when the row
 * is narrower than `besideFrom`. A resize picks the arrangement through arrange(), while
 * heightForWidth() works out the height for a width from the same threshold, without touching the
 * layout. Both must keep the same test, or the row gets the height of the other arrangement.
 */
#include "features/payment_settings/widgets/payment_offer_row.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/payment_settings/widgets/payment_settings_parts.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

namespace oravela {

PaymentOfferRow::PaymentOfferRow(QPushButton* button, const QString& iconName, const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_button(button)
{
    m_outer = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(12);
    auto* line = new QWidget(this);
    auto* lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->setSpacing(8);
    lineLayout->addWidget(paymentIcon(iconName, currentAccent().primary, 20, line), 0, Qt::AlignTop);
    auto* label = new QLabel(text, line);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    lineLayout->addWidget(label, 1);
    m_outer->addWidget(line, 1);
    button->setParent(this);
    m_outer->addWidget(button, 0, Qt::AlignVCenter);
    arrange(true);
}

// The height the row takes at `width`, in the arrangement that width gives.
int PaymentOfferRow::heightForWidth(int width) const
{
    const QWidget* line = m_outer->itemAt(0)->widget();
    // With a button 120 px wide, a row of 700 px leaves the text 700 - 120 - 12 = 568 px; a row of
    // 500 px gives it all 500.
    const int lineHeight
        = line->heightForWidth(width >= besideFrom ? width - m_button->sizeHint().width() - m_outer->spacing() : width);
    if (width >= besideFrom)
        return std::max(lineHeight, m_button->sizeHint().height());
    return lineHeight + m_outer->spacing() + m_button->sizeHint().height();
}

void PaymentOfferRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width() >= besideFrom);
}

void PaymentOfferRow::arrange(bool beside)
{
    // A resize that stays on one side of the threshold ends here and asks for no new layout.
    if (beside == m_beside && m_outer->direction() == (beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom))
        return;
    m_beside = beside;
    m_outer->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Under the text the button has no alignment, so that its expanding policy can fill the whole
    // width.
    m_outer->setAlignment(m_button, beside ? Qt::AlignVCenter : Qt::Alignment());
    m_button->setSizePolicy(beside ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The row's height changes with its arrangement: the layout above asks again.
    updateGeometry();
}

} // namespace oravela

#include "moc_payment_offer_row.cpp"
