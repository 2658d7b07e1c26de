#include "features/payment_settings/widgets/routing_rule_dialog.h"

#include "core/api/patient_payment_settings/patient_payment_settings_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/patient_picker_field.h"
#include "features/procedures/procedures_settings_tabs.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

QList<AppSelectOption> recordOptions(const JsonList& records, QStringView labelKey)
{
    QList<AppSelectOption> options;
    for (const QJsonObject& record : records) {
        const QString label = readText(record, labelKey);
        options.append(
            { jsonIdAsString(record.value(u"id")).value_or(QString()), label.isEmpty() ? QStringLiteral("—") : label });
    }
    return options;
}

} // namespace

RoutingRuleDialog::RoutingRuleDialog(QWidget* context, JsonList accounts)
    : AppFormDialog(context, QStringLiteral("Nova regra de cobrança"))
    , m_accounts(std::move(accounts))
    , m_scope(new AppSelectField(QStringLiteral("Aplicar a")))
    , m_target(new QStackedWidget)
    , m_patient(new PatientPickerField(QStringLiteral("Paciente")))
    , m_procedure(new AppSelectField(QStringLiteral("Procedimento")))
    , m_account(new AppSelectField(QStringLiteral("Cobrar com a conta")))
{
    setObjectName(QStringLiteral("routingRuleDialog"));
    m_scope->setObjectName(QStringLiteral("routingRuleScope"));
    m_scope->setOptions({ { QStringLiteral("patient"), QStringLiteral("Paciente") },
        { QStringLiteral("procedure"), QStringLiteral("Procedimento") } });
    m_scope->setValue(m_scopeType);
    connect(m_scope, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { chooseScope(value.isValid() ? value.toString() : QStringLiteral("patient")); });
    fields()->addField(m_scope);

    m_patient->setObjectName(QStringLiteral("routingRulePatient"));
    m_target->addWidget(m_patient);
    auto* procedurePage = new QWidget;
    auto* procedureColumn = new QVBoxLayout(procedurePage);
    procedureColumn->setContentsMargins(0, 0, 0, 0);
    m_procedure->setObjectName(QStringLiteral("routingRuleProcedure"));
    const bool mayManage = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
    m_procedure->setManage(AppSelectManage { [this] { whileAlive(this, manageProcedures(), [] {}); }, mayManage,
        QStringLiteral("Gerenciar procedimentos") });
    procedureColumn->addWidget(m_procedure);
    // A failed load says so with a retry, rather than leaving a select without options.
    m_proceduresFailure = new QLabel(QStringLiteral("Não foi possível carregar os procedimentos."), procedurePage);
    m_proceduresFailure->setObjectName(QStringLiteral("routingRuleProceduresFailure"));
    m_proceduresFailure->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().danger.name()));
    m_proceduresFailure->setVisible(false);
    procedureColumn->addWidget(m_proceduresFailure);
    auto* retry = makeTextButton(QStringLiteral("Tentar novamente"), procedurePage);
    m_proceduresRetry = retry;
    retry->setVisible(false);
    connect(retry, &QPushButton::clicked, this, [this] { loadProcedures(true); });
    procedureColumn->addWidget(retry, 0, Qt::AlignLeft);
    m_target->addWidget(procedurePage);
    fields()->addFullWidthField(m_target);

    m_account->setObjectName(QStringLiteral("routingRuleAccount"));
    m_account->setOptions(recordOptions(m_accounts, u"label"));
    if (!m_accounts.isEmpty())
        m_account->setValue(jsonIdAsString(m_accounts.first().value(u"id")).value_or(QString()));
    fields()->addField(m_account);

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* saveButton = makeFilledButton(QStringLiteral("Salvar"));
    saveButton->setObjectName(QStringLiteral("routingRuleSave"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(saveButton, &QPushButton::clicked, this, &RoutingRuleDialog::save);
    setActions({ cancel, saveButton });
    m_save = new SaveAction(this, saveButton, QStringLiteral("Erro"));
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->lockWhileSaving({ cancel, m_scope, m_patient, m_procedure, m_account });
}

std::shared_ptr<const bool> RoutingRuleDialog::answerLost() const { return m_save->answerLost(); }

void RoutingRuleDialog::chooseScope(const QString& scope)
{
    m_scopeType = scope;
    m_target->setCurrentIndex(scope == u"procedure" ? 1 : 0);
    if (scope == u"procedure")
        loadProcedures(false);
}

void RoutingRuleDialog::loadProcedures(bool force)
{
    if (!force && (!m_procedures.isEmpty() || m_loadingProcedures))
        return;
    m_loadingProcedures = true;
    m_procedure->frame()->setLabel(QStringLiteral("Carregando…"));
    m_proceduresFailure->setVisible(false);
    m_proceduresRetry->setVisible(false);
    const auto finish = [this] {
        m_loadingProcedures = false;
        m_procedure->frame()->setLabel(QStringLiteral("Procedimento"));
    };
    whileAlive(
        this, readProvider(procedureCatalogApiProvider).getProcedures(),
        [this, finish](JsonList procedures) {
            m_procedures = std::move(procedures);
            m_procedure->setOptions(recordOptions(m_procedures, u"name"));
            finish();
        },
        [this, finish](std::exception_ptr) {
            m_proceduresFailure->setVisible(true);
            m_proceduresRetry->setVisible(true);
            finish();
        });
}

QCoro::Task<> RoutingRuleDialog::manageProcedures()
{
    QPointer self(this);
    auto content = createProceduresManageContent();
    co_await showAppManageDialog(this, std::move(content), 960, 680);
    if (self)
        loadProcedures(true);
}

void RoutingRuleDialog::save()
{
    if (m_save->isSaving())
        return;
    PaymentRoutingRule rule { .scopeType = m_scopeType };
    if (m_scopeType == u"patient") {
        const std::optional<QJsonObject>& patient = m_patient->patient();
        if (patient) {
            rule.scopeId = jsonIdAsString(patient->value(u"id")).value_or(QString());
            rule.scopeLabel = readOptionalText(*patient, u"full_name");
        }
    } else {
        const QVariant chosen = m_procedure->value();
        rule.scopeId = chosen.isValid() ? chosen.toString() : QString();
        if (const std::optional<QJsonObject> procedure = recordWithId(m_procedures, rule.scopeId))
            rule.scopeLabel = readOptionalText(*procedure, u"name");
    }
    const QVariant account = m_account->value();
    rule.paymentAccountId = account.isValid() ? account.toString() : QString();
    if (rule.scopeId.isEmpty() || rule.paymentAccountId.isEmpty()) {
        AppNotice::info(this, QStringLiteral("Selecione o alvo e a conta."));
        return;
    }
    if (rule.scopeLabel && rule.scopeLabel->trimmed().isEmpty())
        rule.scopeLabel.reset();
    m_save->run([rule]() -> QCoro::Task<> {
        co_await readProvider(patientPaymentSettingsApiProvider).savePatientPaymentRoutingRule(rule);
    });
}

QCoro::Task<FormDialogEnd> showRoutingRuleDialog(QWidget* context, JsonList accounts)
{
    auto* dialog = new RoutingRuleDialog(context, std::move(accounts));
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, "routing_rule", dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_routing_rule_dialog.cpp"
