/*
 * Paints a fixed-height band in one colour and supplies the white parts that go on it: icon
 * buttons are appended to its row as they are made, while labels are only created and the caller
 * places them.
 */
#include "features/whatsapp/widgets/whatsapp_header_band.h"

#include "core/widgets/buttons/app_icon_button.h"
#include "features/whatsapp/widgets/whatsapp_conversation_adapters.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace oravela {

WhatsAppHeaderBand::WhatsAppHeaderBand(QWidget* parent)
    : QFrame(parent)
    , m_row(new QHBoxLayout(this))
{
    setFixedHeight(64);
    m_row->setContentsMargins(12, 0, 12, 0);
    m_row->setSpacing(8);
}

AppIconButton* WhatsAppHeaderBand::addIconButton(AppIconKind icon, const QString& tooltip)
{
    auto* button = new AppIconButton(icon, tooltip, this, 20, 36);
    button->setIconColor(Qt::white);
    m_row->addWidget(button);
    return button;
}

void WhatsAppHeaderBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), whatsAppBand);
}

QLabel* whatsAppBandLabel(const QString& text, int pixels, double opacity, QWidget* parent, const QString& extraStyle)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // The opacity becomes an alpha from 0 to 255, cut to a whole number: 0.5 gives 127. The extra
    // style is joined after the arg() calls, so a percent sign in it is left alone.
    label->setStyleSheet(QStringLiteral("color: rgba(255,255,255,%1); font-size: %2px; background: transparent;")
                             .arg(int(opacity * 255))
                             .arg(pixels)
        + extraStyle);
    return label;
}

} // namespace oravela

#include "moc_whatsapp_header_band.cpp"
