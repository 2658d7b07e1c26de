/*
 * Joins a duplicate patient record into the one that stays, in two steps driven by one main
 * button. review() asks the service for a preview of the chosen pair, showPreview() draws it with
 * a confirmation box, and merge() sends the preview's token once the box is ticked. m_preview is
 * the state that tells the steps apart: choosing another record or a failed merge clears it and
 * leads back to the review. m_busy blocks both requests, the fields and leaving while an answer is
 * pending.
 */
#include "features/patients/widgets/patient_merge_dialog.h"

#include "core/api/patient/patient_api.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/fields/form_field_grid.h"
#include "features/patients/patient_picker_field.h"
#include "features/patients/recent_patients_notifier.h"
#include "features/patients/state/latest_patients.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* mergeText(const QString& text, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    // Names and messages come from data, so they are shown literally; the label's automatic
    // detection could otherwise read some of them as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Gives an empty string for a record without a readable id, which review() treats as no choice
// made.
QString mergeIdOf(const QJsonObject& patient) { return jsonIdAsString(patient.value(u"id")).value_or(QString()); }

} // namespace

PatientMergeDialog::PatientMergeDialog(
    QWidget* context, const QJsonObject& patient, const std::optional<QJsonObject>& source)
    : AppFormDialog(context, QStringLiteral("Juntar cadastros do paciente"), FormDialogSizing { 760, 1100 })
    , m_patient(patient)
    , m_source(source)
{
    setObjectName(QStringLiteral("patientMergeDialog"));
    fields()->addFullWidthField(mergeText(QStringLiteral("O cadastro de %1 vai permanecer. Escolha o outro cadastro da "
                                                         "mesma pessoa para trazer o histórico dele.")
                                              .arg(readText(patient, u"full_name"))));
    m_picker = new PatientPickerField(QStringLiteral("Cadastro duplicado"));
    m_picker->setObjectName(QStringLiteral("patientMergeSource"));
    // Set before the signal is connected: chosen() uses the error labels and the preview box,
    // which do not exist yet at this point.
    m_picker->setPatient(source);
    connect(m_picker, &PatientPickerField::patientChanged, this, &PatientMergeDialog::chosen);
    fields()->addFullWidthField(m_picker);
    m_pickerError = mergeText(QString());
    m_pickerError->setObjectName(QStringLiteral("patientMergeSourceError"));
    m_pickerError->setProperty("textRole", QStringLiteral("error"));
    m_pickerError->hide();
    fields()->addFullWidthField(m_pickerError);
    m_previewBox = new QWidget;
    m_previewLayout = new QVBoxLayout(m_previewBox);
    m_previewLayout->setContentsMargins(0, 0, 0, 0);
    m_previewBox->hide();
    fields()->addFullWidthField(m_previewBox);
    m_error = mergeText(QString());
    m_error->setObjectName(QStringLiteral("patientMergeError"));
    m_error->setProperty("textRole", QStringLiteral("error"));
    m_error->hide();
    fields()->addFullWidthField(m_error);
    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_main = makeFilledButton(QStringLiteral("Conferir junção"));
    m_main->setObjectName(QStringLiteral("patientMergeMain"));
    connect(m_cancel, &QPushButton::clicked, this, &PatientMergeDialog::reject);
    // The step is picked at click time from m_preview, in line with the text refreshActions() puts
    // on the button.
    connect(m_main, &QPushButton::clicked, this, [this] { m_preview ? merge() : review(); });
    setActions({ m_cancel, m_main });
    // The guard answers no while a request runs, so the dialog is not left with a merge under way.
    setLeaveGuard([this] { return !m_busy; }, [] {});
    // The two identity columns exist only while a preview is shown, so the direction changes only
    // then; showPreview() picks the right one when it builds them.
    connect(this, &AppFormDialog::wideWindowChanged, this, [this](bool wide) {
        if (m_identities)
            m_identities->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    });
    refreshActions();
}

// Prefers the service's own message when the failure carries a non-empty text in its body. Any
// other exception, or a body without such a text, falls through to the general sentence. The
// pointer must hold an exception, since rethrowing a null one is undefined.
QString PatientMergeDialog::failureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        const QJsonValue message = failure.body().toObject().value(u"message");
        if (message.isString() && !message.toString().isEmpty())
            return message.toString();
    } catch (...) {
    }
    return QStringLiteral("Não foi possível concluir. Tente novamente.");
}

QStringList PatientMergeDialog::identityLines(const QJsonObject& identity)
{
    // A null, missing or non-text value reads as not informed.
    const auto valueOf = [&identity](QStringView key) {
        const QJsonValue value = identity.value(key);
        return value.isString() ? value.toString() : QStringLiteral("Não informado");
    };
    // A birth date that cannot be parsed is shown as not informed, not as the raw value.
    const std::optional<QDate> born = parseServiceDate(identity.value(u"birth_date"));
    return { QStringLiteral("CPF: ") + valueOf(u"document"),
        QStringLiteral("Nascimento: ")
            + (born ? born->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("Não informado")),
        QStringLiteral("Telefone: ") + valueOf(u"phone"), QStringLiteral("E-mail: ") + valueOf(u"email") };
}

void PatientMergeDialog::chosen(const std::optional<QJsonObject>& patient)
{
    m_source = patient;
    // The preview and its token belong to the pair that was reviewed, so a new choice must discard
    // them, or the merge would go out for a record the user has not checked.
    m_preview.reset();
    m_error->hide();
    showPickerError(QString());
    showPreview();
}

void PatientMergeDialog::review()
{
    if (m_busy)
        return;
    const QString staying = mergeIdOf(m_patient);
    // Both checks run before the dialog turns busy, so a refused choice leaves the fields usable
    // with the reason under the picker.
    if (!m_source || mergeIdOf(*m_source).isEmpty()) {
        showPickerError(QStringLiteral("Escolha o cadastro duplicado."));
        return;
    }
    // A record cannot be joined into itself; the ids are compared as strings.
    if (mergeIdOf(*m_source) == staying) {
        showPickerError(QStringLiteral("Escolha outro cadastro."));
        return;
    }
    showPickerError(QString());
    setBusy(true);
    m_error->hide();
    // The old preview goes before the request starts, so neither its token nor its ticked box can
    // be used if this review fails.
    m_preview.reset();
    showPreview();
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(patientApiProvider).previewPatientMerge(staying, mergeIdOf(*m_source)),
        [this](QJsonObject preview) {
            // Stored before setBusy(false) so the button takes its merge text. It stays disabled
            // until showPreview() has built the box and the user ticks it.
            m_preview = preview;
            setBusy(false);
            showPreview();
        },
        [this](std::exception_ptr error) {
            m_error->setText(failureText(error));
            m_error->show();
            setBusy(false);
        });
}

void PatientMergeDialog::merge()
{
    // Repeats the conditions that enable the button because this method is public and can be
    // called without it.
    if (m_busy || !m_preview || !m_confirmed || !m_confirmed->isChecked() || !m_source)
        return;
    setBusy(true);
    m_error->hide();
    // Copied into the success callback, so the record dropped from the recent patients is the one
    // that was sent.
    const QString sourceId = mergeIdOf(*m_source);
    const QString token = readText(*m_preview, u"preview_token");
    if (token.isEmpty()) {
        // Nothing the service could accept: a new preview is needed, as after a refused merge.
        mergeFailed(QStringLiteral("Não foi possível concluir. Tente novamente."));
        return;
    }
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(patientApiProvider).mergePatients(mergeIdOf(m_patient), sourceId, token),
        [this, sourceId] {
            // The joined record leaves the recent list and the latest patients are marked stale,
            // so neither keeps offering it as a separate patient.
            readProvider(recentPatientsProvider).remove(sourceId);
            readProvider(latestPatientsProvider).invalidate();
            // Cleared directly, without redrawing the buttons of a dialog about to close, because
            // the leave guard refuses while it is set.
            m_busy = false;
            closeWith(true);
        },
        [this](std::exception_ptr error) {
            // A merge whose answer was lost may have been done: saying it failed would be a guess.
            if (isOutcomeUnknown(error))
                *m_answerLost = true;
            mergeFailed(isOutcomeUnknown(error) ? unconfirmedSaveText(error) : failureText(error));
        });
}

void PatientMergeDialog::mergeFailed(const QString& text)
{
    // A new preview brings a new token: the user reviews again before a second try.
    m_error->setText(text);
    m_error->show();
    // Cleared before setBusy(false) so the main button goes straight back to the review step. The
    // old confirmation box is still alive during that call; showPreview() removes it afterwards.
    m_preview.reset();
    setBusy(false);
    showPreview();
}

void PatientMergeDialog::showPickerError(const QString& error)
{
    m_pickerError->setText(error);
    m_pickerError->setVisible(!error.isEmpty());
}

void PatientMergeDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_picker->setEnabled(!busy);
    dialogTitle()->setShowCloseButton(!busy);
    // The box exists only with a preview on screen.
    if (m_confirmed)
        m_confirmed->setEnabled(!busy);
    refreshActions();
}

void PatientMergeDialog::refreshActions()
{
    m_cancel->setEnabled(!m_busy);
    if (m_busy)
        m_main->setText(QStringLiteral("Aguarde..."));
    else
        m_main->setText(m_preview ? QStringLiteral("Juntar cadastros") : QStringLiteral("Conferir junção"));
    // Without a preview the button starts a review and needs nothing more; with one it merges and
    // needs the tick. While busy it is off in both cases.
    m_main->setEnabled(!m_busy && (!m_preview || (m_confirmed && m_confirmed->isChecked())));
}

QWidget* PatientMergeDialog::identityColumn(const QString& title, const QJsonObject& identity)
{
    auto* column = new QWidget;
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    QLabel* heading = mergeText(title);
    heading->setProperty("textRole", QStringLiteral("title"));
    lines->addWidget(heading);
    lines->addWidget(mergeText(readText(identity, u"full_name")));
    for (const QString& line : identityLines(identity))
        lines->addWidget(mergeText(line));
    return column;
}

void PatientMergeDialog::showPreview()
{
    // takeAt() hands over the layout item but not its widget, so each is disposed of separately.
    // The widget is hidden at once because deleteLater() waits for the event loop, and until then
    // the old preview would show through the new one.
    while (QLayoutItem* item = m_previewLayout->takeAt(0)) {
        if (QWidget* gone = item->widget()) {
            gone->hide();
            gone->deleteLater();
        }
        delete item;
    }
    // Both pointed into the widgets just removed. They must be null before refreshActions(),
    // setBusy() or a window change looks at them again.
    m_confirmed = nullptr;
    m_identities = nullptr;
    m_previewBox->setVisible(m_preview.has_value());
    if (m_preview) {
        auto* identities = new QWidget;
        identities->setObjectName(QStringLiteral("patientMergeIdentities"));
        // Side by side on wide windows, one under the other otherwise.
        auto* pair
            = new QBoxLayout(opensOverWideWindow() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, identities);
        pair->setContentsMargins(0, 0, 0, 0);
        m_identities = pair;
        pair->addWidget(identityColumn(QStringLiteral("Cadastro que permanece"), readMap(*m_preview, u"target")), 1);
        pair->addWidget(
            identityColumn(QStringLiteral("Cadastro que vai para Excluídos"), readMap(*m_preview, u"source")), 1);
        m_previewLayout->addWidget(identities);
        QLabel* history = mergeText(QStringLiteral("Histórico que será transferido"));
        history->setProperty("textRole", QStringLiteral("title"));
        m_previewLayout->addWidget(history);
        const JsonList transfers = readList(*m_preview, u"transfers");
        if (transfers.isEmpty())
            m_previewLayout->addWidget(mergeText(QStringLiteral("Este cadastro não tem histórico para transferir.")));
        // One line for each kind of history, its label and count as the service sent them: a count
        // of 3 ends the line in ": 3".
        for (const QJsonObject& transfer : transfers) {
            m_previewLayout->addWidget(mergeText(
                readText(transfer, u"label") + QStringLiteral(": ") + QString::number(readInt(transfer, u"count"))));
        }
        m_previewLayout->addWidget(mergeText(
            QStringLiteral("Nome, CPF, contatos e demais dados cadastrais continuam como estão no cadastro que "
                           "permanece. Anotações, alergias e medicamentos dos dois cadastros serão preservados. Se "
                           "houver recusa de IA em qualquer um, ela será mantida.")));
        m_previewLayout->addWidget(mergeText(
            QStringLiteral("O outro cadastro ficará em Pacientes > Excluídos por 60 dias. Desfazer a junção devolve a "
                           "ele o histórico transferido. Links de cadastro e convites antigos não são transferidos.")));
        // Built anew with each preview and so unticked: a confirmation holds for the identities on
        // screen and is not carried over to another preview.
        m_confirmed
            = new QCheckBox(QStringLiteral("Conferi os dados e confirmo que os dois cadastros são da mesma pessoa."));
        m_confirmed->setObjectName(QStringLiteral("patientMergeConfirmed"));
        connect(m_confirmed, &QCheckBox::toggled, this, &PatientMergeDialog::refreshActions);
        m_previewLayout->addWidget(m_confirmed);
    }
    refreshActions();
    // The content has just grown or shrunk, so the dialog's size is worked out again last.
    updateSizing();
}

// The records are taken by value because a coroutine keeps its parameters across the wait, while
// references could outlive what they refer to.
QCoro::Task<FormDialogEnd> showPatientMergeDialog(
    QWidget* context, QJsonObject patient, std::optional<QJsonObject> source)
{
    auto* dialog = new PatientMergeDialog(context, patient, source);
    // The shared flag goes along with the dialog, so a lost answer can still be told after the
    // dialog itself is gone.
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, PatientMergeDialog::dialogKey, dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_patient_merge_dialog.cpp"
