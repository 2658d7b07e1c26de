/*
 * Lists the prescriptions and documents waiting for the user's signature and sends the decision on
 * each. load() fetches both kinds into m_state, and redraw() builds one card per request from it.
 * A decision passes from decide() through send(), during which its id moves from m_deciding to
 * m_settling, so its card stays busy until the list has been read again. view() fetches the PDF on
 * its own and touches none of this state.
 */
#include "features/signatures/screens/signature_requests_screen.h"

#include "core/api/document/document_api.h"
#include "core/api/prescription/prescription_api.h"
#include "core/api/request_owner.h"
#include "core/api/signature/signature_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/pdf/pdf_file_name.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/download_or_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/signatures/models/incoming_signature_requests.h"
#include "features/signatures/widgets/signature_request_card.h"

#include <QVBoxLayout>

namespace oravela {

namespace {

QString incomingIdOf(const QJsonObject& request) { return jsonIdAsString(request.value(u"id")).value_or(QString()); }

// Both lists, asked together; a failure of either fails the whole.
QCoro::Task<JsonList> fetchIncomingSignatureRequests(const SignatureApi* api)
{
    // Both requests start here, before either is awaited, so they run side by side.
    QCoro::Task<JsonList> prescriptionsTask = api->getIncomingSignatureRequests();
    QCoro::Task<JsonList> documentsTask = api->getIncomingDocumentSignatureRequests();
    std::exception_ptr failure;
    JsonList prescriptions;
    JsonList documents;
    try {
        auto awaitedPrescriptions = co_await std::move(prescriptionsTask);
        prescriptions = std::move(awaitedPrescriptions);
    } catch (...) {
        // The failure is kept instead of thrown at once, so that the second task is still awaited
        // to its end. If both fail, the first failure is the one reported.
        failure = std::current_exception();
    }
    try {
        auto awaitedDocuments = co_await std::move(documentsTask);
        documents = std::move(awaitedDocuments);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    // One list alone is never returned: with documents read and prescriptions failed, the caller
    // gets the failure and not a list that looks complete.
    if (failure)
        std::rethrow_exception(failure);
    co_return mergedIncomingSignatureRequests(prescriptions, documents);
}

// The decision goes to the list the request came from.
QCoro::Task<QJsonObject> sendIncomingDecision(const QJsonObject& request, bool approve)
{
    const SignatureApi& api = readProvider(signatureApiProvider);
    // The task is handed on without awaiting it, so the request starts during this call, while the
    // guard in send() is still in force.
    if (isDocumentSignatureRequest(request))
        return api.decideDocumentSignatureRequest(incomingIdOf(request), approve);
    return api.decideSignatureRequest(incomingIdOf(request), approve);
}

// The current, unsigned PDF of what is to be signed.
QCoro::Task<QByteArray> fetchIncomingPdf(const QJsonObject& request, const QString& patientId, const QString& target)
{
    if (isDocumentSignatureRequest(request))
        return readProvider(documentApiProvider).getDocumentPdf(target);
    // A prescription is looked up by patient and prescription, a document by its own id alone.
    return readProvider(prescriptionApiProvider).getPrescriptionPdf(patientId, target);
}

} // namespace

SignatureRequestsScreen::SignatureRequestsScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("signatureRequestsScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Solicitações de assinatura"));
    header->setSubtitle(QStringLiteral("Receitas e documentos que aguardam sua assinatura digital"));
    m_scaffold->setHeader(header);
    auto* list = new QWidget;
    m_cards = new QVBoxLayout(list);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(12);
    m_cards->setAlignment(Qt::AlignTop);
    m_scaffold->setContent(list);
    auto* empty = new EmptyState(QStringLiteral("Nenhuma solicitação pendente"),
        QStringLiteral("Quando um colaborador pedir sua assinatura em uma receita ou documento, aparece aqui."));
    empty->setIcon(AppIconKind::draw);
    m_scaffold->setEmptyState(empty);
    m_scaffold->setErrorMessage(QStringLiteral("Não foi possível carregar as solicitações."));
    m_scaffold->setScrollable(true);
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &SignatureRequestsScreen::load);
    // Comes last because redraw() needs the scaffold and m_cards.
    load();
}

bool SignatureRequestsScreen::isBusy(const QString& requestId) const
{
    // m_deciding holds decisions still without an answer, m_settling those answered, or lost,
    // whose request may still stand in the list on screen. Looking at one set alone would let a
    // request be decided twice.
    return m_deciding.contains(requestId) || m_settling.contains(requestId);
}

void SignatureRequestsScreen::load()
{
    std::optional<QCoro::Task<JsonList>> task;
    {
        const RequestOwnerGuard owner(this);
        // Made inside the guard's scope, as a QCoro task begins to run when it is created; the
        // optional lets it outlive that scope.
        task.emplace(fetchIncomingSignatureRequests(&readProvider(signatureApiProvider)));
    }
    loadInto(this, m_state, std::move(*task), [this](std::exception_ptr) {
        // Decided requests stay busy until a reading of the list after their decision came back.
        m_settling.clear();
        redraw();
    });
    redraw();
}

void SignatureRequestsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The cards take their layout when built, so they are built again when the width crosses the
    // compact limit, and not on every resize. redraw() stores the new value, which ends the
    // difference.
    if (AppBreakpoints::isCompact(this) != m_compact)
        redraw();
}

void SignatureRequestsScreen::redraw()
{
    m_compact = AppBreakpoints::isCompact(this);
    const JsonList requests = m_state.value().value_or(JsonList {});
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setStatus(PageStatus::error);
    else
        m_scaffold->setStatus(pageStatusOf(m_state, requests.isEmpty()));
    // Deletion waits for the event loop: the card may be the one whose button led here through
    // send(), which goes on using that card's request after this redraw. Hiding it first keeps it
    // from showing beside its successor. The layout item does not own the widget and is deleted
    // separately.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        if (QWidget* card = item->widget()) {
            card->hide();
            card->deleteLater();
        }
        delete item;
    }
    for (const QJsonObject& request : requests) {
        auto* card = new SignatureRequestCard(request, isBusy(incomingIdOf(request)), m_compact);
        connect(card, &SignatureRequestCard::viewRequested, this, &SignatureRequestsScreen::view);
        connect(card, &SignatureRequestCard::approveRequested, this, [this](const QJsonObject& r) { decide(r, true); });
        connect(card, &SignatureRequestCard::denyRequested, this, [this](const QJsonObject& r) { decide(r, false); });
        m_cards->addWidget(card);
        // Qt shows a widget added to a visible layout only on a later turn of the event loop; this
        // shows it now.
        card->show();
    }
}

void SignatureRequestsScreen::decide(const QJsonObject& request, bool approve)
{
    if (isBusy(incomingIdOf(request)))
        return;
    // A refusal is sent straight away; signing asks first.
    if (!approve) {
        send(request, false);
        return;
    }
    const ConfirmOptions question { QStringLiteral("Assinar documento"), incomingSignatureQuestion(request),
        QStringLiteral("Assinar"), QStringLiteral("Cancelar") };
    whileAlive(this, confirmAction(this, question), [this, request](bool confirmed) {
        if (confirmed)
            send(request, true);
    });
}

void SignatureRequestsScreen::send(const QJsonObject& request, bool approve)
{
    const QString id = incomingIdOf(request);
    // Approving and refusing are separate writes: request 7 uses "7:approve" and "7:deny". A
    // refusal sent after an approval with a lost answer thus does not go out under the approval's
    // key.
    const QString writeKey = id + (approve ? QStringLiteral(":approve") : QStringLiteral(":deny"));
    // Marked before redraw(), so the new card is already busy when the request starts.
    m_deciding.insert(id);
    redraw();
    QCoro::Task<QJsonObject> sending = [&] {
        // Makes a new entry on the first try and finds the kept one after a lost answer, so the
        // repeated decision carries the same key.
        const WriteActionGuard keys(m_decisionWrites[writeKey]);
        return sendIncomingDecision(request, approve);
    }();
    whileAlive(
        this, std::move(sending),
        [this, id, writeKey, approve](const QJsonObject& reply) {
            m_decisionWrites.remove(writeKey);
            m_deciding.remove(id);
            // Taken over from m_deciding before load() redraws, so the card has no moment in which
            // it could be pressed again.
            m_settling.insert(id);
            // The service's own message goes first; the fixed texts stand in when it sends none.
            const QString said = readText(reply, u"message");
            AppNotice::success(this,
                !said.isEmpty() ? said
                    : approve   ? QStringLiteral("Documento assinado.")
                                : QStringLiteral("Solicitação recusada."));
            load();
        },
        [this, id, writeKey](const std::exception_ptr& error) {
            m_deciding.remove(id);
            // A definite failure ends this write, and the next try gets a new key. After an
            // unknown outcome the entry stays for the repeat.
            if (!isOutcomeUnknown(error))
                m_decisionWrites.remove(writeKey);
            if (isOutcomeUnknown(error)) {
                // The decision may have been made: the list read again says whether the request is still there.
                AppNotice::warning(this, unconfirmedSaveText(error));
                m_settling.insert(id);
                load();
                return;
            }
            AppNotice::error(this, QStringLiteral("Não foi possível responder a solicitação."));
            // Nothing was decided, so the held list is still right: drawing it again is enough to
            // free the card.
            redraw();
        });
}

void SignatureRequestsScreen::view(const QJsonObject& request)
{
    const bool document = isDocumentSignatureRequest(request);
    const QString patientId = readText(request, u"patient_id");
    const QString target = readText(request, document ? u"document_id" : u"prescription_id");
    // Both ids are required for either kind, and without them no request is made.
    if (patientId.isEmpty() || target.isEmpty())
        return;
    whileAlive(
        this, fetchIncomingPdf(request, patientId, target),
        [this, document](const QByteArray& bytes) {
            if (bytes.isEmpty())
                return;
            QString name = pdfFilenameFromTitle(document ? QStringLiteral("documento") : QStringLiteral("receita"));
            // Drops the four characters of ".pdf", because the extension is passed separately
            // below: "receita.pdf" becomes "receita".
            name.chop(4);
            const QString unopened = QStringLiteral("Não foi possível abrir o documento.");
            // The failure context is the same sentence without its full stop, so that more text
            // can follow it.
            saveDownloadOrNotice(this, bytes,
                { .name = name,
                    .extension = QStringLiteral(".pdf"),
                    .failureContext = unopened.chopped(1),
                    .notOpened = unopened });
        },
        [this](const std::exception_ptr&) {
            AppNotice::error(this, QStringLiteral("Não foi possível abrir o documento."));
        });
}

} // namespace oravela

#include "moc_signature_requests_screen.cpp"
