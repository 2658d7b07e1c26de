/*
 * Collects the data of a new lead and sends it as one JSON object. The constructor shapes the form
 * by its inputs: the stage field is there only without a fixed stage, the value field only when
 * asked for, and body later tells these cases apart by null pointers. save validates, takes a
 * snapshot from body and gives the request to SaveAction. showCrmNewLeadDialog waits for the end
 * and tells the opener whether leads may have changed.
 */
#include "features/crm/widgets/crm_new_lead_dialog.h"

#include "core/api/crm/crm_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/utils/app_masks.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/select/app_select_field.h"
#include "features/crm/crm_format.h"
#include "features/crm/widgets/crm_stage_choice.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace oravela {

namespace {

// The id decides, not the name: a fixed stage named \"Contato\" gives \"Novo lead — Contato\",
// while a name without an id is ignored.
QString crmNewLeadTitle(const CrmNewLeadInputs& inputs)
{
    if (inputs.fixedStageId)
        return QStringLiteral("Novo lead — ") + inputs.fixedStageName;
    return QStringLiteral("Novo lead");
}

// A field left blank, or holding only spaces, is sent as null and not as an empty text.
QJsonValue crmNewLeadText(const QLineEdit* edit)
{
    const QString text = formattedFieldValue(edit).trimmed();
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

} // namespace

// The base class is set up first, so the title is read from the inputs before they are moved into
// the member.
CrmNewLeadDialog::CrmNewLeadDialog(QWidget* context, CrmNewLeadInputs inputs)
    : AppFormDialog(context, crmNewLeadTitle(inputs))
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("crmNewLeadDialog"));
    if (!m_inputs.fixedStageId)
        addStageField();
    m_name = addLine(QStringLiteral("Nome"), QStringLiteral("crmNewLeadName"));
    // Must come right after the name's addLine, as the next call points m_lastFrame at another
    // field.
    m_lastFrame->setValidator([this]() -> std::optional<QString> { return crmLeadRequiredFieldError(m_name->text()); });
    m_email = addLine(QStringLiteral("E-mail"), QStringLiteral("crmNewLeadEmail"));
    m_phone = addLine(QStringLiteral("Telefone"), QStringLiteral("crmNewLeadPhone"));
    installInputFormatter(m_phone, AppMasks::phone());
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_source = addLine(QStringLiteral("Origem"), QStringLiteral("crmNewLeadSource"),
        QStringLiteral("Instagram, indicação, Google..."));
    // Without this the value field stays null, which body takes as a sign to leave the key out.
    if (m_inputs.askValue) {
        m_value
            = addLine(QStringLiteral("Valor estimado (R$)"), QStringLiteral("crmNewLeadValue"), QStringLiteral("0,00"));
        installInputFormatter(m_value, AppMasks::currency());
        m_value->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    m_responsible = new AppSelectField(QStringLiteral("Responsável"));
    m_responsible->setObjectName(QStringLiteral("crmNewLeadResponsible"));
    m_responsible->setOptions(memberSelectOptions(m_inputs.members));
    fields()->addField(m_responsible);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* create = makeFilledButton(QStringLiteral("Criar"));
    create->setObjectName(QStringLiteral("crmNewLeadCreate"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(create, &QPushButton::clicked, this, &CrmNewLeadDialog::save);
    setActions({ cancel, create });
    m_saveAction = new SaveAction(this, create, QStringLiteral("Erro ao criar lead"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    // Comes after the fields are built, because the pointers listed here are read now and not when
    // a save starts.
    m_saveAction->lockWhileSaving({ cancel, m_stage, m_name, m_email, m_phone, m_source, m_value, m_responsible });
    // The focus is set once control is back in the event loop, after the construction is over.
    // With the field as the timer's context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}

// Returns the edit for reading its text later and leaves its frame in m_lastFrame for a validator.
QLineEdit* CrmNewLeadDialog::addLine(const QString& label, const QString& name, const QString& hint)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setPlaceholderText(hint);
    m_lastFrame = new AppFieldFrame(label, edit);
    fields()->addField(m_lastFrame);
    return edit;
}

void CrmNewLeadDialog::addStageField()
{
    m_stage = new AppSelectField(QStringLiteral("Estágio"));
    m_stage->setObjectName(QStringLiteral("crmNewLeadStage"));
    // The first stage is the starting choice. The test for an empty list comes first because
    // first() may not be called on one.
    const std::optional<QString> first
        = m_inputs.stages.isEmpty() ? std::nullopt : std::optional<QString>(crmLeadId(m_inputs.stages.first()));
    m_stageChoice = new CrmStageChoice(m_stage, m_inputs.stages, first, this);
    fields()->addField(m_stage);
}

QJsonObject CrmNewLeadDialog::body() const
{
    QJsonObject lead;
    // A chooser exists only when no stage was fixed, so exactly one of the two sources applies. If
    // it yields nothing, the stage is sent as null.
    const std::optional<QString> stageId = m_stageChoice ? m_stageChoice->chosen() : m_inputs.fixedStageId;
    lead.insert("stage_id", stageId ? QJsonValue(*stageId) : QJsonValue(QJsonValue::Null));
    lead.insert("name", m_name->text().trimmed());
    lead.insert("email", crmNewLeadText(m_email));
    lead.insert("phone", crmNewLeadText(m_phone));
    lead.insert("source", crmNewLeadText(m_source));
    // Three cases: no value key when the field wasn't asked for, null when its text gives no
    // amount, else the amount in reais, so 123456 cents go out as 1234.56.
    if (m_value) {
        const std::optional<qint64> cents = AppMasks::parseCurrencyCents(m_value->text());
        lead.insert("value", cents ? QJsonValue(double(*cents) / 100.0) : QJsonValue(QJsonValue::Null));
    }
    const QVariant member = m_responsible->value();
    // The select holds the member's id as a variant, while the request carries a number. An
    // invalid or null variant means that nobody was chosen and ends as null.
    const std::optional<qint64> memberId
        = crmMemberIdAsInt(member.isValid() && !member.isNull() ? std::optional(member.toString()) : std::nullopt);
    lead.insert("assigned_user_id", memberId ? QJsonValue(*memberId) : QJsonValue(QJsonValue::Null));
    return lead;
}

void CrmNewLeadDialog::save()
{
    if (!validateAndScrollToFirstError(fields()))
        return;
    // Taken once, before the save starts, and copied into the request, so the fields are not read
    // again later.
    const QJsonObject lead = body();
    const CrmApi& crm = readProvider(crmApiProvider);
    // The lead in the service's answer is not used; the opener learns of it through the result of
    // showCrmNewLeadDialog.
    m_saveAction->run([&crm, lead] { return discardValue(crm.createCrmLead(lead)); });
}

std::shared_ptr<const bool> CrmNewLeadDialog::answerLost() const { return m_saveAction->answerLost(); }

QCoro::Task<bool> showCrmNewLeadDialog(QWidget* context, CrmNewLeadInputs inputs)
{
    auto* dialog = new CrmNewLeadDialog(context, std::move(inputs));
    // The lost answer flag is fetched before the dialog runs. It is shared, so it can still be
    // read when the dialog no longer exists.
    QCoro::Task<FormDialogEnd> asking = runFormDialog(dialog, crmNewLeadDialogKey, dialog->answerLost());
    const FormDialogEnd end = co_await std::move(asking);
    // False only when the dialog was simply left. Any other end counts as a possible new lead, so
    // the opener reads again.
    co_return end != FormDialogEnd::left;
}

} // namespace oravela

#include "moc_crm_new_lead_dialog.cpp"
