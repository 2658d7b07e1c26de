/*
 * Draws a card with a switch whose position is controlled from outside. An event filter takes the
 * mouse and activation keys before the switch sees them and turns them into changeRequested,
 * carrying the opposite of the stored state. The owner answers through setState(), the one place
 * where the stored state, icon, text, switch and spinner change, so they stay in step.
 */
#include "features/payment_account/widgets/automatic_anticipation_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/payment_account/widgets/charge_text.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace oravela {

AutomaticAnticipationCard::AutomaticAnticipationCard(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("automaticAnticipationCard"));
    setStyleSheet(QStringLiteral("QFrame#automaticAnticipationCard { border: 1px solid %1; border-radius: 12px; }")
                      .arg(appColors().border.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    m_icon = new QLabel(this);
    m_icon->setTextFormat(Qt::PlainText);
    m_icon->setFixedSize(22, 22);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        chargeText(QStringLiteral("Antecipação automática do cartão"), 14, ChargeTextLook::semiBold, this));
    m_subtitle = chargeText({}, 12, ChargeTextLook::muted, this);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_switch = new AppSwitch(this);
    m_switch->setObjectName(QStringLiteral("automaticAnticipationSwitch"));
    m_switch->setAccessibleName(QStringLiteral("Antecipação automática do cartão"));
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    m_spinner = new BusySpinner(20, appColors().sage600, this);
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    // The switch does not move by itself: it follows the service's answer.
    m_switch->installEventFilter(this);
    // Comes last because setState() writes to the icon, subtitle, switch and spinner created
    // above.
    setState(false, false);
}

// Returning true stops an event before the switch can toggle itself; returning false lets it
// through. With m_on false, a click emits changeRequested(true) and m_on stays false until
// setState() is called.
bool AutomaticAnticipationCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_switch)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A left press that is dragged off the switch and released outside its rectangle asks for
        // nothing, as with an ordinary button.
        if (mouse->button() == Qt::LeftButton && m_switch->rect().contains(mouse->position().toPoint()))
            Q_EMIT changeRequested(!m_on);
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Other keys go through untouched, so Tab, for example, can still move the focus.
        if (key->key() != Qt::Key_Space && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // A held key sends repeated press and release pairs. Skipping the auto-repeated releases
        // gives one request per keystroke, at the real release.
        if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat())
            Q_EMIT changeRequested(!m_on);
        return true;
    }
    default:
        return false;
    }
}

void AutomaticAnticipationCard::setState(bool on, bool changing)
{
    m_on = on;
    m_icon->setPixmap(iconPixmap(u"bolt", on ? appColors().sage700 : appColors().inkMuted, 22));
    m_subtitle->setText(on ? QStringLiteral("Toda venda nova no cartão é antecipada assim que puder, com a taxa do "
                                            "Asaas em cada uma.")
                           : QStringLiteral("Hoje o cartão só vira saldo no prazo normal. Ligando, cada venda nova é "
                                            "adiantada — com taxa."));
    m_switch->setChecked(on);
    // Hiding the switch during a change also keeps it from receiving clicks, so a second request
    // cannot be made from it before the answer.
    m_switch->setVisible(!changing);
    m_spinner->setVisible(changing);
}

} // namespace oravela

#include "moc_automatic_anticipation_card.cpp"
