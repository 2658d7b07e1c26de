/*
 * Builds an inverted strip, with the theme's ink as background and its surface colour as text,
 * holding an icon, a text and two flat buttons. It keeps no draft state of its own: the count
 * comes in through setShotCount() and clicks go out as signals, so whoever owns the bar decides
 * what they do.
 */
#include "features/support_tickets/widgets/ticket_draft_bar.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/support_tickets/models/support_ticket_texts.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace oravela {

namespace {

// An empty icon name gives a button with text alone, as "Voltar ao chamado" uses it.
QPushButton* barButton(const QString& icon, const QString& label, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(label, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; color: %1; "
                       "padding: 6px 10px; font-weight: 600; }"
                       "QPushButton:hover { background: rgba(255, 255, 255, 30); border-radius: 6px; }")
            .arg(appColors().surface.name()));
    button->setCursor(Qt::PointingHandCursor);
    if (!icon.isEmpty())
        button->setIcon(themedIcon(icon, appColors().surface));
    return button;
}

} // namespace

TicketDraftBar::TicketDraftBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("supportTicketDraftBar"));
    setAttribute(Qt::WA_StyledBackground);
    const QColor inverse = appColors().ink;
    const QColor onInverse = appColors().surface;
    // The background rule names the bar by its object name, so the labels and buttons inside don't
    // get a background and rounded corners of their own. It stops matching if the object name
    // changes.
    setStyleSheet(QStringLiteral("#supportTicketDraftBar { background: %1; border-radius: 10px; }"
                                 "#supportTicketDraftBar QPushButton { color: %2; }")
                      .arg(inverse.name(), onInverse.name()));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 90));
    setGraphicsEffect(shadow);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 6, 8, 6);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("supportTicketDraftIcon"));
    icon->setProperty("iconName", QStringLiteral("confirmation_number"));
    icon->setPixmap(iconPixmap(u"confirmation_number", onInverse, 20));
    row->addWidget(icon);
    m_text = new ElidedLabel(QString(), this);
    m_text->setObjectName(QStringLiteral("supportTicketDraftText"));
    m_text->setColor(onInverse);
    // The stretch of 1 gives the text all the width the icon and buttons leave, so it is the part
    // that gives way when the bar narrows.
    row->addWidget(m_text, 1);
    m_attach = barButton(QStringLiteral("photo_camera"), QStringLiteral("Anexar esta tela"),
        QStringLiteral("supportTicketAttachScreen"), this);
    m_back = barButton(QString(), QStringLiteral("Voltar ao chamado"), QStringLiteral("supportTicketBack"), this);
    row->addWidget(m_attach);
    row->addWidget(m_back);
    connect(m_attach, &QPushButton::clicked, this, &TicketDraftBar::attachRequested);
    connect(m_back, &QPushButton::clicked, this, &TicketDraftBar::backRequested);
    // Gives the bar its text for a draft without captures before the owner reports a count; m_text
    // must exist by now.
    setShotCount(0);
}

void TicketDraftBar::setShotCount(qsizetype shots) { m_text->setText(draftBarText(shots)); }

} // namespace oravela

#include "moc_ticket_draft_bar.cpp"
