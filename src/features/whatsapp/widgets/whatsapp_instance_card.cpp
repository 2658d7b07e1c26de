/*
 * Builds the card of one WhatsApp number from its JSON and a set of inputs, all in the
 * constructor. Nothing here redraws it later, so a changed status or busy flag needs a new card.
 * The parts are stacked from top to bottom: header, linked units, a warning when delivery is
 * failing, the business labels switch and, for users who may write, the action buttons. A click is
 * not handled here but passed to the host's run callback with the instance and the action. The
 * buttons are also kept in m_buttons so they can be looked up by label.
 */
#include "features/whatsapp/widgets/whatsapp_instance_card.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/whatsapp/models/whatsapp_instance_rules.h"
#include "features/whatsapp/widgets/business_labels_switch.h"
#include "features/whatsapp/widgets/whatsapp_tinted_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The style is compared by its text, and a name other than "filled" or "tonal" gives an outlined
// button. instanceCardIconColor() tests the same names, so a new style has to be added to both or
// its icon gets the outlined colour.
QPushButton* instanceCardButton(const QString& label, const char* style, QWidget* parent)
{
    if (qstrcmp(style, "filled") == 0)
        return makeFilledButton(label, parent);
    if (qstrcmp(style, "tonal") == 0)
        return makeTonalButton(label, parent);
    return makeOutlinedButton(label, parent);
}

QColor instanceCardIconColor(const char* style)
{
    if (qstrcmp(style, "filled") == 0)
        return appColors().surface;
    return qstrcmp(style, "tonal") == 0 ? currentAccent().onSecondaryContainer : appColors().sage600;
}

} // namespace

WhatsAppInstanceCard::WhatsAppInstanceCard(QJsonObject instance, WhatsAppInstanceCardInputs inputs, QWidget* parent)
    : AppSurfaceCard(parent)
    , m_instance(std::move(instance))
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("whatsAppInstanceCard"));
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildHeader(content));
    column->addWidget(buildUnits(content));
    if (isDeliveryFailing(m_instance))
        column->addWidget(buildFailingBox(content));
    column->addWidget(new BusinessLabelsSwitch(m_instance, m_inputs.canWrite, m_inputs.reload, content));
    // Without write permission m_buttons stays empty, so buttonLabels() returns an empty list and
    // button() returns null.
    if (m_inputs.canWrite)
        column->addWidget(buildButtons(content));
    setContent(content);
}

QWidget* WhatsAppInstanceCard::buildHeader(QWidget* parent)
{
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const bool connected = isWhatsAppInstanceConnected(m_instance);
    auto* phone = new QLabel(header);
    phone->setPixmap(iconPixmap(u"smartphone", connected ? appColors().success : appColors().inkMuted, 28));
    row->addWidget(phone, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(readText(m_instance, u"name"), header);
    title->setObjectName(QStringLiteral("instanceCardTitle"));
    // The name is data, so it is shown literally; the label's automatic format detection could
    // otherwise render markup in it.
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    texts->addWidget(title);
    auto* subtitle = new QLabel(instanceCardSubtitle(m_instance), header);
    subtitle->setObjectName(QStringLiteral("instanceCardSubtitle"));
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setProperty("textRole", QStringLiteral("muted"));
    texts->addWidget(subtitle);
    // The stretch gives the texts all the spare width and so keeps the badge at the far edge.
    row->addLayout(texts, 1);
    StatusBadge* badge = nullptr;
    // Failing is tested before connected, because a number can still count as connected while its
    // messages fail; such a card must ask for repair and not read "Conectado".
    if (isDeliveryFailing(m_instance))
        badge = new StatusBadge(QStringLiteral("Precisa reparear"), BadgeTone::danger, {}, header);
    else if (connected)
        badge = new StatusBadge(QStringLiteral("Conectado"), BadgeTone::success, {}, header);
    else
        badge = new StatusBadge(QStringLiteral("Desconectado"), BadgeTone::neutral, {}, header);
    badge->setObjectName(QStringLiteral("instanceCardStatus"));
    row->addWidget(badge, 0, Qt::AlignTop);
    return header;
}

QWidget* WhatsAppInstanceCard::buildUnits(QWidget* parent)
{
    auto* units = new QWidget(parent);
    auto* flow = new FlowLayout(units, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    const QIcon shop = themedIcon(u"store", appColors().inkMuted);
    QStringList names = instanceUnitNames(m_instance);
    // A number without units still gets one badge, without the shop icon, so the row is not left
    // blank.
    if (names.isEmpty()) {
        flow->addWidget(new AppBadge(QStringLiteral("Nenhuma clínica vinculada"), BadgeTone::neutral, {}, units));
        return units;
    }
    for (const QString& name : names)
        flow->addWidget(new AppBadge(name, BadgeTone::neutral, shop, units));
    return units;
}

QWidget* WhatsAppInstanceCard::buildFailingBox(QWidget* parent)
{
    auto* box = new WhatsAppTintedBox(appColors().danger, 0.08, parent);
    box->setObjectName(QStringLiteral("instanceCardFailing"));
    box->addIconLine(QStringLiteral("warning_amber"), appColors().danger,
        QStringLiteral("As últimas mensagens falharam ao enviar: a sessão do WhatsApp caiu. Toque em Reparear e leia o "
                       "QR com o celular deste número."));
    return box;
}

// The new button takes its parent from the layout, so the layout must already be set on a widget.
// With showsBusy, a busy card gives this button a spinner and disables it; without it the busy
// flag is ignored here and the caller decides. The button is returned so that the caller can still
// adjust it.
QPushButton* WhatsAppInstanceCard::addButton(QLayout* row, const QString& label, const QString& icon, const char* style,
    WhatsAppCardAction action, bool showsBusy)
{
    QPushButton* button = instanceCardButton(label, style, row->parentWidget());
    const bool busy = showsBusy && m_inputs.busy;
    if (busy) {
        // A small spinner takes the icon's place while the number is being checked.
        auto* spinner = new BusySpinner(16, appColors().sage600, button);
        // A layout on the button itself keeps the spinner at the left edge, 14 px in, while the
        // button goes on drawing its own label.
        auto* inside = new QHBoxLayout(button);
        inside->setContentsMargins(14, 0, 0, 0);
        inside->addWidget(spinner, 0, Qt::AlignLeft | Qt::AlignVCenter);
        button->setProperty("busy", true);
        button->setEnabled(false);
    } else {
        button->setIcon(themedIcon(icon, instanceCardIconColor(style)));
    }
    connect(button, &QPushButton::clicked, this, [this, action] {
        // Calling an empty std::function throws, so a card made without a callback ignores the
        // click.
        if (m_inputs.run)
            m_inputs.run(m_instance, action);
    });
    row->addWidget(button);
    m_buttons.append(button);
    return button;
}

// Picks the buttons from the provider and the connection state, in the order they appear. For
// example, an Evolution number whose primary action is repair gets "Reparear (reler QR)",
// "Atualizar status" and "Editar", plus "Excluir" when deleting is allowed. A provider that
// matches no branch gets just the last two.
QWidget* WhatsAppInstanceCard::buildButtons(QWidget* parent)
{
    auto* buttons = new QWidget(parent);
    buttons->setObjectName(QStringLiteral("instanceCardButtons"));
    auto* flow = new FlowLayout(buttons, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    const WhatsAppConnectAction primary = primaryConnectAction(m_instance);
    const QString provider = readText(m_instance, u"provider");
    // Refreshing the status is offered whatever the primary action is; repair, connect and
    // disconnect exclude each other because they all test the same value.
    if (isEvolutionInstance(m_instance)) {
        if (primary == WhatsAppConnectAction::repair)
            addButton(flow, QStringLiteral("Reparear (reler QR)"), QStringLiteral("qr_code"), "filled",
                WhatsAppCardAction::repair);
        addButton(flow, QStringLiteral("Atualizar status"), QStringLiteral("sync"), "outlined",
            WhatsAppCardAction::refreshStatus, true);
        if (primary == WhatsAppConnectAction::connectQr) {
            QPushButton* connectQr = addButton(flow, QStringLiteral("Conectar via QR"), QStringLiteral("qr_code"),
                "tonal", WhatsAppCardAction::connect);
            // Setting the state afterwards is fine because this button doesn't use showsBusy; on
            // one that does, it could enable a button that addButton() had just locked.
            connectQr->setEnabled(m_inputs.evolutionConfigured);
        }
        if (primary == WhatsAppConnectAction::disconnect)
            addButton(flow, QStringLiteral("Desconectar"), QStringLiteral("link_off"), "outlined",
                WhatsAppCardAction::disconnect);
    } else if (isOfficialWhatsAppProvider(provider) && isWhatsAppInstanceConnected(m_instance)) {
        QPushButton* refresh = addButton(flow, QStringLiteral("Atualizar status"), QStringLiteral("sync"), "outlined",
            WhatsAppCardAction::refreshStatus);
        // Here a busy card only locks the button: it keeps its icon and shows no spinner, unlike
        // the refresh button of the branch above.
        refresh->setEnabled(!m_inputs.busy);
        addButton(flow, QStringLiteral("Desconectar"), QStringLiteral("link_off"), "outlined",
            WhatsAppCardAction::disconnect);
    } else if (isOfficialWhatsAppProvider(provider)) {
        // An official number that is not connected has no session to refresh or end, so validation
        // takes the place of both buttons and carries the spinner while busy.
        addButton(flow, provider == u"suri" ? QStringLiteral("Validar na Suri") : QStringLiteral("Validar na Meta"),
            QStringLiteral("verified_user"), "tonal", WhatsAppCardAction::validate, true);
    }
    addButton(flow, QStringLiteral("Editar"), QStringLiteral("edit"), "outlined", WhatsAppCardAction::edit);
    if (m_inputs.canDelete)
        addButton(flow, QStringLiteral("Excluir"), QStringLiteral("delete"), "outlined", WhatsAppCardAction::remove);
    return buttons;
}

// The labels come in the order the buttons were added, which is also their order on the card.
QStringList WhatsAppInstanceCard::buttonLabels() const
{
    QStringList labels;
    for (const QPushButton* button : m_buttons)
        labels.append(button->text());
    return labels;
}

// Matches the whole visible text, including case, so changing a label in buildButtons() breaks
// lookups that use the old one. Null means the card doesn't offer that button in its present
// state.
QPushButton* WhatsAppInstanceCard::button(const QString& label) const
{
    for (QPushButton* button : m_buttons) {
        if (button->text() == label)
            return button;
    }
    return nullptr;
}

} // namespace oravela

#include "moc_whatsapp_instance_card.cpp"
