/*
 * Lists a patient's prescriptions and documents, keeps what is ticked, and sends the ticked items
 * one after another over the channel chosen. load() fills the record lists, fillLists() turns them
 * into rows, toggle() keeps the two selections, and refresh() derives the visible page and the
 * state of the buttons from those members. send() walks copies of the selections and calls
 * sendOne() for each item, sharing one SendMemory so that an address typed once serves the rest.
 * An item whose answer was lost keeps its WriteAction, so choosing it again on the same channel
 * repeats the same write. Each coroutine that touches the dialog after a wait checks a QPointer
 * first, since the dialog may be closed meanwhile.
 */
#include "features/medical_records/widgets/diary_documents_dialog.h"

#include "core/api/document/document_api.h"
#include "core/api/error_texts.h"
#include "core/api/prescription/prescription_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/medical_records/models/diary_document_rules.h"
#include "features/medical_records/widgets/diary_check_list.h"
#include "features/medical_records/widgets/diary_dialog_parts.h"
#include "features/patient_documents/ad_hoc_email_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int documentsContentHeight = 440;
constexpr int prescriptionTab = 0;

// A record without a usable id gives an empty string, which preview() refuses.
QString recordId(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

// Ids of prescriptions and of documents may coincide.
QString diarySendKey(bool prescription, const QString& id, const QString& channel)
{
    // Prescription 12 by e-mail gives "p:12:email" and document 12 gives "d:12:email", so neither
    // takes the other's pending write.
    return (prescription ? QStringLiteral("p:") : QStringLiteral("d:")) + id + u':' + channel;
}

// One sending call, with whatever address this sending remembers.
QCoro::Task<> deliverDiaryItem(
    QString patientId, bool prescription, QString id, QString channel, std::optional<QString> email, bool saveEmail)
{
    // Without an address there is nothing to save, so the wish to save is dropped whatever
    // `saveEmail` says.
    const DeliveryOptions options { .saveEmail = email.has_value() && saveEmail };
    if (prescription) {
        auto task = readProvider(prescriptionApiProvider).sendPrescription(patientId, id, channel, email, options);
        co_await std::move(task);
    } else {
        auto task = readProvider(documentApiProvider).sendDocument(id, channel, email, options);
        co_await std::move(task);
    }
}

// The value answered is the channel itself, used both in the sending call and in diarySendKey().
// Dismissing the question gives no value, and send() then ends without sending.
QCoro::Task<std::optional<QString>> askDiaryChannel(QWidget* context)
{
    const QList<AppChoiceOption> options {
        { .value = QStringLiteral("whatsapp"),
            .icon = AppIconKind::chat,
            .label = QStringLiteral("WhatsApp"),
            .description = {} },
        { .value = QStringLiteral("email"),
            .icon = AppIconKind::mail,
            .label = QStringLiteral("E-mail"),
            .description = {} },
    };
    const AppChoiceListForm form { .width = 380 };
    auto question = showAppChoiceList(context, options, QStringLiteral("Enviar para o paciente"), form);
    const std::optional<QVariant> answer = co_await std::move(question);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace

// The order must match the titles in buildTabs(): key 0, "exames", belongs to tab 1, because tab 0
// holds the prescriptions.
const QStringList DiaryDocumentsDialog::documentTabs { QStringLiteral("exames"), QStringLiteral("dieta"),
    QStringLiteral("laudo"), QStringLiteral("outros") };

DiaryDocumentsDialog::DiaryDocumentsDialog(QWidget* context, QString patientId, QString patientName)
    : DiaryDialog(context, QStringLiteral("Documentos: ") + patientName, FormDialogSizing { .requestedWidth = 640 })
    , m_patientId(std::move(patientId))
    , m_patientName(std::move(patientName))
{
    setObjectName(QStringLiteral("diaryDocumentsDialog"));
    const DiaryDialogBody body = makeDiaryDialogBody(context, this, documentsContentHeight);
    m_content = body.pages;
    m_error = body.message;
    // Added after the spinner and the message, the tabs become page 2, the index refresh() uses
    // for them.
    m_content->addWidget(buildTabs(m_content));
    fields()->addFullWidthField(m_content);

    m_send = makeDiarySendButton(this);
    connect(m_send, &QPushButton::clicked, this, [this] { whileAlive(this, send(), [] {}); });
    setCloseAnd(m_send);
    // This must come last: refresh() uses the lists, the message and the send button. With
    // m_loading still true it shows the spinner and disables sending.
    refresh();
}

DiaryDocumentsDialog::~DiaryDocumentsDialog() = default;

QWidget* DiaryDocumentsDialog::buildTabs(QWidget* parent)
{
    auto* host = new QWidget(parent);
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    m_tabs = new AppTabBar({ { QStringLiteral("Prescrição") }, { QStringLiteral("Exames") },
                               { QStringLiteral("Dieta") }, { QStringLiteral("Laudo") }, { QStringLiteral("Outros") } },
        host);
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget(host);
    // The bound is inclusive because of the extra prescriptions tab: four keys give tabs 0 to 4,
    // one for each title above. m_lists and m_empties are filled in step, so one index serves
    // both.
    for (int tab = 0; tab <= int(documentTabs.size()); ++tab) {
        auto* page = new QWidget(m_pages);
        auto* pageColumn = new QVBoxLayout(page);
        pageColumn->setContentsMargins(0, 4, 0, 0);
        auto* list = new DiaryCheckList(page);
        list->setObjectName(QStringLiteral("diaryDocumentsList%1").arg(tab));
        // Captured by the handler below, this decides which of the two selections a tick changes;
        // all four document tabs share one.
        const bool prescription = tab == prescriptionTab;
        connect(list, &DiaryCheckList::checkChanged, this,
            [this, prescription](const QString& id, bool checked) { toggle(prescription, id, checked); });
        list->setPreviewable();
        connect(list, &DiaryCheckList::previewRequested, this,
            [this, tab](const QString& id) { whileAlive(this, preview(tab, id), [] {}); });
        connect(list, &QListView::doubleClicked, this,
            [this, tab, list] { whileAlive(this, preview(tab, list->currentId()), [] {}); });
        pageColumn->addWidget(list, 1);
        QLabel* empty = makeWrappedLabel(QString(), page, "muted");
        empty->setAlignment(Qt::AlignCenter);
        pageColumn->addWidget(empty, 1);
        m_lists.append(list);
        m_empties.append(empty);
        m_pages->addWidget(page);
    }
    connect(m_tabs, &AppTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    column->addWidget(m_pages, 1);
    return host;
}

// Both reads are asked before the first wait, so they run side by side. They share one failure
// slot, and a failure of either shows the message page instead of a partial list.
QCoro::Task<> DiaryDocumentsDialog::load()
{
    const QPointer<DiaryDocumentsDialog> alive(this);
    const DocumentFilters filters { .patientId = m_patientId };
    auto prescriptionsTask = readProvider(prescriptionApiProvider).getPrescriptions(m_patientId);
    auto documentsTask = readProvider(documentApiProvider).getDocuments(filters);
    const auto failure = std::make_shared<std::exception_ptr>();
    auto settledPrescriptions = settledList(std::move(prescriptionsTask), failure);
    JsonList prescriptions = co_await std::move(settledPrescriptions);
    auto settledDocuments = settledList(std::move(documentsTask), failure);
    JsonList documents = co_await std::move(settledDocuments);
    // Both reads have ended by now, but the dialog may have been closed during them; no member may
    // be touched before this test.
    if (!alive)
        co_return;
    m_loading = false;
    if (*failure)
        m_error->setText(friendlyNoticeText(errorNotice(QStringLiteral("Erro ao carregar os documentos"), *failure)));
    else {
        m_prescriptions = std::move(prescriptions);
        m_documents = std::move(documents);
        fillLists();
    }
    refresh();
}

// Rebuilds every list from the loaded records and takes the ticks from the selections, so the
// selections, not the rows, are the source of what will be sent.
void DiaryDocumentsDialog::fillLists()
{
    QList<DiaryCheckRow> rows;
    for (const QJsonObject& prescription : m_prescriptions)
        rows.append({ .id = recordId(prescription),
            .title = diaryPrescriptionLabel(prescription),
            .subtitle = diaryPrescriptionSubtitle(prescription),
            .checked = m_selectedPrescriptions.contains(recordId(prescription)) });
    m_lists[prescriptionTab]->setRows(rows);
    m_empties[prescriptionTab]->setText(QStringLiteral("Nenhuma prescrição criada para este paciente."));
    for (int index = 0; index < documentTabs.size(); ++index) {
        rows.clear();
        for (const QJsonObject& document : m_documents) {
            // Each document tab walks all the documents and keeps those of its own key. A document
            // classed under none of the keys would appear in no tab.
            if (classifyGeneratedDocument(document) != documentTabs.at(index))
                continue;
            rows.append({ .id = recordId(document),
                .title = readText(document, u"title", QStringLiteral("Documento")),
                .subtitle = diaryDocumentSubtitle(document),
                .checked = m_selectedDocuments.contains(recordId(document)) });
        }
        m_lists[index + 1]->setRows(rows);
        m_empties[index + 1]->setText(QStringLiteral("Nenhum documento desta categoria para este paciente."));
    }
}

// Called after each change of state. It only reads members and sets widgets, so calling it again
// is harmless.
void DiaryDocumentsDialog::refresh()
{
    // A failed load is recognised by the text of its message, so load() must set that text before
    // it calls refresh().
    m_content->setCurrentIndex(m_loading ? 0 : (m_error->text().isEmpty() ? 2 : 1));
    for (int tab = 0; tab < m_lists.size(); ++tab) {
        const bool empty = m_lists[tab]->rowCount() == 0;
        m_lists[tab]->setVisible(!empty);
        m_empties[tab]->setVisible(empty);
        // Ticks are frozen during a sending, because send() works on copies taken at its start and
        // would miss a change.
        m_lists[tab]->setTicksEnabled(!m_sending);
    }
    // Two prescriptions and one document ticked in any of the tabs give "Enviar (3)"; with nothing
    // ticked the button loses its number and is disabled.
    const int count = selectedCount();
    m_send->setText(count > 0 ? QStringLiteral("Enviar (%1)").arg(count) : QStringLiteral("Enviar"));
    m_send->setEnabled(count > 0 && !m_sending);
    showDiarySending(m_send, m_sending);
}

void DiaryDocumentsDialog::toggle(bool prescription, const QString& id, bool checked)
{
    QStringList& selection = prescription ? m_selectedPrescriptions : m_selectedDocuments;
    // Removing first keeps an id from being listed, and so sent, twice. An item unticked and
    // ticked again moves to the end of the sending order.
    selection.removeAll(id);
    if (checked)
        selection.append(id);
    refresh();
}

// `id` is taken by value because the coroutine outlives the signal that passed it. A double click
// with no current row gives an empty id and shows nothing.
QCoro::Task<> DiaryDocumentsDialog::preview(int tab, QString id)
{
    const JsonList& records = tab == prescriptionTab ? m_prescriptions : m_documents;
    const std::optional<QJsonObject> record = recordWithId(records, id);
    if (id.isEmpty() || !record)
        co_return;
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    options.plainTitle = true;
    const QString patientId = m_patientId;
    PdfLoader loader;
    QString title;
    if (tab == prescriptionTab) {
        title = diaryPrescriptionLabel(*record);
        // The loaders capture copies of the ids and not the dialog, so they don't depend on its
        // lifetime. Their argument is ignored, as the template selector is switched off.
        loader = [patientId, id](std::optional<QString>) {
            return readProvider(prescriptionApiProvider).getPrescriptionPdf(patientId, id);
        };
    } else {
        title = readText(*record, u"title", QStringLiteral("Documento"));
        loader = [id](std::optional<QString>) { return readProvider(documentApiProvider).getDocumentPdf(id); };
    }
    auto shown = DocumentPrintPreviewDialog::show(this, loader, title, options);
    co_await std::move(shown);
}

// Sends once, and a second time only when the service lacks the patient's e-mail and an address is
// typed. `memory` belongs to send(), whose frame waits for this task, so the pointer stays valid
// throughout.
QCoro::Task<DiaryDocumentsDialog::SendResult> DiaryDocumentsDialog::sendOne(
    QPointer<DiaryDocumentsDialog> dialog, SendItem item, SendMemory* memory)
{
    std::exception_ptr failure;
    try {
        // The guard has to exist before the call is made, since a QCoro task starts running as
        // soon as it is created.
        const WriteActionGuard keys(*item.writes);
        auto first
            = deliverDiaryItem(item.patientId, item.prescription, item.id, item.channel, memory->email, memory->save);
        co_await std::move(first);
        // The address is saved once. If the first of three items makes the user type one and ask
        // to save it, that item is resent with saving on, and the other two carry the address with
        // saving off. A failed send leaves the wish in place for the next item.
        memory->save = false;
        co_return SendResult {};
    } catch (...) {
        // The exception is kept for later because C++ does not allow `co_await` inside a catch
        // block, and the question below has to be awaited.
        failure = std::current_exception();
    }
    if (!isPatientEmailMissing(failure) || memory->declined || !dialog)
        co_return SendResult { failure };
    // The refusal was definite: the send with the address is another write, not a replay of the refused one.
    item.writes->renew();
    auto question = askAdHocEmail(dialog);
    const std::optional<AdHocEmail> typed = co_await std::move(question);
    if (!typed) {
        // Refusing once counts for the whole sending: later items that lack an address fail
        // without asking again.
        memory->declined = true;
        co_return SendResult { failure };
    }
    memory->email = typed->email;
    memory->save = typed->save;
    try {
        const WriteActionGuard keys(*item.writes);
        auto again
            = deliverDiaryItem(item.patientId, item.prescription, item.id, item.channel, memory->email, memory->save);
        co_await std::move(again);
        memory->save = false;
        co_return SendResult {};
    } catch (...) {
        co_return SendResult { std::current_exception() };
    }
}

// Finds or creates the action under the item's key. It stays there until send() removes it after a
// definite answer, so after a lost one the same action comes back; another channel has another key
// and gets a new action.
std::shared_ptr<WriteAction> DiaryDocumentsDialog::writesFor(const SendItem& item)
{
    std::shared_ptr<WriteAction>& writes = m_unconfirmedWrites[diarySendKey(item.prescription, item.id, item.channel)];
    if (!writes)
        writes = std::make_shared<WriteAction>();
    return writes;
}

// Called only for items known to be sent. Refused and unconfirmed ones keep their ticks, ready for
// another attempt.
void DiaryDocumentsDialog::noteSent(bool prescription, const QString& id)
{
    (prescription ? m_selectedPrescriptions : m_selectedDocuments).removeAll(id);
    // Ids of prescriptions and of documents may coincide: each clears only its own lists.
    for (int tab = prescription ? prescriptionTab : 1; tab < (prescription ? 1 : m_lists.size()); ++tab)
        m_lists[tab]->clearCheck(id);
}

// A closed dialog does not stop the sending: what was chosen is still sent, with no address asked and no notice.
QCoro::Task<> DiaryDocumentsDialog::send()
{
    if (selectedCount() == 0 || m_sending)
        co_return;
    const QPointer<DiaryDocumentsDialog> alive(this);
    auto question = askDiaryChannel(this);
    const std::optional<QString> channel = co_await std::move(question);
    if (!channel || !alive)
        co_return;
    m_sending = true;
    refresh();
    // Held in this coroutine's frame rather than in the dialog, so the address is shared by all
    // the items, survives the dialog's closing and is forgotten once the sending ends.
    SendMemory memory;
    DiarySendOutcome outcome;
    const QString patientId = m_patientId;
    // Prescriptions first, then documents, each in the order they were ticked.
    const QList<std::pair<bool, QStringList>> batches { { true, m_selectedPrescriptions },
        { false, m_selectedDocuments } };
    // The batches hold copies: noteSent() removes ids from the members during this walk, and the
    // dialog that owns them may be gone.
    for (const auto& [prescription, ids] : batches) {
        for (const QString& id : ids) {
            SendItem item { patientId, prescription, id, *channel, nullptr };
            const QString key = diarySendKey(prescription, id, *channel);
            // Once the dialog is closed there is nowhere to keep an action for a retry, so the
            // item gets one of its own.
            item.writes = alive ? alive->writesFor(item) : std::make_shared<WriteAction>();
            auto call = sendOne(alive, item, &memory);
            const SendResult result = co_await std::move(call);
            const std::exception_ptr failure = result.failure;
            const bool lost = failure && isOutcomeUnknown(failure);
            // After a definite answer the next sending of the item is a new one.
            if (alive && !lost)
                alive->m_unconfirmedWrites.remove(key);
            // A lost answer is neither a success nor a failure: the item may have arrived, so it
            // is not counted as sent, and it raises the warning at the end.
            if (lost) {
                outcome.unconfirmed = true;
                continue;
            }
            if (failure) {
                // A later refusal replaces an earlier one. With one item sent, one lost and two
                // refused, the summary gets `sent` 1, `unconfirmed` true and the message of the
                // second refusal.
                outcome.lastFailure = messageFromError(failure);
                continue;
            }
            ++outcome.sent;
            if (alive)
                noteSent(prescription, id);
        }
    }
    if (!alive)
        co_return;
    m_sending = false;
    refresh();
    if (outcome.unconfirmed)
        AppNotice::warning(this, diarySendSummary(outcome));
    else
        AppNotice::info(this, diarySendSummary(outcome));
}

// The task ends when the dialog does, and its answer is not used: a sending reports its result
// through notices.
QCoro::Task<> showDiaryDocumentsDialog(QWidget* context, QString patientId, QString patientName)
{
    auto* dialog = new DiaryDocumentsDialog(context, std::move(patientId), std::move(patientName));
    auto shown = runAppDialog(dialog, DiaryDocumentsDialog::dialogKey);
    co_await std::move(shown);
}

} // namespace oravela

#include "moc_diary_documents_dialog.cpp"
