/*
 * Shows a form's answers in a dialog and lets the user link them to patients, import a CSV and
 * export one. A link runs in steps: the list's signal opens the patient picker, the choice is
 * sent, and the reply updates the row. An answer's id stays in m_linking through all of them, so
 * each way out has to remove it, or that answer could not be linked again while the dialog is
 * open. When a failure leaves it unknown whether the link was stored, the answers are read again
 * before the id is released. An import that brought answers in closes the dialog with the reload
 * answer.
 */
#include "features/marketing/widgets/form_responses_dialog.h"

#include "core/api/marketing/marketing_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/notices/app_notice.h"
#include "features/marketing/widgets/form_response_list.h"
#include "features/marketing/widgets/form_responses.h"
#include "features/patients/patient_picker_field.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace oravela {

namespace {

// What linking answered: the patient the service put on the answer, or the failure to tell.
struct FormResponseLinkOutcome
{
    // Empty without an error when the service returned no patient.
    std::optional<QJsonObject> patient;
    std::exception_ptr error;
};

// Turns an exception into a value, so sendLink handles success and failure in one callback.
QCoro::Task<FormResponseLinkOutcome> linkOutcome(QCoro::Task<std::optional<QJsonObject>> request)
{
    FormResponseLinkOutcome outcome;
    try {
        auto awaitedPatient = co_await std::move(request);
        outcome.patient = std::move(awaitedPatient);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

} // namespace

FormResponsesDialog::FormResponsesDialog(QWidget* context, QString formId, QString formName, JsonList responses)
    : AppDialog(dialogParentFor(context))
    , m_formId(std::move(formId))
    , m_formName(std::move(formName))
{
    setObjectName(QStringLiteral("formResponsesDialog"));
    const QString title = QStringLiteral("Respostas — ") + m_formName;
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 520)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(title, this));
    // Without answers there is no list, and m_list stays null. Label and list are both 400 high,
    // so the dialog keeps its size either way.
    if (responses.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Nenhuma resposta registrada"), this);
        none->setObjectName(QStringLiteral("formResponsesNone"));
        none->setAlignment(Qt::AlignCenter);
        none->setProperty("textRole", QStringLiteral("muted"));
        none->setMinimumHeight(400);
        column->addWidget(none, 1);
    } else {
        m_list = new FormResponseList(this);
        m_list->setFixedHeight(400);
        m_list->setResponses(std::move(responses));
        connect(m_list, &FormResponseList::linkRequested, this, &FormResponsesDialog::link);
        column->addWidget(m_list, 1);
    }
    m_import = makeTextButton(QStringLiteral("Importar CSV do Google"), this);
    m_import->setObjectName(QStringLiteral("formResponsesImport"));
    QPushButton* exportCsv = makeTextButton(QStringLiteral("Exportar CSV"), this);
    QPushButton* close = makeFilledButton(QStringLiteral("Fechar"), this);
    connect(m_import, &QPushButton::clicked, this, &FormResponsesDialog::import);
    // The dialog itself is the context here, so the export's notices go to it.
    connect(exportCsv, &QPushButton::clicked, this,
        [this] { whileAlive(this, exportFormResponses(this, m_formId, m_formName), [] {}); });
    // A plain accept carries no reload answer, so showFormResponses ends after it.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(new DialogActions({ m_import, exportCsv, close }, this));
}

void FormResponsesDialog::import()
{
    // A second file sent while the first travels would be a second import of the same answers.
    if (!m_import->isEnabled())
        return;
    m_import->setEnabled(false);
    whileAlive(this, importFormResponsesCsv(this, m_formId, m_imports), [this](bool imported) {
        // Enabled again whatever the result. A cancelled pick, a failure and a file without new
        // answers all come back as false, and the dialog stays open for another try.
        m_import->setEnabled(true);
        if (imported)
            closeWith(reloadAnswer);
    });
}

void FormResponsesDialog::link(const QJsonObject& response)
{
    const QString responseId = jsonIdAsString(response.value(u"id")).value_or(QString());
    // One link of an answer at a time: a second one's answer could land before the first's and be overwritten.
    if (m_linking.contains(responseId))
        return;
    // Marked before the picker opens, so the check above also covers the time spent choosing.
    m_linking.insert(responseId);
    whileAlive(this, showPatientSearchPicker(this), [this, responseId](const std::optional<QJsonObject>& patient) {
        const std::optional<QString> patientId = patient ? jsonIdAsString(patient->value(u"id")) : std::nullopt;
        // Nothing is sent if no patient was chosen, the patient has no id, or the answer is no
        // longer in the model. Otherwise the mark stays, and sendLink takes over its removal.
        if (!patientId || !m_list || !m_list->model()->rowOfId(responseId)) {
            m_linking.remove(responseId);
            return;
        }
        sendLink(responseId, *patientId);
    });
}

void FormResponsesDialog::sendLink(const QString& responseId, const QString& patientId)
{
    // The answer and the patient together identify the attempt: the same pair chosen again equals
    // the earlier one, while another patient makes a different attempt.
    const FormResponseLinkAttempt attempt { responseId, patientId };
    std::optional<QCoro::Task<std::optional<QJsonObject>>> request;
    {
        // As in the CSV import, the guard covers only the creation of the request, and the
        // optional carries the task out of the block to be awaited.
        const WriteActionGuard keys(m_links.begin(attempt));
        request.emplace(
            readProvider(marketingApiProvider).linkMarketingFormResponsePatient(m_formId, responseId, patientId));
    }
    whileAlive(
        this, linkOutcome(std::move(*request)), [this, responseId, attempt](const FormResponseLinkOutcome& outcome) {
            if (outcome.error) {
                m_links.failed(attempt, outcome.error);
                AppNotice::error(
                    this, writeFailureText(outcome.error, QStringLiteral("Não foi possível pôr na ficha.")));
                // With the outcome unknown, the answer stays marked until readLinkAgain has its
                // reply. After a definite failure it can be linked again at once.
                if (isOutcomeUnknown(outcome.error))
                    readLinkAgain(responseId);
                else
                    m_linking.remove(responseId);
                return;
            }
            m_linking.remove(responseId);
            m_list->setPatient(responseId, outcome.patient);
            // The notice says "paciente" where the reply holds no name.
            const QString name = outcome.patient ? readText(*outcome.patient, u"full_name") : QString();
            AppNotice::success(this,
                QStringLiteral("Resposta na ficha de ") + (name.isEmpty() ? QStringLiteral("paciente") : name)
                    + QStringLiteral(", aba Formulários."));
        });
}

// Asks for all of the form's answers and uses only the one with this id. If it is not among them,
// the row stays as it was.
void FormResponsesDialog::readLinkAgain(const QString& responseId)
{
    // The link may be stored: the row shows what the service holds, and takes a link again once it is read.
    QCoro::Task<JsonList> reading = readProvider(marketingApiProvider).getMarketingFormResponses(m_formId);
    whileAlive(
        this, std::move(reading),
        [this, responseId](const JsonList& responses) {
            m_linking.remove(responseId);
            for (const QJsonObject& response : responses) {
                // An answer without a usable id compares as different and is skipped, since an
                // empty optional never equals a string.
                if (jsonIdAsString(response.value(u"id")) != responseId)
                    continue;
                const QJsonValue patient = response.value(u"patient");
                // An answer the service holds without a patient clears the row's patient, so its
                // button offers the link again.
                m_list->setPatient(responseId, patient.isObject() ? std::optional(patient.toObject()) : std::nullopt);
            }
        },
        [this, responseId](std::exception_ptr) { m_linking.remove(responseId); });
}

} // namespace oravela

#include "moc_form_responses_dialog.cpp"
