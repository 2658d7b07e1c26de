/*
 * Shows one of three faces of the scheduler connection, or nothing while the configuration is
 * unknown. setConfig() is the one way in: it lets go of the keyboard, hides the card, has fill()
 * throw the old content away and build the new, then shows it and puts tab order and focus back.
 * The card keeps no state of its own; presses leave as connectRequested or disconnectRequested,
 * and a changed face needs another setConfig() call.
 */
#include "features/marketing/social/social_connection_card.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/measured_wrap_label.h"
#include "core/widgets/foundation/tab_chain.h"
#include "features/marketing/models/social_post_rules.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

SocialConnectionCard::SocialConnectionCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("socialConnectionCard"));
    // A plain QWidget subclass doesn't paint a style sheet's background and border without this
    // attribute. The sheet selects by object name, so the child widgets don't get a border too.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#socialConnectionCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(appColors().surface.name(), appColors().border.name()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    // Stays hidden until setConfig() brings a configuration.
    hide();
}

void SocialConnectionCard::clear()
{
    QLayout* layout = this->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Later: the clicked button may be among them.
        if (QWidget* widget = item->widget()) {
            // Hidden at once, as deletion waits for the event loop. Until then the old pieces are
            // still children of the card, which the focus search in setConfig() has to allow for.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

void SocialConnectionCard::addTitle(QStringView icon, const QColor& color, const QString& title, const QString& line)
{
    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(12);
    auto* mark = new QLabel(row);
    mark->setPixmap(iconPixmap(icon, color, 28));
    // Kept at the top, so the mark stays beside the first line when the text wraps.
    rowLayout->addWidget(mark, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // An empty title adds no label, which would otherwise leave a blank line above the text.
    if (!title.isEmpty()) {
        // Heights kept per width: each pass of the page asks the card again.
        auto* heading = new MeasuredWrapLabel(title, row);
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        texts->addWidget(heading);
    }
    texts->addWidget(new MeasuredWrapLabel(line, row));
    rowLayout->addLayout(texts, 1);
    layout()->addWidget(row);
}

void SocialConnectionCard::addChannels(const std::optional<QJsonObject>& config)
{
    const QList<SocialBadgeText> badges = postizChannelBadges(config);
    // Left without a host widget, since an empty one would still cost the layout's spacing of 8.
    if (badges.isEmpty())
        return;
    auto* host = new QWidget(this);
    auto* flow = new FlowLayout(host, 6, 6);
    for (const SocialBadgeText& badge : badges)
        flow->addWidget(new AppBadge(badge.label, BadgeTone::sage, themedIcon(badge.icon, appColors().sage700), host));
    layout()->addWidget(host);
}

QPushButton* SocialConnectionCard::addButton(QPushButton* button)
{
    // The host's trailing stretch keeps the button at its natural width on the left instead of
    // across the whole card. The same button comes back, now owned by the host, so the caller can
    // go on to connect it.
    auto* host = new QWidget(this);
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    button->setParent(host);
    row->addWidget(button);
    row->addStretch(1);
    layout()->addWidget(host);
    return button;
}

// Rebuilds everything on each call, equal values included. The order matters: focus is read before
// the old button goes, and given back only after the new one is visible and in its place in the
// tab chain.
void SocialConnectionCard::setConfig(const std::optional<QJsonObject>& config, bool connecting)
{
    QWidget* focused = QApplication::focusWidget();
    // Remembered so that focus returns only if it was in the card; a refresh never pulls the
    // keyboard away from another part of the page.
    const bool keyboardHere = focused && isAncestorOf(focused);
    // Let go first: hidden, the card would hand the keyboard to whatever follows it.
    if (keyboardHere)
        focused->clearFocus();
    // Filled hidden and shown once: each piece shown inside the shown page laid the whole page out again.
    hide();
    fill(config, connecting);
    // At once rather than on the layout's next turn, so what the card says matches its state.
    for (int i = 0; i < layout()->count(); ++i) {
        if (QWidget* widget = layout()->itemAt(i)->widget())
            widget->show();
    }
    // Without a configuration fill() has left the card empty, and it stays hidden.
    setVisible(config.has_value());
    // Made after the page, the card's button would otherwise be reached after everything below the card.
    keepTabStopsInPlace(this);
    if (!keyboardHere)
        return;
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // Buttons of the previous fill may still be among the children, awaiting deletion; their
        // hidden host makes isVisibleTo() false. A button turned off by a running connection is
        // passed over as well.
        if (button->isVisibleTo(this) && button->isEnabled()) {
            button->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// The cases are asked in order: no configuration, connected, not configured, ready to connect. A
// connected account therefore shows its channels whatever "configured" says.
void SocialConnectionCard::fill(const std::optional<QJsonObject>& config, bool connecting)
{
    clear();
    if (!config)
        return;
    const bool connected = isPostizConnected(config);
    if (connected) {
        addTitle(u"cloud_done", appColors().success, QStringLiteral("Redes conectadas via Postiz"),
            QStringLiteral("Os posts são publicados/agendados diretamente nas contas conectadas."));
        addChannels(config);
        QPushButton* disconnect = addButton(makeTextButton(QStringLiteral("Desconectar"), this));
        connect(disconnect, &QPushButton::clicked, this, &SocialConnectionCard::disconnectRequested);
        return;
    }
    // Only a JSON true counts. A missing key, null, 1 or the text "true" all lead to the "not
    // available" face, which offers no button.
    if (config->value(u"configured") != QJsonValue(true)) {
        addTitle(u"info", appColors().inkSoft, QString(),
            QStringLiteral("Publicação automática nas redes ainda não está disponível. Você pode compor e agendar "
                           "posts e marcá-los como publicados manualmente."));
        return;
    }
    addTitle(u"cloud", currentAccent().primary, QStringLiteral("Conecte suas redes sociais"),
        QStringLiteral("Conecte com o Postiz para publicar e agendar automaticamente nas redes."));
    QPushButton* start = addButton(
        makeFilledButton(connecting ? QStringLiteral("Conectando…") : QStringLiteral("Conectar com Postiz"), this));
    // Off while a connection runs, so a second press can't ask for another one.
    start->setEnabled(!connecting);
    start->setIcon(themedIcon(u"link", currentAccent().onPrimary));
    // The kit's turning arc takes the link's place while the browser's answer is awaited.
    (new BusyButtonIcon(start, appColors().inkSoft))->setBusy(connecting);
    // Connected anew at each fill; the connection ends with its button, so repeated fills don't
    // add up to several signals per press.
    connect(start, &QPushButton::clicked, this, &SocialConnectionCard::connectRequested);
}

} // namespace oravela

#include "moc_social_connection_card.cpp"
