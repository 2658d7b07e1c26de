/*
 * Draws a rounded, tinted box by hand and lays an icon and a wrapping text inside it, with added
 * widgets stacked below. The tone given at construction colours the icon, the text, the border and
 * the fill, and stays fixed; only the text can be replaced later.
 */
#include "features/payments/widgets/payment_callout.h"

#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace oravela {

PaymentCallout::PaymentCallout(const QColor& tone, const QString& iconName, const QString& text, QWidget* parent)
    : QFrame(parent)
    , m_tone(tone)
    , m_text(new QLabel(text, this))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(12, 10, 12, 10);
    m_layout->setSpacing(8);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("paymentCalloutIcon"));
    icon->setTextFormat(Qt::PlainText);
    icon->setPixmap(themedIcon(iconName, tone).pixmap(18, 18));
    icon->setAlignment(Qt::AlignTop);
    line->addWidget(icon, 0, Qt::AlignTop);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 600;").arg(tone.name()));
    line->addWidget(m_text, 1);
    m_layout->addLayout(line);
}

void PaymentCallout::setText(const QString& text) { m_text->setText(text); }

QString PaymentCallout::text() const { return m_text->text(); }

// Each call appends below the earlier ones, so the order of calls is the order on screen.
void PaymentCallout::addChild(QWidget* child)
{
    child->setParent(this);
    m_layout->addWidget(child);
}

void PaymentCallout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withOpacity(m_tone, 0.4), 1));
    painter.setBrush(withOpacity(m_tone, 0.08));
    // The half-pixel inset centres the 1-pixel border on whole pixels: a box 100 wide has its
    // outline from 0.5 to 99.5, so the stroke covers 0 to 100 and is not cut at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace oravela

#include "moc_payment_callout.cpp"
