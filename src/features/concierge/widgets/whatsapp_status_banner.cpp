/*
 * Turns the WhatsApp status into a coloured banner, or hides it when whatsAppBannerText has
 * nothing to say. setStatus is the way in and may be called again with each new status; it sets
 * colours, icon, texts and which parts are visible. Independently of it, a resize moves the
 * reconnect button between the row and the text column. A click on that button just emits
 * reconnectRequested.
 */
#include "features/concierge/widgets/whatsapp_status_banner.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/measured_wrap_label.h"
#include "features/concierge/models/automation_page_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The page's scrolling layout asks the banner's wrapped lines for their height many times while it opens.
QLabel* bannerPlainLabel(QWidget* parent) { return new MeasuredWrapLabel(QString(), parent); }

} // namespace

WhatsAppStatusBanner::WhatsAppStatusBanner(QWidget* parent)
    : QFrame(parent)
    , m_icon(new QLabel(this))
    , m_headline(bannerPlainLabel(this))
    , m_details(bannerPlainLabel(this))
    , m_hint(bannerPlainLabel(this))
    , m_reconnect(makeTonalButton(QStringLiteral("Reconectar"), this))
{
    setObjectName(QStringLiteral("whatsapp-banner"));
    auto* row = new QHBoxLayout(this);
    // Both layouts are kept because placeReconnect moves the button from one to the other.
    m_row = row;
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    m_texts = column;
    column->setSpacing(4);
    QFont bold = m_headline->font();
    bold.setWeight(QFont::DemiBold);
    m_headline->setFont(bold);
    m_headline->setObjectName(QStringLiteral("whatsappBannerHeadline"));
    column->addWidget(m_headline);
    m_details->setProperty("textRole", QStringLiteral("small"));
    column->addWidget(m_details);
    m_hint->setProperty("textRole", QStringLiteral("muted"));
    // This text is fixed; setStatus only switches its visibility.
    m_hint->setText(QStringLiteral("O que cada automação faz com o que atrasou está em Configurações › IA Zurodivir › "
                                   "Quando o WhatsApp reconectar."));
    column->addWidget(m_hint);
    row->addLayout(column, 1);
    m_reconnect->setObjectName(QStringLiteral("whatsappReconnect"));
    row->addWidget(m_reconnect, 0, Qt::AlignVCenter);
    connect(m_reconnect, &QPushButton::clicked, this, &WhatsAppStatusBanner::reconnectRequested);
    // Stays hidden until a status with something to report arrives.
    hide();
}

void WhatsAppStatusBanner::setStatus(
    const QJsonObject& whatsapp, const QJsonObject& stuck, const QJsonObject& flowLabels)
{
    const auto text = whatsAppBannerText(whatsapp, stuck, flowLabels, readProvider(clinicClockProvider));
    if (!text) {
        hide();
        return;
    }
    // Dressed, then shown: the style sheet and the texts set on a shown banner measured its wrapped lines again for
    // each of them.
    const QColor tone = text->connected ? appColors().gold500 : appColors().danger;
    // Alpha runs from 0 to 255: 26 gives a background of about 10% and 89 a border of about 35%.
    const auto rgba = [&tone](int alpha) {
        return QStringLiteral("rgba(%1,%2,%3,%4)").arg(tone.red()).arg(tone.green()).arg(tone.blue()).arg(alpha);
    };
    // The selector names this object because QLabel is a QFrame too: a rule for the type would
    // also draw the border around the labels. It must match the object name set in the
    // constructor.
    const QString sheet
        = QStringLiteral("#whatsapp-banner { background: %1; border: 1px solid %2; border-radius: 8px; }")
              .arg(rgba(26), rgba(89));
    // Setting a style sheet restyles the children as well, so an unchanged one is skipped.
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
    m_icon->setPixmap(iconPixmap(text->connected ? u"warning_amber" : u"cloud_off", tone, 20));
    m_headline->setText(text->headline);
    m_details->setText(text->details);
    // An empty label would still take a line and its spacing in the column.
    m_details->setVisible(!text->details.isEmpty());
    // With WhatsApp connected there is nothing to reconnect, so the hint and the button go away
    // and the headline and details remain.
    m_hint->setVisible(!text->connected);
    m_reconnect->setVisible(!text->connected);
    show();
}

void WhatsAppStatusBanner::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    placeReconnect();
}

// On a narrow banner the button goes under the hint rather than squeezing the texts beside it.
void WhatsAppStatusBanner::placeReconnect()
{
    // At 479 the button is below the texts, at 480 beside them.
    const bool below = width() < 480;
    // The flag starts false, matching the constructor, which puts the button in the row. Leaving
    // here spares the layouts on a resize that does not cross the limit.
    if (below == m_reconnectBelow)
        return;
    m_reconnectBelow = below;
    // One of the two layouts holds the button; removing it from the other does nothing.
    m_row->removeWidget(m_reconnect);
    m_texts->removeWidget(m_reconnect);
    if (below)
        m_texts->addWidget(m_reconnect, 0, Qt::AlignLeft);
    else
        m_row->addWidget(m_reconnect, 0, Qt::AlignVCenter);
}

// Hiding leaves the old text in the label, hence the empty string. isHidden looks at the banner's
// own state, so the headline is also given while the page around it is not on screen yet.
QString WhatsAppStatusBanner::headline() const { return isHidden() ? QString() : m_headline->text(); }

} // namespace oravela
