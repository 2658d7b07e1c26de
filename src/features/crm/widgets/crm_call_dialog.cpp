/*
 * Records the outcome of a phone call against a CRM lead or a patient. The constructor builds the
 * form and, for a patient, starts loading earlier calls at once, redrawing that block whenever the
 * load changes state. Saving validates the fields, builds the request body and hands the request
 * to a SaveAction, which reports a failure back into a label under the fields. A flag shared
 * between the dialog, its requests and showCrmCallDialog remembers a lost answer, so the caller
 * still gets true when the user cancels afterwards.
 */
#include "features/crm/widgets/crm_call_dialog.h"

#include "core/api/crm/crm_api.h"
#include "core/api/lost_answer_note.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/select/app_select_field.h"
#include "features/crm/crm_dialogs.h"
#include "features/crm/crm_format.h"
#include "features/crm/models/crm_interactions.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Compared with QString::size, which counts UTF-16 units: an emoji usually takes two of the 5000.
constexpr int crmCallNoteLimit = 5000;
const QString crmCallSaveError = QStringLiteral("Não foi possível registrar. Tente novamente.");

} // namespace

CrmCallDialog::CrmCallDialog(QWidget* context, QJsonObject record, bool patient)
    : AppFormDialog(
        context, QStringLiteral("Registrar ligação"), Sizing { .requestedWidth = 480, .heightFraction = 0.85 })
    , m_record(std::move(record))
    , m_patient(patient)
{
    setObjectName(QStringLiteral("crmCallDialog"));
    fields()->setTwoColumns(false);
    QLabel* name = makeWrappedLabel(crmLeadTitle(m_record), nullptr);
    name->setObjectName(QStringLiteral("crmCallSubject"));
    fields()->addFullWidthField(name);
    m_result = new AppSelectField(QStringLiteral("Resultado"));
    m_result->setObjectName(QStringLiteral("crmCallResult"));
    m_result->setPlaceholder(QStringLiteral("Selecione"));
    QList<AppSelectOption> results;
    // The pairs come key first while the option takes its label first. The key is what save()
    // later reads as the field's value.
    for (const auto& [key, label] : crmCallResults())
        results.append(labeledValueOption(label, key));
    m_result->setOptions(results);
    // With nothing chosen the value converts to an empty text, so the placeholder state is refused
    // here and save() stops before any request.
    m_result->setValidator([](const QVariant& value) -> std::optional<QString> {
        if (value.toString().isEmpty())
            return QStringLiteral("Escolha o resultado da ligação.");
        return std::nullopt;
    });
    fields()->addFullWidthField(m_result);
    m_note = new QPlainTextEdit;
    m_note->setObjectName(QStringLiteral("crmCallNote"));
    keepTextAreaLines(m_note, 3, 3);
    auto* noteFrame = new AppFieldFrame(QStringLiteral("Observação (opcional)"), m_note);
    noteFrame->setHelperText(QStringLiteral("0/%1").arg(crmCallNoteLimit));
    connect(m_note, &QPlainTextEdit::textChanged, this, [this, noteFrame] {
        const QString text = m_note->toPlainText();
        // setPlainText emits textChanged again, so this handler runs a second time inside itself
        // with exactly 5000 units and updates the counter there; the outer run then just returns.
        // Pasting 5200 units keeps the first 5000 and shows "5000/5000". The cursor is put back at
        // the end because setPlainText moves it to the start.
        if (text.size() > crmCallNoteLimit) {
            m_note->setPlainText(text.left(crmCallNoteLimit));
            m_note->moveCursor(QTextCursor::End);
            return;
        }
        noteFrame->setHelperText(QStringLiteral("%1/%2").arg(text.size()).arg(crmCallNoteLimit));
    });
    fields()->addFullWidthField(noteFrame);
    fields()->addFullWidthField(makeWrappedLabel(
        QStringLiteral("O registro fica no histórico. “Agendou” registra o resultado informado; a consulta "
                       "é marcada na Agenda."),
        nullptr, "muted"));
    // For a lead the history widgets stay null, so loadHistory and showHistory must not be called
    // then.
    if (m_patient)
        addHistoryBlock();
    m_saveError = makeWrappedLabel(crmCallSaveError, nullptr, "error");
    m_saveError->setObjectName(QStringLiteral("crmCallSaveError"));
    m_saveError->hide();
    fields()->addFullWidthField(m_saveError);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_saveButton = makeFilledButton(QStringLiteral("Registrar ligação"));
    m_saveButton->setObjectName(QStringLiteral("crmCallSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, &CrmCallDialog::save);
    setActions({ cancel, m_saveButton });
    m_saveAction = new SaveAction(this, m_saveButton, QStringLiteral("Registrar ligação"));
    m_saveAction->setSavingLabel(QStringLiteral("Salvando…"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->setFailureWording([](std::exception_ptr) { return crmCallSaveError; });
    // A refusal is said under the fields, not again in a notice.
    m_saveAction->setFailureNoticeShown(false);
    // The fields are locked along with the cancel button, so what is on screen during the request
    // stays what was sent.
    m_saveAction->lockWhileSaving({ cancel, m_result, m_note });
    // A refusal reads the dialog's own words; a lost answer says the call may already be registered.
    connect(m_saveAction, &SaveAction::failed, m_saveError, [this](const QString& notice) {
        m_saveError->setText(notice);
        m_saveError->show();
    });
}

// The title sits outside m_historyRows because showHistory empties that layout on every redraw.
// The layout has to exist before loadHistory, which draws into it straight away.
void CrmCallDialog::addHistoryBlock()
{
    m_historyBox = new QWidget;
    m_historyBox->setObjectName(QStringLiteral("crmCallHistory"));
    auto* column = new QVBoxLayout(m_historyBox);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(6);
    QLabel* title = makeWrappedLabel(QStringLiteral("Últimas ligações do paciente"), m_historyBox, "title");
    column->addWidget(title);
    m_historyRows = new QVBoxLayout;
    m_historyRows->setSpacing(6);
    column->addLayout(m_historyRows);
    fields()->addFullWidthField(m_historyBox);
    loadHistory();
}

// Runs on opening and again from the retry button. The request is created inside the guard's
// scope, and the optional lets the task outlive that block.
void CrmCallDialog::loadHistory()
{
    std::optional<QCoro::Task<JsonList>> task;
    {
        const RequestOwnerGuard owner(this);
        const QString id = crmLeadId(m_record);
        task.emplace(readProvider(crmApiProvider).getCrmPatientInteractions(id));
    }
    // The error is ignored in the callback because showHistory reads the outcome from m_history.
    // The direct call below draws the waiting state without waiting for the answer.
    loadInto(this, m_history, std::move(*task), [this](std::exception_ptr) { showHistory(); });
    showHistory();
}

// Rebuilds the rows from the state of m_history: a retry button after a failure, a progress bar
// while there is no value yet, a muted line for an empty list, otherwise one row per call. A
// failure that still has an earlier value shows the retry button above those older rows.
void CrmCallDialog::showHistory()
{
    // Deleting a layout item does not delete its widget, so both go. takeAt gives null once the
    // layout is empty, which ends the loop.
    while (QLayoutItem* item = m_historyRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_history.status() == LoadStatus::failed) {
        QPushButton* retry = makeTextButton(
            QStringLiteral("Não foi possível carregar o histórico.") + QStringLiteral(" Tentar novamente"));
        retry->setObjectName(QStringLiteral("crmCallHistoryRetry"));
        connect(retry, &QPushButton::clicked, this, &CrmCallDialog::loadHistory);
        m_historyRows->addWidget(retry);
        // Made after the dialog's buttons: it keeps its place above them in the Tab order.
        keepTabStopsInPlace(m_historyBox);
    }
    if (!m_history.hasValue()) {
        if (m_history.status() != LoadStatus::failed) {
            auto* bar = new QProgressBar;
            // An equal minimum and maximum of 0 makes Qt show a busy bar without a percentage.
            bar->setRange(0, 0);
            bar->setTextVisible(false);
            bar->setFixedHeight(4);
            m_historyRows->addWidget(bar);
        }
        return;
    }
    if (m_history.value()->isEmpty()) {
        m_historyRows->addWidget(makeWrappedLabel(QStringLiteral("Nenhuma ligação registrada."), nullptr, "muted"));
        return;
    }
    const ClinicClock& clock = readProvider(clinicClockProvider);
    for (const QJsonObject& call : *m_history.value()) {
        auto* row = new QWidget;
        auto* lines = new QVBoxLayout(row);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        lines->addWidget(makeWrappedLabel(readText(call, u"content"), row));
        lines->addWidget(makeWrappedLabel(crmCallHistorySubtitle(call, clock), row, "muted"));
        m_historyRows->addWidget(row);
    }
}

// Sends the call to the patient or the lead endpoint, depending on m_patient. An earlier error
// stays visible while validation fails and is hidden once a new attempt really starts.
void CrmCallDialog::save()
{
    if (!validateAndScrollToFirstError(fields()))
        return;
    m_saveError->hide();
    const QJsonObject body = crmCallBody(m_result->value().toString(), m_note->toPlainText());
    // After a lost answer the same call sent again keeps its key; an edited one is another call.
    if (body != m_lastSent)
        m_saveAction->startNewAction();
    // Stored after the comparison above; set any earlier, the body would always equal itself and
    // an edited call would go out under the old key.
    m_lastSent = body;
    const QString id = crmLeadId(m_record);
    const CrmApi& crm = readProvider(crmApiProvider);
    // The request holds its own share of the flag, so it can still be set without going through
    // the dialog.
    const std::shared_ptr<bool> lost = m_lost;
    if (m_patient)
        m_saveAction->run(
            [&crm, id, body, lost] { return notingLostAnswer(crm.createCrmPatientCall(id, body), lost); });
    else
        m_saveAction->run([&crm, id, body, lost] {
            return notingLostAnswer(discardValue(crm.createCrmLeadInteraction(id, body)), lost);
        });
}

QCoro::Task<bool> showCrmCallDialog(QWidget* context, QJsonObject record, bool patient)
{
    auto* dialog = new CrmCallDialog(context, std::move(record), patient);
    // Taken before the wait, so reading it afterwards does not depend on the dialog still
    // existing. If an answer is lost and the user then cancels, `answer` is empty but the result
    // is true.
    const std::shared_ptr<bool> lost = dialog->lostAnswer();
    QCoro::Task<std::optional<QVariant>> asking = runAppDialog(dialog, CrmCallDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(asking);
    co_return (answer && answer->toBool()) || *lost;
}

} // namespace oravela

#include "moc_crm_call_dialog.cpp"
