/*
 * Shows a dialog for picking one catalogue procedure and hands the procedure's object back through
 * a coroutine. addedServiceValue gives each option its value, and add() uses the same function to
 * find the chosen procedure again, so both sides must keep using it. The catalogue can be replaced
 * while the form is open: manageProcedures reloads it, refills the select and passes the new list
 * to the caller's callback.
 */
#include "features/execution/widgets/added_service_form.h"

#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "features/procedures/procedures_settings_tabs.h"

#include <QPushButton>

namespace oravela {

// Takes the first non-empty text among id, label and name, so a procedure with only a name is
// identified by that name. With none of them the value is empty, which add() treats as no choice.
QVariant addedServiceValue(const QJsonObject& procedure)
{
    for (const char16_t* key : { u"id", u"label", u"name" }) {
        if (const QString text = readText(procedure, QStringView(key)); !text.isEmpty())
            return text;
    }
    return QString();
}

AddedServiceForm::AddedServiceForm(
    QWidget* context, JsonList procedures, std::function<void(const JsonList&)> catalogueChanged)
    : AppFormDialog(context, QStringLiteral("Adicionar serviço"))
    , m_procedures(std::move(procedures))
    , m_catalogueChanged(std::move(catalogueChanged))
    , m_activity(new AppSelectField(QStringLiteral("Atividade")))
{
    setObjectName(QStringLiteral("addedServiceForm"));
    m_activity->setObjectName(QStringLiteral("addedServiceActivity"));
    m_activity->setManage(AppSelectManage { [this] { manageProcedures(); },
        hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write")),
        QStringLiteral("Gerenciar procedimentos") });
    fillActivities();
    fields()->addFullWidthField(m_activity);
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* add = makeFilledButton(QStringLiteral("Adicionar"));
    add->setObjectName(QStringLiteral("addedServiceAdd"));
    connect(add, &QPushButton::clicked, this, &AddedServiceForm::add);
    setActions({ cancel, add });
}

void AddedServiceForm::fillActivities()
{
    QList<AppSelectOption> options;
    for (const QJsonObject& procedure : std::as_const(m_procedures)) {
        QString text = readText(procedure, u"label");
        if (text.isEmpty())
            text = readText(procedure, u"name");
        if (text.isEmpty())
            text = QStringLiteral("—");
        options.append({ addedServiceValue(procedure), text });
    }
    m_activity->setOptions(options);
}

void AddedServiceForm::manageProcedures()
{
    auto managing = showAppManageDialog(this, createProceduresManageContent(), 960, 680);
    // The reload waits for the manage dialog to finish, so it can pick up what was changed there.
    // Both waits are tied to this form because their callbacks use its members.
    whileAlive(this, std::move(managing), [this] {
        // A failed reload keeps the catalogue the form has.
        whileAlive(
            this, readProvider(procedureCatalogApiProvider).getProcedures(std::nullopt, true),
            [this](const JsonList& procedures) {
                // The list is replaced before the options are rebuilt, since fillActivities()
                // reads it and add() later searches it.
                m_procedures = procedures;
                fillActivities();
                if (m_catalogueChanged)
                    m_catalogueChanged(m_procedures);
            },
            [](const std::exception_ptr&) {});
    });
}

// "Adicionar" is always enabled: without a chosen activity it only closes.
void AddedServiceForm::add()
{
    const QVariant chosen = m_activity->value();
    if (!chosen.isValid() || chosen.toString().isEmpty()) {
        closeWith(QVariant());
        return;
    }
    for (const QJsonObject& procedure : std::as_const(m_procedures)) {
        // Values are compared as text and the first match wins, so of two procedures with an equal
        // value the earlier one is returned.
        if (addedServiceValue(procedure).toString() == chosen.toString()) {
            closeWith(QVariant(procedure));
            return;
        }
    }
    // Reached when the chosen value matches no procedure in the current list. The empty object
    // still counts as an answer in chooseAddedService, unlike the invalid QVariant used when
    // nothing was chosen.
    closeWith(QVariant(QJsonObject()));
}

QCoro::Task<std::optional<QJsonObject>> chooseAddedService(
    QWidget* context, JsonList procedures, std::function<void(const JsonList&)> catalogueChanged)
{
    auto run = runAppDialog(
        new AddedServiceForm(context, std::move(procedures), std::move(catalogueChanged)), AddedServiceForm::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(run);
    // The invalid QVariant from add() cannot convert to a JSON object, so pressing "Adicionar"
    // without a choice ends like a dialog that gave no answer.
    if (!answer || !answer->canConvert<QJsonObject>())
        co_return std::nullopt;
    co_return answer->toJsonObject();
}

} // namespace oravela
