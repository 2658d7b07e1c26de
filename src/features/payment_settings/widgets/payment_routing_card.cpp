/*
 * Lists the rules that send charges to a given account, with a button to add one and, for users
 * who may delete, one to remove each. The rules come from the tab when the card is built, and the
 * tiles are not edited in place afterwards. Adding waits for a dialog in the addRule() coroutine
 * and then has the tab load again; removing goes through the tab's runChange(). Both kinds of
 * button are handed to the tab's lockedWhileBusy().
 */
#include "features/payment_settings/widgets/payment_routing_card.h"

#include "core/api/patient_payment_settings/patient_payment_settings_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/payment_settings/models/patient_payments_rules.h"
#include "features/payment_settings/widgets/patient_payments_settings_tab.h"
#include "features/payment_settings/widgets/payment_settings_parts.h"
#include "features/payment_settings/widgets/routing_rule_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The target falls back from `scope_label` to the id and then to a dash, so a procedure rule with
// neither reads "Procedimento · —". A `scope_type` other than `patient`, a missing one included,
// is shown as a procedure, and ruleTile() picks its icon by the same test.
QString ruleScopeText(const QJsonObject& rule)
{
    const bool patient = rule.value(u"scope_type").toString() == u"patient";
    QString target = readText(rule, u"scope_label");
    if (target.isEmpty())
        target = jsonIdAsString(rule.value(u"scope_id")).value_or(QString());
    if (target.isEmpty())
        target = QStringLiteral("—");
    return (patient ? QStringLiteral("Paciente") : QStringLiteral("Procedimento")) + QStringLiteral(" · ") + target;
}

// An empty account label is shown as a removed account, so the arrow is followed by some text in
// every case.
QString ruleAccountText(const QJsonObject& rule)
{
    const QString label = readText(readMap(rule, u"account"), u"label");
    return QStringLiteral("→ ") + (label.isEmpty() ? QStringLiteral("conta removida") : label);
}

// Without `mayDelete` the tile has no button and is text only. The click handler holds the tab by
// reference, so the tile must not outlive it.
QWidget* ruleTile(PatientPaymentsSettingsTab& tab, const QJsonObject& rule, bool mayDelete, QWidget* parent)
{
    auto* tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("paymentRuleTile"));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(10);
    const bool patient = rule.value(u"scope_type").toString() == u"patient";
    row->addWidget(paymentIcon(patient ? QStringLiteral("person") : QStringLiteral("medical_services"),
                       appColors().inkMuted, 18, tile),
        0, Qt::AlignTop);
    auto* texts = new QWidget(tile);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* scope = new QLabel(ruleScopeText(rule), texts);
    scope->setTextFormat(Qt::PlainText);
    scope->setWordWrap(true);
    QFont bold = scope->font();
    bold.setWeight(QFont::DemiBold);
    scope->setFont(bold);
    column->addWidget(scope);
    column->addWidget(mutedPaymentText(ruleAccountText(rule), 12, texts));
    row->addWidget(texts, 1);
    if (mayDelete) {
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover regra"), tile, 18);
        remove->setIconColor(appColors().danger);
        // The id is copied as text while the tile is built, so the click still names this rule
        // after the tab's list has been replaced.
        const QString id = jsonIdAsString(rule.value(u"id")).value_or(QString());
        QObject::connect(remove, &QAbstractButton::clicked, remove, [&tab, id] {
            tab.runChange([id]() -> QCoro::Task<> {
                co_await readProvider(patientPaymentSettingsApiProvider).deletePatientPaymentRoutingRule(id);
            });
        });
        row->addWidget(tab.lockedWhileBusy(remove), 0, Qt::AlignTop);
    }
    return tile;
}

// The tab is used before the first wait, so it must be alive when the task is started. The pointer
// is taken by value and lives in the coroutine's frame; it turns null if the tab is destroyed
// while the dialog is open, hence the test after the wait.
QCoro::Task<> addRule(QPointer<PatientPaymentsSettingsTab> tab)
{
    // The dialog is offered the connected accounts only, as the config holds them at the click.
    JsonList accounts = connectedConfigAccounts(tab->config());
    QCoro::Task<FormDialogEnd> asking = showRoutingRuleDialog(tab, std::move(accounts));
    const FormDialogEnd end = co_await std::move(asking);
    // After a lost answer the rule may be stored: the card shows what the service holds.
    if (tab && end != FormDialogEnd::left)
        tab->load();
}

} // namespace

QWidget* buildPaymentRoutingCard(PatientPaymentsSettingsTab& tab, QWidget* parent)
{
    const PaymentSettingsCard card = makePaymentSettingsCard(parent, 8);
    card.card->setObjectName(QStringLiteral("patientPaymentsRouting"));
    QWidget* inside = card.column->parentWidget();
    auto* titleRow = new QWidget(inside);
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addWidget(
        paymentCardTitle(QStringLiteral("route"), QStringLiteral("Regras de cobrança"), titleRow), 1);
    auto* add = makeTextButton(QStringLiteral("Adicionar"), titleRow);
    add->setObjectName(QStringLiteral("paymentRuleAdd"));
    add->setIcon(themedIcon(u"add", currentAccent().primary));
    // The handler carries a guarded pointer rather than a reference, because the dialog's wait
    // returns to the event loop, where the tab can be destroyed.
    QObject::connect(add, &QPushButton::clicked, add,
        [tabPointer = QPointer(&tab)] { whileAlive(tabPointer, addRule(tabPointer), [] {}); });
    titleLayout->addWidget(tab.lockedWhileBusy(add));
    card.column->addWidget(titleRow);
    card.column->addWidget(mutedPaymentText(
        QStringLiteral("Direcione cobranças de um paciente ou procedimento para uma conta específica. Paciente tem "
                       "prioridade sobre procedimento; sem regra, usa a conta padrão."),
        12, inside));
    // With no rules this line takes the place of the tiles, and the loop below adds nothing.
    if (tab.rules().isEmpty()) {
        card.column->addWidget(
            mutedPaymentText(QStringLiteral("Nenhuma regra — todas as cobranças usam a conta padrão."), 14, inside));
    }
    // The permission is read once for all the tiles, so a change of the user's rights shows only
    // when the card is built again.
    const bool mayDelete
        = canTenantAction(readProvider(authProvider).user(), QStringLiteral("financial"), QStringLiteral("delete"));
    for (const QJsonObject& rule : tab.rules())
        card.column->addWidget(ruleTile(tab, rule, mayDelete, inside));
    return card.card;
}

} // namespace oravela
