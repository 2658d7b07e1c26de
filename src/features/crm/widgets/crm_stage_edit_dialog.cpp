/*
 * Builds the form that edits one stage's name and colour, and sends the change while the form is
 * still open. The constructor fills the fields and ties both the button and Enter to save(), which
 * validates, builds the request body and hands the request to m_saveAction. A flag shared between
 * the dialog and the request records a lost answer, and showCrmStageEditDialog joins it with the
 * dialog's result.
 */
#include "features/crm/widgets/crm_stage_edit_dialog.h"

#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/api/lost_answer_note.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/color/app_color_picker_field.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace oravela {

namespace {

QCoro::Task<> sendStageEdit(QString stageId, QJsonObject body)
{
    QCoro::Task<QJsonObject> saving = readProvider(crmFunnelApiProvider).updateCrmStage(stageId, body);
    co_await std::move(saving);
}

} // namespace

// A stage whose id is missing or unreadable leaves m_stageId empty.
CrmStageEditDialog::CrmStageEditDialog(QWidget* context, const QJsonObject& stage)
    : AppFormDialog(context, QStringLiteral("Editar estágio"), Sizing { .requestedWidth = 420, .heightFraction = 0.6 })
    , m_stageId(jsonIdAsString(stage.value(u"id")).value_or(QString()))
{
    setObjectName(QStringLiteral("crmStageEditDialog"));
    fields()->setTwoColumns(false);
    m_name = new QLineEdit(readText(stage, u"name"));
    m_name->setObjectName(QStringLiteral("crmStageName"));
    auto* nameFrame = new AppFieldFrame(QStringLiteral("Nome"), m_name);
    // The name is trimmed here as in save(), so a name of spaces alone fails validation instead of
    // being sent as an empty one.
    nameFrame->setValidator([this]() -> std::optional<QString> {
        if (m_name->text().trimmed().isEmpty())
            return QStringLiteral("Informe o nome do estágio.");
        return std::nullopt;
    });
    fields()->addFullWidthField(nameFrame);
    const QString color = readText(stage, u"color").trimmed();
    m_color = new AppColorPickerField(QStringLiteral("Cor"), color.isEmpty() ? QStringLiteral("#6366f1") : color);
    // Read back from the field rather than taken from the stage, so that save() compares two
    // values the field itself gave.
    m_openedColor = m_color->color();
    m_color->setObjectName(QStringLiteral("crmStageColor"));
    connect(m_color, &AppColorPickerField::colorChanged, m_color, &AppColorPickerField::setColor);
    fields()->addFullWidthField(m_color);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* submit = makeFilledButton(QStringLiteral("Salvar"));
    submit->setObjectName(QStringLiteral("crmStageSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(submit, &QPushButton::clicked, this, &CrmStageEditDialog::save);
    connect(m_name, &QLineEdit::returnPressed, this, &CrmStageEditDialog::save);
    setActions({ cancel, submit });
    m_saveAction = new SaveAction(this, submit, QStringLiteral("Erro ao renomear estágio"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->lockWhileSaving({ cancel, m_name, m_color });
    // Focus waits for the next turn of the event loop, after the constructor has finished. The
    // field is the timer's context, so nothing runs if it is destroyed first.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}

void CrmStageEditDialog::save()
{
    // Enter in the name field arrives here as well as the button, so a save already running has to
    // be ruled out before a second request starts.
    if (m_saveAction->isSaving() || !validateAndScrollToFirstError(fields()))
        return;
    QJsonObject body { { "name", m_name->text().trimmed() } };
    // The colour offered to a stage kept without one is stored only once the user picks it.
    if (!m_color->color().isEmpty() && m_color->color() != m_openedColor)
        body.insert("color", m_color->color());
    const QString id = m_stageId;
    // The callable holds copies of the id, the body and the shared flag, so the request does not
    // read the dialog's members once it runs.
    m_saveAction->run([id, body, lost = m_lost] { return notingLostAnswer(sendStageEdit(id, body), lost); });
}

QCoro::Task<bool> showCrmStageEditDialog(QWidget* context, QJsonObject stage)
{
    auto* dialog = new CrmStageEditDialog(context, stage);
    // The flag is taken before the wait, so it can be read afterwards without touching the dialog.
    const std::shared_ptr<bool> lost = dialog->lostAnswer();
    QCoro::Task<std::optional<QVariant>> asking = runAppDialog(dialog, QStringLiteral("crmStageEdit"));
    const std::optional<QVariant> answer = co_await std::move(asking);
    // A cancelled dialog gives no answer, yet the result is still true if an earlier save in it
    // lost its answer, which tells the caller to read the stages again.
    co_return answer.has_value() || *lost;
}

} // namespace oravela

#include "moc_crm_stage_edit_dialog.cpp"
