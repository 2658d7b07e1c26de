/*
 * Takes one NFS-e request from loading to sending. The constructor shows a spinner and calls
 * load(); the first answer makes loaded() build the fields, while a later one, after a retry, only
 * refreshes the emitters and the error row. The field handlers write m_source, m_patientId and
 * m_fiscalProfileId, and refreshMode() fits the fields to the source and the emitter. On submit()
 * the fields are validated, body() gathers that state and the typed texts into the request, and
 * m_save runs it.
 */
#include "features/fiscal/emit_nfse_dialog.h"

#include "core/api/fiscal/fiscal_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/fiscal/models/emissor_choice.h"
#include "features/fiscal/services/nfse_emit_loader.h"
#include "features/fiscal/widgets/fiscal_dialog_answer.h"
#include "features/patients/patient_picker_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace oravela {

namespace {

constexpr int emitNotesMaxLength = 2000;
const QString emitFailed = QStringLiteral("Erro ao emitir NFS-e.");

// The option's value is the emitter's id, which the field's valueChanged hands back to become
// m_fiscalProfileId.
QList<AppSelectOption> emitEmissorOptions(const QList<EmissorSummary>& emissores)
{
    QList<AppSelectOption> options;
    for (const EmissorSummary& emissor : emissores)
        options.append(AppSelectOption { emissor.id, emissor.name });
    return options;
}

// The option's value is the enum as an int; addSourceField casts it back to NfseSource.
QList<AppSelectOption> emitSourceOptions()
{
    QList<AppSelectOption> options;
    for (const NfseSource source : nfseSources())
        options.append(AppSelectOption { int(source), nfseSourceLabel(source) });
    return options;
}

// Cuts what goes past the limit, wherever it was typed or pasted.
void emitKeepNotesShort(QPlainTextEdit* edit)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        const QString text = edit->toPlainText();
        if (text.size() <= emitNotesMaxLength)
            return;
        // Setting the text emits textChanged again, but the nested call finds the text within the
        // limit and returns: 2005 characters become 2000, and the second pass stops. It also sends
        // the cursor to the start and resets the undo history, hence the move to the end.
        edit->setPlainText(text.left(emitNotesMaxLength));
        edit->moveCursor(QTextCursor::End);
    });
}

} // namespace

// `prefill` is moved into m_prefill first, so the initializers after it read the member. This
// relies on m_prefill being declared before m_source and m_patientId in the class.
EmitNfseDialog::EmitNfseDialog(
    QWidget* context, std::optional<NfseEmitPrefill> prefill, std::optional<QString> fiscalProfileId)
    : AppFormDialog(context, QStringLiteral("Emitir NFS-e"))
    , m_prefill(std::move(prefill))
    , m_source(m_prefill ? m_prefill->source : NfseSource::manual)
    , m_patientId(m_prefill ? m_prefill->patientId : std::nullopt)
    , m_fiscalProfileId(std::move(fiscalProfileId))
{
    setObjectName(QStringLiteral("emitNfseDialog"));
    m_pages = new QWidget;
    auto* spinnerBox = new QWidget(m_pages);
    spinnerBox->setObjectName(QStringLiteral("emitNfseLoading"));
    spinnerBox->setFixedHeight(120);
    (new QHBoxLayout(spinnerBox))->addWidget(new BusySpinner(28, appColors().sage600, spinnerBox), 0, Qt::AlignCenter);
    auto* pageColumn = new QVBoxLayout(m_pages);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->addWidget(spinnerBox);
    fields()->addFullWidthField(m_pages);

    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_emit = makeFilledButton(QStringLiteral("Emitir"));
    m_emit->setObjectName(QStringLiteral("emitNfseSubmit"));
    // Stays off until loaded() has emitters to issue through.
    m_emit->setEnabled(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_emit, &QPushButton::clicked, this, &EmitNfseDialog::submit);
    setActions({ m_cancel, m_emit });
    m_save = new SaveAction(this, m_emit, emitFailed);
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->setFailureWording([](std::exception_ptr error) { return messageFromError(std::move(error), emitFailed); });
    // Cancelar is locked too while the request travels, since closing the dialog would not call
    // the invoice back.
    m_save->lockWhileSaving({ m_cancel });
    // Comes last, because loaded() and the fields it builds use m_pages, m_emit and m_save.
    load();
}

EmitNfseDialog::~EmitNfseDialog() = default;

// Runs from the constructor and again from "Tentar novamente". The button goes off each time, so
// nothing is sent on a list being replaced.
void EmitNfseDialog::load()
{
    m_loading = true;
    m_emit->setEnabled(false);
    std::optional<QCoro::Task<NfseEmitSetup>> task;
    {
        // The guard covers only the call that makes the task. The optional is declared outside the
        // block so the task can outlive the guard.
        const RequestOwnerGuard owner(this);
        task.emplace(loadNfseEmitSetup(m_patientId));
    }
    whileAlive(this, std::move(*task), [this](NfseEmitSetup setup) { loaded(std::move(setup)); });
}

void EmitNfseDialog::loaded(NfseEmitSetup setup)
{
    // m_form is made in buildFields(), so a null one means no answer has arrived yet.
    const bool firstLoad = m_form == nullptr;
    m_emissores = std::move(setup.emissores);
    // Only an error text counts as missing. An empty list without one is a finished load, and no
    // emitter id is chosen then.
    m_emissoresMissing = !setup.emissoresError.isEmpty();
    // Without the emitters nothing is issued: the caller's emitter stays as given until they load.
    if (!m_emissoresMissing)
        m_fiscalProfileId = keptOrDefaultEmissorId(m_emissores, m_fiscalProfileId);
    m_loading = false;
    // The fields are built once, so a retry keeps what was typed. The patient is also set only
    // here, or a retry could overwrite one picked meanwhile.
    if (firstLoad) {
        m_pages->findChild<QWidget*>(QStringLiteral("emitNfseLoading"))->hide();
        buildFields();
        if (setup.patient && m_patient)
            m_patient->setPatient(setup.patient);
    }
    // The text is set even when there is no error; the row's visibility decides whether it is
    // seen.
    m_loadError->setText(QStringLiteral("Não foi possível carregar os emissores: ") + setup.emissoresError);
    m_loadErrorRow->setVisible(m_emissoresMissing);
    if (m_emissor) {
        m_emissor->setOptions(emitEmissorOptions(m_emissores));
        m_emissor->setValue(m_fiscalProfileId ? QVariant(*m_fiscalProfileId) : QVariant());
        // With one emitter there is nothing to choose: the field hides, and m_fiscalProfileId
        // already names that emitter.
        m_emissor->setVisible(m_emissores.size() >= 2);
    }
    m_emit->setEnabled(!m_emissoresMissing);
    // Comes after m_emissores and m_fiscalProfileId are settled, as both decide whether the notes
    // show.
    refreshMode();
}

void EmitNfseDialog::buildFields()
{
    // Holds only the error row; the add methods below put their fields straight into fields(), in
    // the order they are called.
    m_form = new QWidget(m_pages);
    m_pages->layout()->addWidget(m_form);
    m_form->show();
    auto* column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    m_loadErrorRow = new QWidget(m_form);
    m_loadErrorRow->setObjectName(QStringLiteral("emitNfseEmissoresError"));
    auto* errorLine = new QHBoxLayout(m_loadErrorRow);
    errorLine->setContentsMargins(0, 0, 0, 0);
    m_loadError = new QLabel(m_loadErrorRow);
    // The error wording comes from outside the dialog, so it is shown as plain text and never read
    // as markup.
    m_loadError->setTextFormat(Qt::PlainText);
    m_loadError->setWordWrap(true);
    m_loadError->setProperty("textRole", QStringLiteral("error"));
    errorLine->addWidget(m_loadError, 1);
    QPushButton* retry = makeTextButton(QStringLiteral("Tentar novamente"), m_loadErrorRow);
    connect(retry, &QPushButton::clicked, this, &EmitNfseDialog::load);
    errorLine->addWidget(retry);
    column->addWidget(m_loadErrorRow);
    addEmissorField();
    addSourceField();
    addPatientField();
    addDescriptionField();
    addValueField();
    addServiceCodeField();
    addNotesField();
    // What is typed while the invoice travels would not be on it.
    m_save->lockWhileSaving({ m_emissor, m_patient, m_description, m_value, m_serviceCode, m_notes });
    // Fields added to a form already on screen come up hidden; they show once placed.
    for (QWidget* field : fields()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        field->show();
    // Made after the dialog's buttons: the fields keep their place above them in the Tab order.
    keepTabStopsInPlace(fields());
}

void EmitNfseDialog::addEmissorField()
{
    m_emissor = new AppSelectField(QStringLiteral("Tipo de nota"));
    m_emissor->setObjectName(QStringLiteral("emitNfseEmissor"));
    connect(m_emissor, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // An emptied field leaves the last emitter in place instead of clearing it.
        if (value.isNull())
            return;
        m_fiscalProfileId = value.toString();
        refreshMode();
    });
    fields()->addFullWidthField(m_emissor);
}

void EmitNfseDialog::addSourceField()
{
    // A prefill fixes the source, so there is no field to change it and m_source keeps the
    // prefill's.
    if (m_prefill)
        return;
    auto* source = new AppSelectField(QStringLiteral("Origem"));
    source->setObjectName(QStringLiteral("emitNfseSource"));
    source->setOptions(emitSourceOptions());
    // Set before the connection is made: refreshMode() reads m_description and m_value, which do
    // not exist yet at this point of buildFields().
    source->setValue(int(m_source));
    connect(source, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (value.isNull())
            return;
        m_source = NfseSource(value.toInt());
        refreshMode();
    });
    // The field is a local with no member, so it is locked here and not with the others in
    // buildFields().
    m_save->lockWhileSaving({ source });
    fields()->addField(source);
}

void EmitNfseDialog::addPatientField()
{
    m_patient = new PatientPickerField(QStringLiteral("Paciente (opcional)"));
    m_patient->setObjectName(QStringLiteral("emitNfsePatient"));
    connect(m_patient, &PatientPickerField::patientChanged, this, [this](const std::optional<QJsonObject>& patient) {
        // Clearing the patient clears the id as well, and the invoice then goes without one.
        m_patientId = patient ? jsonIdAsString(patient->value(u"id")) : std::nullopt;
    });
    fields()->addField(m_patient);
}

void EmitNfseDialog::addDescriptionField()
{
    m_description = new QLineEdit(m_prefill ? m_prefill->description.value_or(QString()) : QString());
    m_description->setObjectName(QStringLiteral("emitNfseDescription"));
    auto* frame = new AppFieldFrame(QStringLiteral("Descrição do serviço"), m_description);
    m_descriptionFrame = frame;
    // The source is read when the validator runs, not when it is set, so a change of source
    // changes the rule at once. Only a manual invoice needs a description, and one of spaces alone
    // counts as empty.
    frame->setValidator([this]() -> std::optional<QString> {
        if (m_source == NfseSource::manual && m_description->text().trimmed().isEmpty())
            return QStringLiteral("Informe a descrição");
        return std::nullopt;
    });
    fields()->addFullWidthField(frame);
}

void EmitNfseDialog::addValueField()
{
    m_value = new QLineEdit;
    m_value->setObjectName(QStringLiteral("emitNfseValue"));
    // The formatter goes in before the prefilled amount, which setMaskedText then writes to the
    // masked field.
    installInputFormatter(m_value, AppMasks::currency());
    if (m_prefill && m_prefill->amountCents)
        setMaskedText(m_value, formatCents(*m_prefill->amountCents));
    auto* frame = new AppFieldFrame(QStringLiteral("Valor"), m_value);
    m_valueFrame = frame;
    frame->setValidator([this]() -> std::optional<QString> {
        if (m_source != NfseSource::manual)
            return std::nullopt;
        const std::optional<qint64> cents = AppMasks::parseCurrencyCents(m_value->text());
        // Text that is no amount and an amount of zero are refused alike. Other sources returned
        // above without a check.
        if (!cents || *cents <= 0)
            return QStringLiteral("Informe um valor válido");
        return std::nullopt;
    });
    fields()->addField(frame);
}

void EmitNfseDialog::addServiceCodeField()
{
    m_serviceCode = new QLineEdit;
    m_serviceCode->setObjectName(QStringLiteral("emitNfseServiceCode"));
    auto* frame = new AppFieldFrame(QStringLiteral("Código de serviço (opcional)"), m_serviceCode);
    frame->setHelperText(QStringLiteral("Em branco usa o código do emissor"));
    fields()->addField(frame);
}

void EmitNfseDialog::addNotesField()
{
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("emitNfseNotes"));
    // Tab leaves the notes for the buttons rather than typing a tab into the invoice.
    m_notes->setTabChangesFocus(true);
    keepTextAreaLines(m_notes, 1, 3);
    emitKeepNotesShort(m_notes);
    // The frame is kept as a member because refreshMode() hides the label and the helper text
    // together with the notes.
    m_notesFrame = new AppFieldFrame(QStringLiteral("Informações complementares (opcional)"), m_notes);
    m_notesFrame->setHelperText(QStringLiteral("Sai na nota. Ex.: forma de pagamento: cartão de crédito"));
    fields()->addFullWidthField(m_notesFrame);
}

// Called after each load and each change of source or emitter. It needs every field in place, so
// it must not run before buildFields() is done.
void EmitNfseDialog::refreshMode()
{
    const bool manual = m_source == NfseSource::manual;
    // For other sources the description and the value can be read and copied but not edited, which
    // fits their validators letting anything through.
    m_description->setReadOnly(!manual);
    m_value->setReadOnly(!manual);
    // Hiding the notes does not empty them: they are back if the user returns to an emitter that
    // accepts them.
    m_notesFrame->setVisible(nfseAcceptsNotes(m_emissores, m_fiscalProfileId));
    if (!manual) {
        // Whatever was flagged in manual mode no longer applies.
        m_descriptionFrame->setErrorText({});
        m_valueFrame->setErrorText({});
    }
    // Fields come and go: the dialog takes the height of what it shows now.
    updateSizing();
}

QJsonObject EmitNfseDialog::body() const
{
    // The null checks below let the request be asked for while the spinner still shows: the texts
    // are then empty and the amount is absent.
    NfseEmitForm form;
    form.source = m_source;
    form.prefill = m_prefill;
    form.description = m_description ? m_description->text() : QString();
    form.amountCents = m_value ? AppMasks::parseCurrencyCents(m_value->text()) : std::nullopt;
    form.patientId = m_patientId;
    form.serviceCode = m_serviceCode ? m_serviceCode->text() : QString();
    form.fiscalProfileId = m_fiscalProfileId;
    // Passed next to the notes because the hidden field may still hold text typed for another
    // emitter.
    form.acceptsNotes = nfseAcceptsNotes(m_emissores, m_fiscalProfileId);
    form.notes = m_notes ? m_notes->toPlainText() : QString();
    return nfseEmitBody(form);
}

void EmitNfseDialog::submit()
{
    // The state is checked here as well as on the button, so no path into submit() sends during a
    // load, without emitters or twice at once.
    if (m_loading || m_emissoresMissing || m_save->isSaving())
        return;
    if (!validateAndScrollToFirstError(this)) {
        // Error texts may have appeared under the fields, so the dialog is measured again.
        updateSizing();
        return;
    }
    // The request is put together once, after validation, and captured by value: what is sent is
    // what was checked, whatever the fields hold later.
    const QJsonObject request = body();
    m_save->run([request] { return discardValue(readProvider(fiscalApiProvider).emitFiscalNfse(request)); });
}

QCoro::Task<bool> EmitNfseDialog::show(
    QWidget* context, std::optional<NfseEmitPrefill> prefill, std::optional<QString> fiscalProfileId)
{
    // Made on the heap because the task is returned while the dialog is still open, beyond the
    // scope of this function.
    auto* dialog = new EmitNfseDialog(context, std::move(prefill), std::move(fiscalProfileId));
    return fiscalDialogAccepted(context, dialog, dialogKey, QStringLiteral("NFS-e enviada — processando emissão."),
        dialog->m_save->answerLost());
}

} // namespace oravela

#include "moc_emit_nfse_dialog.cpp"
