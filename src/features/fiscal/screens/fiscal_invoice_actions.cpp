/*
 * Runs what the user picks on an invoice card, in the detail sheet or in the page header. run()
 * sorts a card's action to its coroutine, and the sheet calls back into the same coroutines for
 * cancelling and sending. Writes share m_writes through fiscalWrite, while cancelling leaves its
 * request to its own dialog and reports back only a bool. Approvals and the sync of pending
 * invoices also keep state in this object, set before the request and cleared once it ends,
 * whether it succeeded or not.
 */
#include "features/fiscal/screens/fiscal_invoice_actions.h"

#include "core/api/fiscal/fiscal_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/notices/link_or_notice.h"
#include "features/fiscal/models/fiscal_page_state.h"
#include "features/fiscal/screens/fiscal_action_writes.h"
#include "features/fiscal/widgets/cancel_nfse_dialog.h"
#include "features/fiscal/widgets/fiscal_text_prompt.h"
#include "features/fiscal/widgets/nfse_detail_sheet.h"

#include <QPointer>

namespace oravela {

namespace {

const FiscalApi& invoiceActionsApi() { return readProvider(fiscalApiProvider); }

QString invoiceActionsMessage(const QJsonObject& answer, const QString& fallback)
{
    const QJsonValue message = answer.value(u"message");
    // The service's own text wins; a missing, non-string or empty message gives the fallback.
    return message.isString() && !message.toString().isEmpty() ? message.toString() : fallback;
}

FiscalTextPrompt invoiceRecipientPrompt(const NfseInvoice& invoice, const QString& channel)
{
    // Just "email" is compared: any other channel gets the WhatsApp texts, number and keyboard
    // hint.
    const bool email = channel == u"email";
    FiscalTextPrompt prompt;
    prompt.answerKey = QStringLiteral("nfse_send_recipient");
    prompt.title = email ? QStringLiteral("Enviar nota por e-mail") : QStringLiteral("Enviar nota por WhatsApp");
    prompt.label = email ? QStringLiteral("E-mail do paciente") : QStringLiteral("WhatsApp do paciente (com DDD)");
    prompt.helper = QStringLiteral("O paciente recebe o link para ver e baixar a nota.");
    // The patient's stored contact is only a starting value, and the field opens empty when there
    // is none. What the user leaves in it is what gets sent.
    prompt.text = (email ? invoice.patientEmail : invoice.patientWhatsapp).value_or(QString());
    prompt.confirmLabel = QStringLiteral("Enviar");
    prompt.hints = email ? Qt::ImhEmailCharactersOnly : Qt::ImhDialableCharactersOnly;
    return prompt;
}

} // namespace

FiscalInvoiceActions::FiscalInvoiceActions(FiscalScreenContext context, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_writes(std::make_shared<FiscalActionWrites>())
{
}

void FiscalInvoiceActions::run(const NfseInvoice& invoice, NfseCardAction action)
{
    // Each action runs on its own; its task ends when the action does.
    switch (action) {
    case NfseCardAction::detail:
        openDetail(invoice);
        break;
    case NfseCardAction::openPdf:
        // An invoice without an address for this file is passed over silently; the XML case does
        // the same.
        if (invoice.pdfUrl)
            openInvoiceFile(*invoice.pdfUrl);
        break;
    case NfseCardAction::openXml:
        if (invoice.xmlUrl)
            openInvoiceFile(*invoice.xmlUrl);
        break;
    case NfseCardAction::cancel:
        cancelInvoice(invoice);
        break;
    case NfseCardAction::sync:
        syncInvoice(invoice.id);
        break;
    case NfseCardAction::approve:
        // A single draft takes the same path as a picked group, as a list of one, so the check for
        // approvals already travelling covers both.
        approveDrafts({ invoice.id });
        break;
    case NfseCardAction::discard:
        discardDraft(invoice);
        break;
    }
}

void FiscalInvoiceActions::openInvoiceFile(const QString& address) const
{
    if (m_context.isAlive())
        openLinkOrNotice(m_context.page, address, QStringLiteral("Não foi possível abrir o arquivo da nota."));
}

// The invoice is taken by value because run() passes on a reference: the coroutine's own copy
// stays valid after the caller has returned and a reload has replaced the list.
QCoro::Task<> FiscalInvoiceActions::openDetail(NfseInvoice invoice)
{
    if (!m_context.isAlive())
        co_return;
    NfseDetailActions actions;
    const QPointer<FiscalInvoiceActions> self(this);
    // Cancelling and sending are handed to the sheet just for an issued invoice; for other
    // statuses both callbacks stay unset.
    if (invoice.status == NfseStatus::issued) {
        // The sheet holds these callbacks while it is open, so they check `self` rather than count
        // on this object still being there.
        actions.cancel = [self, invoice] {
            if (self)
                self->cancelInvoice(invoice);
        };
        // Sending needs a patient on the invoice as well as the issued status.
        if (invoice.patientId)
            actions.send = [self, invoice](QString channel) {
                if (self)
                    self->sendInvoice(invoice, std::move(channel));
            };
    }
    auto sheet = NfseDetailSheet::show(m_context.page, invoice, std::move(actions));
    co_await std::move(sheet);
}

QCoro::Task<> FiscalInvoiceActions::sendInvoice(NfseInvoice invoice, QString channel)
{
    if (!m_context.isAlive())
        co_return;
    const QPointer<FiscalInvoiceActions> self(this);
    const FiscalTextPrompt prompt = invoiceRecipientPrompt(invoice, channel);
    auto asking = askFiscalText(m_context.page, prompt);
    const std::optional<QString> recipient = co_await std::move(asking);
    // An emptied field or a closed dialog sends nothing and says nothing.
    if (!self || !recipient || recipient->isEmpty())
        co_return;
    // Channel and recipient belong to the ask: sending the same invoice to a corrected address is
    // a new action, even while the first one travels.
    const QStringList ask { QStringLiteral("send"), invoice.id, channel, *recipient };
    auto sending = fiscalWrite(
        m_context, m_writes, ask,
        [id = invoice.id, channel, to = *recipient] { return invoiceActionsApi().sendFiscalInvoice(id, channel, to); },
        QStringLiteral("Não foi possível enviar a nota."));
    const std::optional<QJsonObject> answer = co_await std::move(sending);
    if (self && answer)
        m_context.notify(invoiceActionsMessage(*answer, QStringLiteral("Nota enviada.")));
}

QCoro::Task<> FiscalInvoiceActions::syncInvoice(QString invoiceId)
{
    // No dialog comes before this write, so the first await is the request itself.
    const QPointer<FiscalInvoiceActions> self(this);
    const QStringList ask { QStringLiteral("sync"), invoiceId };
    auto syncing = fiscalWrite(
        m_context, m_writes, ask, [invoiceId] { return invoiceActionsApi().syncFiscalInvoice(invoiceId); },
        QStringLiteral("Erro ao sincronizar."));
    const std::optional<QJsonObject> answer = co_await std::move(syncing);
    if (!self || !answer)
        co_return;
    m_context.notify(QStringLiteral("Sincronização solicitada."));
    m_context.reload();
}

QCoro::Task<> FiscalInvoiceActions::syncPending()
{
    // This flag is checked here as well as shown in the menu, so a call from elsewhere cannot
    // start a second run.
    if (m_syncingPending)
        co_return;
    const QPointer<FiscalInvoiceActions> self(this);
    m_syncingPending = true;
    // Redrawn right after the flag is set, which disables the menu entry for as long as the
    // request travels.
    m_context.redraw();
    const QStringList ask { QStringLiteral("syncPending") };
    auto syncing = fiscalWrite(
        m_context, m_writes, ask, [] { return invoiceActionsApi().syncPendingFiscalInvoices(); },
        QStringLiteral("Erro ao sincronizar pendentes."));
    const std::optional<QJsonObject> answer = co_await std::move(syncing);
    if (!self)
        co_return;
    // Cleared before the answer is looked at, so a failed request also frees the menu entry.
    m_syncingPending = false;
    if (answer) {
        m_context.notify(QStringLiteral("Sincronização de pendentes solicitada."));
        m_context.reload();
    }
    // Needed after a failure too, where no reload would bring the entry back.
    m_context.redraw();
}

QCoro::Task<> FiscalInvoiceActions::discardDraft(NfseInvoice invoice)
{
    if (!m_context.isAlive())
        co_return;
    const QPointer<FiscalInvoiceActions> self(this);
    const ConfirmOptions question { QStringLiteral("Descartar NF pré-pronta"),
        QStringLiteral("A NF pré-pronta será removida sem emissão. Deseja continuar?"), QStringLiteral("Descartar"),
        QStringLiteral("Cancelar"), true };
    auto asking = confirmAction(m_context.page, question);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    // Built only after the confirmation, so an open question does not count as a travelling ask.
    const QStringList ask { QStringLiteral("discard"), invoice.id };
    auto discarding = fiscalWrite(
        m_context, m_writes, ask, [id = invoice.id] { return invoiceActionsApi().discardFiscalInvoice(id); },
        QStringLiteral("Erro ao descartar."));
    const std::optional<QJsonObject> answer = co_await std::move(discarding);
    if (self && answer)
        m_context.reload();
}

QCoro::Task<> FiscalInvoiceActions::approveDrafts(QStringList ids)
{
    if (ids.isEmpty())
        co_return;
    // One draft already travelling refuses the whole group: while A is being approved, a call with
    // A and B sends neither. The ask check in m_writes would not catch this, since the lists
    // {approve, A} and {approve, A, B} differ.
    for (const QString& id : ids) {
        if (m_approving.contains(id))
            co_return;
    }
    const QPointer<FiscalInvoiceActions> self(this);
    // Marked only after the whole list has passed the check, so a refused call leaves no marks
    // behind.
    for (const QString& id : ids)
        m_approving.insert(id);
    // The ids keep their order in the ask, so a retry counts as the same ask only with the same
    // drafts in the same order.
    const QStringList ask = QStringList { QStringLiteral("approve") } + ids;
    auto approving = fiscalWrite(
        m_context, m_writes, ask, [ids] { return invoiceActionsApi().approveFiscalInvoices(ids); },
        QStringLiteral("Erro ao emitir notas."));
    const std::optional<QJsonObject> answer = co_await std::move(approving);
    if (!self)
        co_return;
    // Unmarked on success and failure alike; otherwise a failed approval could not be tried again
    // from this page.
    for (const QString& id : ids)
        m_approving.remove(id);
    // After a failure the picked drafts stay picked for another try.
    if (!answer)
        co_return;
    m_context.notify(invoiceActionsMessage(*answer, QStringLiteral("Notas enviadas para emissão.")));
    // Cleared before the reload, so the redraw that follows no longer shows the approved drafts as
    // picked.
    m_context.state->clearSelection();
    m_context.reload();
}

QCoro::Task<> FiscalInvoiceActions::cancelInvoice(NfseInvoice invoice)
{
    if (!m_context.isAlive())
        co_return;
    const QPointer<FiscalInvoiceActions> self(this);
    auto dialog = CancelNfseDialog::show(m_context.page, invoice);
    const bool cancelled = co_await std::move(dialog);
    // Only a cancellation reported by the dialog reloads the page; closing it otherwise leaves the
    // list untouched.
    if (self && cancelled)
        m_context.reload();
}

} // namespace oravela

#include "moc_fiscal_invoice_actions.cpp"
