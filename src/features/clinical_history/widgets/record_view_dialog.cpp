/*
 * Shows one history entry in a dialog, with its content in a scroll area and two rows of buttons
 * that depend on the entry's kind, its data and the user's rights. The constructor and setEntry
 * both go through rebuild, which sets the title, then the content, then the buttons. The buttons
 * hand their work to functions shared with other views, passing the record page's state. The
 * dialog itself keeps the flags that stop a double attach or archive, and closes when a deletion
 * or an archiving reports success.
 */
#include "features/clinical_history/widgets/record_view_dialog.h"

#include "core/api/document/document_api.h"
#include "core/api/medical_record/medical_record_api.h"
#include "core/api/prescription/prescription_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/files/record_attachment_dots.h"
#include "core/widgets/notices/app_notice.h"
#include "features/clinical_history/models/document_deletion.h"
#include "features/clinical_history/models/record_edit.h"
#include "features/clinical_history/models/record_sections.h"
#include "features/clinical_history/widgets/execution_details_view.h"
#include "features/clinical_history/widgets/execution_guide_preview.h"
#include "features/clinical_history/widgets/procedure_edit_dialog.h"
#include "features/clinical_history/widgets/record_attachment_picker.h"
#include "features/clinical_history/widgets/record_deletion.h"
#include "features/clinical_history/widgets/record_detail_body.h"
#include "features/clinical_history/widgets/record_entry_operations.h"
#include "features/clinical_history/widgets/record_meta_line.h"
#include "features/clinical_history/widgets/record_photo_strip.h"
#include "features/clinical_history/widgets/record_take_out.h"
#include "features/clinical_history/widgets/record_versions_dialog.h"
#include "features/medical_records/medical_record_state.h"
#include "features/patient_documents/document_deletion_requests.h"
#include "features/patient_documents/move_document_to_tab.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Plain text keeps questions and answers as they were typed, where QLabel would otherwise look for
// markup in them.
QLabel* viewerPlainLabel(const QString& text, QWidget* parent, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Turns an answer into one line: a list such as ["Sim", "Não"] becomes "Sim, Não", and a single
// answer without text becomes a dash, so that its question is not left with a blank below it.
QString viewerAnswerText(const QJsonValue& answer)
{
    if (answer.isArray()) {
        QStringList items;
        for (const QJsonValue& item : answer.toArray())
            items.append(recordValueText(item));
        return items.join(QStringLiteral(", "));
    }
    const QString text = recordValueText(answer);
    return text.isEmpty() ? QStringLiteral("—") : text;
}

} // namespace

RecordViewDialog::RecordViewDialog(QWidget* context, HistoryEntry entry, MedicalRecordPanelContext record)
    : AppDialog(dialogParentFor(context))
    , m_entry(std::move(entry))
    , m_record(record)
{
    setObjectName(QStringLiteral("recordViewDialog"));
    // Once closed, the dialog is deleted; callbacks that arrive later must not reach it, hence the
    // guards around the waits below.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 720)));
    const QWidget* window = context ? context->window() : nullptr;
    // Only a maximum, so a short entry gets a small dialog. In a window 1000 px high it can grow
    // to 900 px, and then the content scrolls.
    setMaximumHeight(window ? int(window->height() * 0.9) : 680);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_scroll, 1);
    // Two rows, so that every action keeps its whole label on the narrowest window.
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(8);
    column->addLayout(m_actions);
    m_closingActions = new QHBoxLayout;
    m_closingActions->setSpacing(8);
    column->addLayout(m_closingActions);
    // Must come last: it fills the scroll area and the two rows created above.
    rebuild();
}

void RecordViewDialog::setEntry(HistoryEntry entry)
{
    // An unchanged entry keeps what is shown (loaded details and photos are not asked again). Of its actions only
    // the deletion can move, with the clock or the user's rights; the others stay, with the focus on them.
    if (entry.key == m_entry.key && entry.record == m_entry.record) {
        // Compares what would be offered now with what the buttons were built for, so they are
        // rebuilt only when the answer changed.
        if (deletionOffer() != m_shownDeletion)
            rebuildActions();
        return;
    }
    m_entry = std::move(entry);
    rebuild();
}

// The title goes first because buildContent takes its heading from windowTitle(); in another order
// the heading would show the former entry's title.
void RecordViewDialog::rebuild()
{
    const QString title = readText(m_entry.record, u"title");
    setWindowTitle(title.isEmpty() ? QStringLiteral("Registro") : title);
    // QScrollArea deletes the widget it held before, so the former page needs no separate removal.
    m_scroll->setWidget(buildContent());
    rebuildActions();
}

QWidget* RecordViewDialog::buildContent()
{
    auto* page = new QWidget(m_scroll);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(12);
    const QJsonObject& record = m_entry.record;
    auto* heading = new AppDialogTitle(windowTitle(), page);
    heading->setShowCloseButton(true);
    column->addWidget(heading);
    QLabel* meta = makeRecordMetaText(record, page);
    meta->setObjectName(QStringLiteral("recordViewMeta"));
    column->addWidget(meta);
    const QJsonObject metadata = readMap(record, u"metadata");
    // An amount of blanks still counts: its unit alone is shown.
    const QJsonValue amount = metadata.value(u"dosage_amount");
    // Only a missing or null amount means no dose; an amount of 0 is still a value and gets its
    // line.
    const bool hasDose = !amount.isUndefined() && !amount.isNull();
    if (hasDose) {
        auto* dose = new RecordMetaLine(QStringLiteral("vaccines"), QStringLiteral("Dosagem"),
            formatRecordDose(amount, metadata.value(u"dosage_unit")), page);
        dose->setObjectName(QStringLiteral("recordViewDose"));
        column->addWidget(dose);
    }
    const bool hasBody = recordHasContent(record) || !recordDetailSections(record).isEmpty();
    const QStringList photoIds = recordPhotoIds(metadata);
    // A form response shows its questions and answers in place of the body, even when the record
    // also has body text.
    if (readBool(record, u"is_form_response"))
        column->addWidget(buildAnswers(page));
    else if (hasBody)
        column->addWidget(new RecordDetailBody(record, page));
    if (!photoIds.isEmpty()) {
        column->addWidget(viewerPlainLabel(QStringLiteral("Fotos"), page));
        column->addWidget(new RecordPhotoStrip(photoIds, page));
    }
    const bool hasExtra = hasBody || !photoIds.isEmpty() || hasDose;
    // An "agendamento" record gets its execution details whether or not it has a body. The closing
    // note is for the rest: it appears when there is no body, photo or dose and the entry is not a
    // form response.
    if (historyEntryKind(m_entry) == u"record" && readText(record, u"record_type") == u"agendamento")
        column->addWidget(new ExecutionDetailsView(m_record.state->patientId(), recordId(), page));
    else if (!hasExtra && !readBool(record, u"is_form_response"))
        column->addWidget(viewerPlainLabel(QStringLiteral("Sem detalhes adicionais para este registro."), page));
    if (!readList(record, u"attachments").isEmpty())
        column->addWidget(buildAttachments(page));
    // Takes up the spare height, so a short entry stays at the top of the scroll area.
    column->addStretch();
    return page;
}

QWidget* RecordViewDialog::buildAnswers(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("recordViewAnswers"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    for (const QJsonObject& answer : readList(m_entry.record, u"answers")) {
        auto* question = viewerPlainLabel(readText(answer, u"question"), box);
        // The label's own font is copied and only its weight changed, so the family and size still
        // follow the theme.
        QFont font = question->font();
        font.setWeight(QFont::DemiBold);
        question->setFont(font);
        column->addWidget(question);
        column->addWidget(viewerPlainLabel(viewerAnswerText(answer.value(u"answer")), box));
    }
    return box;
}

QWidget* RecordViewDialog::buildAttachments(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("recordViewAttachments"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(viewerPlainLabel(QStringLiteral("Anexos"), box));
    row->addWidget(new RecordAttachmentDots(readList(m_entry.record, u"attachments"), 3, box));
    row->addStretch();
    return box;
}

// Empties both rows and builds them again from the current entry, rights and clock. It can run any
// number of times, because nothing of the former buttons is kept.
void RecordViewDialog::rebuildActions()
{
    for (QHBoxLayout* row : { m_actions, m_closingActions }) {
        // takeAt hands over the layout item but not its widget, so the two are freed separately; a
        // stretch has no widget. The button goes through deleteLater because it may still be
        // handling the click that led here.
        while (QLayoutItem* item = row->takeAt(0)) {
            if (item->widget())
                item->widget()->deleteLater();
            delete item;
        }
    }
    const QString kind = historyEntryKind(m_entry);
    const bool isRecord = kind == u"record";
    // Editing and deleting need a record that is itself editable as well as the right to do it.
    // Attaching, further down, asks only for the right, so it can stay when "Editar" is gone.
    const bool editable = isRecord && recordIsEditable(m_entry.record);
    if (editable && m_record.rights.canEditEntries())
        addAction(QStringLiteral("Editar"), "recordViewEdit", &RecordViewDialog::edit);
    if (isRecord && canEditRecordSupplies(m_entry.record, m_record.rights.canWrite))
        addAction(
            QStringLiteral("Corrigir medicação e materiais"), "recordViewSupplies", &RecordViewDialog::correctSupplies);
    if (editable && m_record.rights.canDeleteRecords)
        addAction(QStringLiteral("Excluir"), "recordViewDelete", &RecordViewDialog::deleteRecord);
    // Deletion of documents and prescriptions is decided apart from the record's own "Excluir"
    // above, and this call also notes what was offered.
    addDocumentDeletion();
    if (kind == u"document" && m_record.rights.canWrite)
        addAction(QStringLiteral("Mover para outra aba"), "recordViewMoveDocument", &RecordViewDialog::moveDocument);
    if (isRecord && m_record.rights.canEditEntries())
        addAction(QStringLiteral("Anexar documento"), "recordViewAttach", &RecordViewDialog::attach);
    // Without edits there is no earlier text to list, so the button is left out.
    if (isRecord && readInt(m_entry.record, u"edits") > 0)
        addAction(QStringLiteral("Alterações"), "recordViewVersions", &RecordViewDialog::showVersions);
    if (isRecord && m_record.rights.canWrite) {
        auto* archive = makeTextButton(QStringLiteral("Arquivar"), this);
        archive->setObjectName(QStringLiteral("recordViewArchive"));
        connect(archive, &QPushButton::clicked, this, &RecordViewDialog::archive);
        m_actions->addWidget(archive);
    }
    // The stretch closes the first row and opens the second, which puts the entry's actions on the
    // left and the closing ones on the right.
    m_actions->addStretch();
    m_closingActions->addStretch();
    // Only a record tied to an appointment can be expanded. The id is captured by value, as the
    // variable ends with this block.
    if (const QString appointment = executionGuideAppointmentId(m_entry.record); isRecord && !appointment.isEmpty()) {
        auto* expand = makeOutlinedButton(QStringLiteral("Expandir"), this);
        expand->setObjectName(QStringLiteral("recordViewExpand"));
        connect(expand, &QPushButton::clicked, this, [this, appointment] {
            // The signature callback may run after the record page is gone, so it holds a guarded
            // pointer to the state and does nothing when that is null.
            QPointer<MedicalRecordState> state(m_record.state);
            showExecutionGuide(this, appointment, m_record.state->unansweredSends(), [state] {
                if (state)
                    state->noteExecutionSignatureSent();
            });
        });
        m_closingActions->addWidget(expand);
    }
    // A form can be neither sent nor exported from here: its second row holds just "Copiar tudo"
    // and "Fechar".
    if (kind != u"form") {
        auto* send = makeOutlinedButton(QStringLiteral("Enviar ao paciente"), this);
        send->setObjectName(QStringLiteral("recordViewSend"));
        connect(send, &QPushButton::clicked, this,
            [this] { sendRecordToPatient(QPointer<QWidget>(this), m_entry, m_record.state); });
        m_closingActions->addWidget(send);
    }
    auto* copy = makeOutlinedButton(QStringLiteral("Copiar tudo"), this);
    copy->setObjectName(QStringLiteral("recordViewCopy"));
    connect(copy, &QPushButton::clicked, this, &RecordViewDialog::copyContent);
    m_closingActions->addWidget(copy);
    if (kind != u"form") {
        auto* exportPdf = makeOutlinedButton(QStringLiteral("Exportar"), this);
        exportPdf->setObjectName(QStringLiteral("recordViewExport"));
        connect(exportPdf, &QPushButton::clicked, this, &RecordViewDialog::exportPdf);
        m_closingActions->addWidget(exportPdf);
    }
    auto* close = makeOutlinedButton(QStringLiteral("Fechar"), this);
    close->setObjectName(QStringLiteral("recordViewClose"));
    connect(close, &QPushButton::clicked, this, &RecordViewDialog::reject);
    m_closingActions->addWidget(close);
}

// Adds a text button to the first row, after those already there, so the order of the calls is the
// order on screen. `run` is connected to the dialog itself, which ends the connection when either
// side is destroyed.
void RecordViewDialog::addAction(const QString& label, const char* name, void (RecordViewDialog::*run)())
{
    auto* button = makeTextButton(label, this);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this, run);
    m_actions->addWidget(button);
}

// Gives the id as text, and an empty string when the record holds none that can be read.
QString RecordViewDialog::recordId() const { return jsonIdAsString(m_entry.record.value(u"id")).value_or(QString()); }

void RecordViewDialog::edit() { editHistoryRecord(this, m_record.state, m_entry.record); }

void RecordViewDialog::correctSupplies() { ProcedureEditDialog::start(this, m_record.state, m_entry.record); }

void RecordViewDialog::showVersions() { RecordVersionsDialog::showFor(this, m_record.state->patientId(), recordId()); }

void RecordViewDialog::deleteRecord()
{
    // accept() closes a dialog that deletes itself, so it is called only if the dialog is still
    // there when the answer comes. A refused or failed deletion leaves it open.
    QPointer<RecordViewDialog> self(this);
    whileAlive(this, deleteRecordAfterAsking(this, m_record.state, recordId()), [self](bool deleted) {
        if (deleted && self)
            self->accept();
    });
}

// Documents and prescriptions: a pending request is only shown; a direct deletion asks first.
DocumentDeletion RecordViewDialog::deletionOffer() const
{
    // Worked out afresh on each call from the entry, the user and the clinic's current instant, so
    // two calls on the same entry can differ as time passes.
    return documentDeletionAction(
        m_entry, readProvider(authProvider).user(), readProvider(clinicClockProvider).currentInstant());
}

void RecordViewDialog::addDocumentDeletion()
{
    const DocumentDeletion action = deletionOffer();
    // Remembered for setEntry, which compares against it. Without this line an unchanged entry
    // would have its buttons rebuilt for nothing, or keep an offer that has ended.
    m_shownDeletion = action;
    if (action == DocumentDeletion::pending) {
        // A disabled button serves as the status text, in the place where the deletion would be.
        // When no deletion applies, none of the branches adds anything.
        auto* pending = makeTextButton(QStringLiteral("Exclusão solicitada, aguardando aprovação"), this);
        pending->setEnabled(false);
        m_actions->addWidget(pending);
    } else if (action == DocumentDeletion::remove) {
        addAction(QStringLiteral("Excluir"), "recordViewDeleteDocument", &RecordViewDialog::deleteDocument);
    } else if (action == DocumentDeletion::request) {
        addAction(
            QStringLiteral("Solicitar exclusão"), "recordViewRequestDeletion", &RecordViewDialog::requestDeletion);
    }
}

// Asking for a deletion does not close the dialog, as the document still exists until the request
// is approved.
void RecordViewDialog::requestDeletion() { requestEntryDeletion(this, m_entry, m_record.state); }

void RecordViewDialog::moveDocument() { moveDocumentEntry(this, m_entry, m_record.state); }

void RecordViewDialog::deleteDocument()
{
    whileAlive(this, deleteDocumentEntryAfterAsking(this, m_entry, m_record.state), [this](bool deleted) {
        // The dialog closes only when the document was really deleted; giving up at the question
        // keeps the entry open.
        if (deleted)
            accept();
    });
}

void RecordViewDialog::exportPdf() { exportRecordOfferingSending(QPointer<QWidget>(this), m_entry, m_record.state); }

void RecordViewDialog::copyContent() { copyRecordContent(this, m_entry); }

// A second "Anexar documento" while files are still going up is ignored.
void RecordViewDialog::attach()
{
    if (m_attaching)
        return;
    // Set before the upload starts and cleared on success and on failure alike; otherwise one
    // failed upload would leave the button dead for as long as the dialog is open.
    m_attaching = true;
    const auto done = [this] { m_attaching = false; };
    // The outcome is not used here beyond freeing the button: the dialog stays open whether or not
    // files were attached.
    whileAlive(
        this, attachFilesToRecord(this, m_record.state, recordId()), [done](bool) { done(); },
        [done](const std::exception_ptr&) { done(); });
}

// The dialog closes once the record is archived, so the outcome is told over what it opened on.
void RecordViewDialog::archive()
{
    // One archiving at a time: a second press while the first is on its way sends nothing.
    if (m_archiving)
        return;
    m_archiving = true;
    const auto done = [this] { m_archiving = false; };
    whileAlive(
        this, archiveHistoryRecord(parentWidget(), m_record.state, recordId()),
        [this, done](bool archived) {
            // The flag is cleared first, so that after an archiving that was not carried out the
            // button works again; accept() comes last because it closes the dialog.
            done();
            if (archived)
                accept();
        },
        [done](const std::exception_ptr&) { done(); });
}

} // namespace oravela

#include "moc_record_view_dialog.cpp"
