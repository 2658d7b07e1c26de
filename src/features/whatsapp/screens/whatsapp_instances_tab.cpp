/*
 * Shows the clinic's numbers as cards, below a unit badge, a hint about pending connections and a
 * button to add one. The constructor builds the fixed frame once; redraw reads the rights and the
 * shared state, adjusts the frame and hands over to rebuildCards, which alone makes and deletes
 * cards. Presses travel the other way, from a card through its `run` input to the actions object.
 * State and actions belong to others and must outlive the tab.
 */
#include "features/whatsapp/screens/whatsapp_instances_tab.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/whatsapp/models/whatsapp_instance_rules.h"
#include "features/whatsapp/screens/whatsapp_config_state.h"
#include "features/whatsapp/screens/whatsapp_instance_actions.h"
#include "features/whatsapp/widgets/whatsapp_instance_card.h"
#include "features/whatsapp/widgets/whatsapp_tinted_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

WhatsAppInstancesTab::WhatsAppInstancesTab(
    WhatsAppConfigState& state, WhatsAppInstanceActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_actions(actions)
{
    setObjectName(QStringLiteral("whatsAppInstancesTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_unitBadge = new AppBadge(QString(), BadgeTone::neutral, themedIcon(u"store", appColors().inkMuted), this);
    m_unitBadge->setObjectName(QStringLiteral("whatsAppUnitBadge"));
    column->addWidget(m_unitBadge, 0, Qt::AlignLeft);

    m_hint = new WhatsAppTintedBox(appColors().sage600, 0.08, this);
    m_hint->setObjectName(QStringLiteral("whatsAppPendingHint"));
    m_hintText = m_hint->addIconLine(QStringLiteral("info"), appColors().sage600, QString());
    column->addWidget(m_hint);

    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Números de WhatsApp"), this);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    titleRow->addWidget(title, 1);
    m_create = new AppCreateButton(
        QStringLiteral("Adicionar número"), AppIconKind::add, AppCreateButtonStyle::primary, true, this);
    m_create->setObjectName(QStringLiteral("whatsAppAddNumber"));
    connect(
        m_create, &AppCreateButton::clicked, this, [this] { whileAlive(this, m_actions.showCreateDialog(), [] {}); });
    titleRow->addWidget(m_create);
    column->addLayout(titleRow);

    m_cards = new QWidget(this);
    m_cardColumn = new QVBoxLayout(m_cards);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(12);
    column->addWidget(m_cards);
    // Takes the spare height, so that a few cards stay together at the top instead of spreading.
    column->addStretch(1);
    // Rights given or taken meanwhile show at once; the cards are made again only when what they offer changed.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &WhatsAppInstancesTab::redraw);
    // The signal speaks only of later changes, so the first filling of badge, hint and cards is
    // called by hand.
    redraw();
}

void WhatsAppInstancesTab::redraw()
{
    const AuthNotifier& auth = readProvider(authProvider);
    const bool canWrite = hasTenantPermission(auth.user(), QStringLiteral("whatsapp.write"));
    // Deleting needs both rights: a user with the delete action but without whatsapp.write gets
    // false here.
    const bool canDelete
        = canWrite && canTenantAction(auth.user(), QStringLiteral("whatsapp"), QStringLiteral("delete"));

    // The badge stays hidden when the session covers all units, even if a unit name is known.
    // Without a name the label below is just its prefix, which is never seen because the badge is
    // hidden then too.
    const bool showUnit = m_state.unitName() && !auth.isAllUnitsScope();
    m_unitBadge->setLabel(QStringLiteral("Unidade: ") + m_state.unitName().value_or(QString()));
    m_unitBadge->setVisible(showUnit);

    // An empty hint hides the whole tinted box, not just its text.
    const QString hint = pendingConnectionHint(m_state.instances(), m_state.evolutionConfigured());
    m_hintText->setText(hint);
    m_hint->setVisible(!hint.isEmpty());
    m_create->setVisible(canWrite);
    rebuildCards(canWrite, canDelete);
}

void WhatsAppInstancesTab::rebuildCards(bool canWrite, bool canDelete)
{
    // The cards are made again only when what they show changed: a redraw for nothing would replace a
    // switch or a button the user is about to use.
    const CardsShown shown { m_state.instances(), m_state.busyInstanceId(), canWrite, canDelete,
        m_state.evolutionConfigured() };
    // CardsShown has to hold whatever varies in the cards: an input left out of it would leave old
    // cards standing. When number 7 becomes busy, the list is equal but the busy id differs, so
    // the cards are made again; a further redraw with the same values ends here.
    if (m_shown == shown)
        return;
    m_shown = shown;
    // Deleting a layout item does not delete its widget, so both are deleted. takeAt gives null
    // once the column is empty, which ends the loop.
    while (QLayoutItem* item = m_cardColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_state.instances().isEmpty()) {
        auto* empty = new AppSurfaceCard(m_cards);
        auto* text = new QLabel(QStringLiteral("Nenhum número conectado"), empty);
        text->setObjectName(QStringLiteral("whatsAppNoNumbers"));
        text->setProperty("textRole", QStringLiteral("muted"));
        empty->setContent(text);
        m_cardColumn->addWidget(empty);
        return;
    }
    QPointer<WhatsAppInstancesTab> self(this);
    for (const QJsonObject& instance : m_state.instances()) {
        WhatsAppInstanceCardInputs inputs;
        inputs.canWrite = canWrite;
        inputs.canDelete = canDelete;
        inputs.evolutionConfigured = m_state.evolutionConfigured();
        // With no busy number the optional is empty and equals no id, so no card is marked.
        inputs.busy = m_state.busyInstanceId() == whatsAppInstanceId(instance);
        // Later: the card that asked is replaced while the action redraws the list.
        inputs.run = [this, self](const QJsonObject& record, WhatsAppCardAction action) {
            // Run directly, the action could mark the number busy and so delete the card while its
            // own handler is still on the stack. Record and action are copied into the queued call
            // because the card may be gone before it runs; with the tab as receiver, Qt drops the
            // call if the tab goes first.
            QMetaObject::invokeMethod(
                this,
                [self, record, action] {
                    if (self)
                        self->m_actions.run(record, action);
                },
                Qt::QueuedConnection);
        };
        inputs.reload = [this]() { return m_state.load(); };
        m_cardColumn->addWidget(new WhatsAppInstanceCard(instance, std::move(inputs), m_cards));
    }
}

} // namespace oravela

#include "moc_whatsapp_instances_tab.cpp"
