/*
 * Keeps a lead form's stage select in step with a held list of stages and the id of the chosen
 * one. User choices come in through valueChanged, and the manage action opens the stages dialog
 * and then reads the stages again. Both paths end in show(), which rebuilds the field from
 * m_stages and m_chosen, so those two members are the state to change.
 */
#include "features/crm/widgets/crm_stage_choice.h"

#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/widgets/select/app_select_field.h"
#include "features/crm/crm_dialogs.h"
#include "features/crm/crm_format.h"

namespace oravela {

// The object is a child of the field and goes away with it, so the callbacks that capture this
// need no other owner.
CrmStageChoice::CrmStageChoice(AppSelectField* field, JsonList stages, std::optional<QString> chosen, QWidget* dialog)
    : QObject(field)
    , m_field(field)
    , m_dialog(dialog)
    , m_stages(std::move(stages))
    , m_chosen(std::move(chosen))
{
    m_field->setManage(AppSelectManage { [this] { manage(); }, true, QStringLiteral("Gerenciar estágios") });
    connect(m_field, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // An empty value does not clear the choice: show() puts the held stage back into the
        // field.
        if (!value.toString().isEmpty())
            m_chosen = value.toString();
        show();
    });
    show();
}

void CrmStageChoice::show()
{
    QList<AppSelectOption> options;
    for (const QJsonObject& stage : m_stages)
        options.append(labeledValueOption(readText(stage, u"name"), crmLeadId(stage)));
    m_field->setOptions(options);
    m_field->setValue(m_chosen ? QVariant(*m_chosen) : QVariant());
}

void CrmStageChoice::manage()
{
    whileAlive(this, showCrmStagesQuickDialog(m_dialog), [this] {
        whileAlive(
            this, readProvider(crmFunnelApiProvider).getCrmStages(),
            [this](JsonList stages) {
                // An empty answer says nothing about the stages held.
                if (stages.isEmpty())
                    return;
                m_stages = std::move(stages);
                // The id is looked up in the list just stored. With "7" chosen and stages "3" and
                // "5" read, the choice becomes "3"; a form that had no choice also gets "3" here.
                if (!m_chosen || !recordWithId(m_stages, m_chosen))
                    m_chosen = crmLeadId(m_stages.first());
                show();
            },
            [](std::exception_ptr) {});
    });
}

} // namespace oravela

#include "moc_crm_stage_choice.cpp"
