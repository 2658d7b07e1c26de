/*
 * Lists the patient funnel's columns and lets the user create, rename and delete them. No change
 * is made to the list locally: create(), rename() and remove() send their request and then call
 * reload(), which reads the board again and redraws the rows. They also reload when an answer was
 * lost, since the service may have stored the change. showPatientFunnelColumnsDialog hands the
 * last list back to its caller when the dialog closes.
 */
#include "features/crm/widgets/patient_funnel_columns_dialog.h"

#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/api/lost_answer_note.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/color_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/notices/app_notice.h"
#include "features/crm/models/crm_custom_funnel_rules.h"
#include "features/crm/screens/crm_lead_flows.h"
#include "features/crm/widgets/crm_list_body.h"
#include "features/document_folders/name_prompt.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace oravela {

namespace {

// The name is taken by value so that it lives in the coroutine while the request travels; the
// created column is dropped, as reload() fetches the list.
QCoro::Task<> sendNewColumn(QString name)
{
    QCoro::Task<QJsonObject> creating = readProvider(crmFunnelApiProvider).createPatientFunnelStage(name);
    co_await std::move(creating);
}

// The body holds the name alone, so no other field of the column is sent with a rename.
QCoro::Task<> sendColumnName(QString stageId, QString name)
{
    const QJsonObject body { { "name", name } };
    QCoro::Task<QJsonObject> renaming = readProvider(crmFunnelApiProvider).updatePatientFunnelStage(stageId, body);
    co_await std::move(renaming);
}

// `lost` is set when a save's answer was lost: the column may be stored, so the list is read again even when
// the prompt is then left. A rename is titled so also for a column without a name.
NamePrompt columnPrompt(std::optional<QString> renamed, const QString& failure,
    std::function<QCoro::Task<>(QString)> save, const std::shared_ptr<bool>& lost)
{
    NamePrompt prompt;
    prompt.title = renamed ? QStringLiteral("Renomear coluna") : QStringLiteral("Nova coluna");
    prompt.initial = renamed.value_or(QString());
    prompt.failureContext = failure;
    prompt.blankError = QStringLiteral("Informe o nome da coluna.");
    // The prompt may call this once per attempt, and the attempts share one flag: a lost answer
    // stays noted even if a later attempt is refused or the prompt is cancelled.
    prompt.save = [save = std::move(save), lost](QString name) { return notingLostAnswer(save(name), lost); };
    return prompt;
}

// A 12 px dot of the column's colour.
QLabel* colorDot(const QJsonObject& stage)
{
    // A missing or unreadable colour falls back to the theme's gold.
    const QColor color = tryParseHexColor(readOptionalText(stage, u"color")).value_or(appColors().gold600);
    auto* dot = new QLabel;
    dot->setFixedSize(12, 12);
    // The radius is half the fixed size, which makes the square a circle.
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(color.name()));
    return dot;
}

} // namespace

PatientFunnelColumnsDialog::PatientFunnelColumnsDialog(QWidget* context, const JsonList& stages)
    : AppDialog(dialogParentFor(context))
    , m_body(new CrmListBody(QStringLiteral("Nenhuma coluna ainda.")))
{
    setObjectName(QStringLiteral("patientFunnelColumnsDialog"));
    setWindowTitle(QStringLiteral("Gerenciar colunas"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 380)));
    // Fills the list as if a load had just succeeded, so the first redraw() shows the caller's
    // columns without a request.
    m_stages.succeed(m_stages.begin(), stages);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(QStringLiteral("Gerenciar colunas")));
    m_body->setMinimumHeight(120);
    m_body->setMaximumHeight(360);
    column->addWidget(m_body);
    connect(m_body, &CrmListBody::retryRequested, this, &PatientFunnelColumnsDialog::reload);
    QPushButton* create = makeTextButton(QStringLiteral("Nova coluna"));
    create->setObjectName(QStringLiteral("patientFunnelNewColumn"));
    create->setIcon(appIcon(AppIconKind::add, palette().color(QPalette::ButtonText), 18));
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    connect(create, &QPushButton::clicked, this, [this] { whileAlive(this, this->create(), [] {}); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(new DialogActions({ create, close }));
    redraw();
}

void PatientFunnelColumnsDialog::reload()
{
    // The optional lets the task be made inside the guard's scope and used after it. The guard
    // marks this dialog as the owner of the request while it is being started, and ends before the
    // result is waited for.
    std::optional<QCoro::Task<JsonList>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(crmFunnelApiProvider).getPatientFunnelBoard());
    }
    // A failed read keeps the columns shown.
    loadInto(this, m_stages, std::move(*task), [this](std::exception_ptr) { redraw(); });
}

void PatientFunnelColumnsDialog::redraw()
{
    // Builds all the rows anew, so a row's widgets must not be kept across a redraw.
    QList<QWidget*> rows;
    for (const QJsonObject& stage : stages())
        rows.append(stageRow(stage));
    m_body->showRows(rows);
}

QWidget* PatientFunnelColumnsDialog::stageRow(const QJsonObject& stage)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("patientFunnelColumnRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->addWidget(colorDot(stage));
    auto* name = new QLabel(readText(stage, u"name"), row);
    // Column names are typed by users; as plain text, markup in one is shown as written.
    name->setTextFormat(Qt::PlainText);
    line->addWidget(name, 1);
    auto* rename = new AppIconButton(AppIconKind::edit, QStringLiteral("Renomear"), row, 18, 32);
    rename->setObjectName(QStringLiteral("patientFunnelRenameColumn"));
    // The handler holds a copy of the stage, and rename() takes its own by value: the row and its
    // handler may be gone before the prompt is answered.
    connect(rename, &AppIconButton::clicked, this, [this, stage] { whileAlive(this, this->rename(stage), [] {}); });
    line->addWidget(rename);
    auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluir"), row, 18, 32);
    remove->setIconName(QStringLiteral("delete"));
    remove->setObjectName(QStringLiteral("patientFunnelDeleteColumn"));
    // A second press while the deletion travels would delete a column already gone and say it failed.
    connect(remove, &AppIconButton::clicked, this, [this, stage] {
        // The id is the key under which m_deleting remembers a running deletion, confirmation
        // question included, because remove() asks it inside the same task.
        const QString id = jsonIdAsString(stage.value(u"id")).value_or(QString());
        runOnceFor(this, m_deleting, id, [this, stage] { return this->remove(stage); });
    });
    line->addWidget(remove);
    return row;
}

QCoro::Task<> PatientFunnelColumnsDialog::create()
{
    // The dialog may be deleted while the prompt is open, so self is tested before reload().
    // Leaving the prompt with no save attempted makes no request.
    QPointer<PatientFunnelColumnsDialog> self(this);
    const auto lost = std::make_shared<bool>(false);
    const NamePrompt prompt = columnPrompt(std::nullopt, QStringLiteral("Erro ao criar a coluna"), sendNewColumn, lost);
    QCoro::Task<std::optional<QString>> asking = promptName(this, prompt);
    const std::optional<QString> created = co_await std::move(asking);
    if (self && (created || *lost))
        reload();
}

QCoro::Task<> PatientFunnelColumnsDialog::rename(QJsonObject stage)
{
    QPointer<PatientFunnelColumnsDialog> self(this);
    const QString id = jsonIdAsString(stage.value(u"id")).value_or(QString());
    const auto lost = std::make_shared<bool>(false);
    // The current name fills the prompt. A column without one passes empty text, not nullopt, and
    // so still counts as a rename.
    const NamePrompt prompt = columnPrompt(
        readText(stage, u"name"), QStringLiteral("Erro ao renomear a coluna"),
        [id](QString name) { return sendColumnName(id, name); }, lost);
    QCoro::Task<std::optional<QString>> asking = promptName(this, prompt);
    const std::optional<QString> renamed = co_await std::move(asking);
    if (self && (renamed || *lost))
        reload();
}

QCoro::Task<> PatientFunnelColumnsDialog::remove(QJsonObject stage)
{
    QPointer<PatientFunnelColumnsDialog> self(this);
    // Counted from the columns as last read, not asked of the service. A column with no cards, or
    // without a "cards" array, gives 0 and is deleted without a question; 3 cards bring up the
    // confirmation.
    const int cards = int(stage.value(u"cards").toArray().size());
    if (cards > 0) {
        const ConfirmOptions question { QStringLiteral("Excluir coluna"),
            QStringLiteral("A coluna \"") + readText(stage, u"name") + QStringLiteral("\" tem ")
                + crmFunnelCountText(cards, QStringLiteral("paciente")) + QStringLiteral(". Excluir mesmo assim?"),
            QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
        QCoro::Task<bool> asking = confirmAction(this, question);
        const bool confirmed = co_await std::move(asking);
        // Tested before anything is sent: a dialog closed during the question deletes nothing,
        // even if the answer was yes.
        if (!self || !confirmed)
            co_return;
    }
    const QString id = jsonIdAsString(stage.value(u"id")).value_or(QString());
    std::optional<QCoro::Task<void>> deleting;
    {
        // Limited to the call that starts the request, so the guard does not stay in force across
        // the wait below.
        const RequestOwnerGuard owner(this);
        deleting.emplace(readProvider(crmFunnelApiProvider).deletePatientFunnelStage(id));
    }
    try {
        co_await std::move(*deleting);
    } catch (...) {
        // The error is kept before anything else, as both the notice text and the choice to reload
        // depend on it.
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        AppNotice::info(this, writeFailureText(error, QStringLiteral("Erro ao excluir a coluna.")));
        // The column may be gone though the answer was lost: the columns are read again.
        if (isOutcomeUnknown(error))
            reload();
        // A clear refusal ends here without a reload, as the column is still there and the rows
        // still match.
        co_return;
    }
    if (self)
        reload();
}

QCoro::Task<JsonList> showPatientFunnelColumnsDialog(QWidget* context, JsonList stages)
{
    auto* dialog = new PatientFunnelColumnsDialog(context, stages);
    // The dialog answers its columns when it closes; a test's answer stands for no change.
    auto latest = std::make_shared<JsonList>(stages);
    // Copies the list while the dialog still exists; latest outlives it. Reading dialog->stages()
    // after the wait could reach a deleted object.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, latest] { *latest = dialog->stages(); });
    QCoro::Task<std::optional<QVariant>> asking = runAppDialog(dialog, PatientFunnelColumnsDialog::dialogKey);
    // The answer itself is ignored: closing by "Fechar" or by dismissing gives the caller the same
    // list, because changes are already stored by then.
    co_await std::move(asking);
    co_return *latest;
}

} // namespace oravela

#include "moc_patient_funnel_columns_dialog.cpp"
