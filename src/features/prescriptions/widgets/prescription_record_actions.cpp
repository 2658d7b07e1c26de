/*
 * Carries out the actions on a prescription's record: each takes the id from its JSON, awaits a
 * confirmation, a request or a dialog, and goes on only if the object still lives. Deleting and
 * deciding a deletion share m_writing, so one of them bars the other for the same prescription.
 * What changes the record ends in the panel's reload, while the reading actions load first and
 * then open a dialog or copy a link.
 */
#include "features/prescriptions/widgets/prescription_record_actions.h"

#include "core/api/prescription/prescription_api.h"
#include "core/async/held_keys.h"
#include "core/config/build_config.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patient_documents/document_deletion_requests.h"
#include "features/prescriptions/memed_prescription_view.h"
#include "features/prescriptions/models/prescription_record.h"
#include "features/prescriptions/widgets/memed_links_dialog.h"
#include "features/prescriptions/widgets/prescription_dispensations_dialog.h"

namespace oravela {

PrescriptionRecordActions::PrescriptionRecordActions(PrescriptionPanelContext context, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
{
}

QCoro::Task<> PrescriptionRecordActions::deletePrescription(QJsonObject prescription)
{
    QPointer<PrescriptionRecordActions> self(this);
    const std::optional<QString> id = prescriptionId(prescription);
    // A press while its deletion travels asks nothing and sends nothing.
    if (!id || !panel() || m_writing.contains(*id))
        co_return;
    QCoro::Task<bool> asking = confirmAction(panel(),
        { QStringLiteral("Excluir prescrição"), QStringLiteral("Deseja excluir esta prescrição?"),
            QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true });
    const bool confirmed = co_await std::move(asking);
    // The set is looked at again because the dialog was open in between: another call for the same
    // prescription may have started its write meanwhile.
    if (!confirmed || !self || m_writing.contains(*id))
        co_return;
    // Marked only after the confirmation, so a cancelled dialog leaves nothing to undo. Both
    // outcomes below remove the mark while the object lives; if it is gone, the set went with it.
    m_writing.insert(*id);
    try {
        QCoro::Task<void> deleting = readProvider(prescriptionApiProvider).deletePrescription(m_context.patientId, *id);
        co_await std::move(deleting);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self) {
            m_writing.remove(*id);
            AppNotice::error(panel(), errorNotice(QStringLiteral("Erro ao excluir"), error));
            // The service may have deleted it: the list is read again rather than left as it was.
            if (isOutcomeUnknown(error))
                m_context.reload();
        }
        co_return;
    }
    if (!self)
        co_return;
    // Freed before the reload, so the id is no longer held back when the panel reads its list
    // again.
    m_writing.remove(*id);
    m_context.reload();
}

QCoro::Task<> PrescriptionRecordActions::requestDeletion(QJsonObject prescription)
{
    QPointer<PrescriptionRecordActions> self(this);
    const std::optional<QString> id = prescriptionId(prescription);
    if (!id || !panel())
        co_return;
    QCoro::Task<bool> requesting
        = requestPrescriptionDeletion(panel(), m_context.patientId, *id, QStringLiteral("Erro ao solicitar exclusão"));
    // Only a true answer reloads; the error text was handed over above, so nothing is reported
    // here.
    const bool requested = co_await std::move(requesting);
    if (requested && self)
        m_context.reload();
}

QCoro::Task<> PrescriptionRecordActions::decideDeletion(QJsonObject prescription, bool approve)
{
    QPointer<PrescriptionRecordActions> self(this);
    const std::optional<QString> id = prescriptionId(prescription);
    // A prescription without a pending deletion gives an empty object and hence no request id, and
    // the check below ends the method.
    const std::optional<QString> requestId
        = jsonIdAsString(prescription.value(u"pending_deletion").toObject().value(u"id"));
    if (!id || !requestId || !panel() || m_writing.contains(*id))
        co_return;
    // Keyed by the prescription's id although the service is sent the request's id: that is the
    // key deletePrescription looks for.
    m_writing.insert(*id);
    QCoro::Task<bool> deciding
        = decidePrescriptionDeletion(panel(), *requestId, approve, QStringLiteral("Erro ao decidir a exclusão"));
    const bool decided = co_await std::move(deciding);
    if (!self)
        co_return;
    m_writing.remove(*id);
    // The mark is removed either way, but the list is read again only when a decision was made.
    if (decided)
        m_context.reload();
}

QCoro::Task<> PrescriptionRecordActions::showDispensations(QJsonObject prescription)
{
    QPointer<PrescriptionRecordActions> self(this);
    const std::optional<QString> id = prescriptionId(prescription);
    if (!id)
        co_return;
    // An empty list is not an error: it is passed on and the dialog opens with it.
    JsonList dispensations;
    try {
        QCoro::Task<JsonList> loading
            = readProvider(prescriptionApiProvider).getPrescriptionDispensations(m_context.patientId, *id);
        auto awaitedDispensations = co_await std::move(loading);
        dispensations = std::move(awaitedDispensations);
    } catch (...) {
        if (self) {
            AppNotice::error(
                panel(), errorNotice(QStringLiteral("Erro ao carregar dispensações"), std::current_exception()));
        }
        co_return;
    }
    if (!self || !panel())
        co_return;
    QCoro::Task<> showing = showPrescriptionDispensations(panel(), dispensations);
    co_await std::move(showing);
}

QCoro::Task<> PrescriptionRecordActions::copyDispenseLink(QJsonObject prescription)
{
    QPointer<PrescriptionRecordActions> self(this);
    const std::optional<QString> id = prescriptionId(prescription);
    if (!id)
        co_return;
    QJsonObject reply;
    try {
        QCoro::Task<QJsonObject> loading
            = readProvider(prescriptionApiProvider).getPrescriptionDispenseLink(m_context.patientId, *id);
        auto awaitedReply = co_await std::move(loading);
        reply = std::move(awaitedReply);
    } catch (...) {
        if (self)
            AppNotice::error(panel(), QStringLiteral("Erro ao gerar link de dispensação"));
        co_return;
    }
    if (!self)
        co_return;
    const QString path = readText(reply, u"dispense_path").trimmed();
    // Without a path the link would be the bare dashboard address: useless to a pharmacy, so nothing is copied.
    if (path.isEmpty()) {
        AppNotice::error(panel(), QStringLiteral("O servidor não devolveu o link de dispensação. Tente de novo."));
        co_return;
    }
    // Exactly one slash ends up at the join. Trailing slashes of the origin are all dropped, and a
    // path such as "d/7" becomes "/d/7", while "/d/7" is taken as it is.
    QString origin = BuildConfig::webOrigin();
    while (origin.endsWith(u'/'))
        origin.chop(1);
    const QString link = origin + (path.startsWith(u'/') ? path : u'/' + path);
    if (copyToClipboard(link, panel()))
        AppNotice::info(panel(), QStringLiteral("Link de dispensação copiado"));
}

QCoro::Task<> PrescriptionRecordActions::authenticateInMemed(QJsonObject prescription)
{
    QPointer<PrescriptionRecordActions> self(this);
    const std::optional<QString> id = prescriptionId(prescription);
    if (!id || !panel())
        co_return;
    QCoro::Task<> opening = openMemedPrescription(panel(), m_context.patientId, *id, {});
    co_await std::move(opening);
    // The view gives back no outcome, so the list is read again however it was closed.
    if (self)
        m_context.reload();
}

QCoro::Task<> PrescriptionRecordActions::showMemedLinks(QJsonObject prescription)
{
    QPointer<PrescriptionRecordActions> self(this);
    const std::optional<QString> id = prescriptionId(prescription);
    if (!id)
        co_return;
    // A second tap while the links are on their way opens nothing more; once shown, the dialog is modal.
    std::optional<HeldKeys::Hold> hold = m_showingLinks.take(*id);
    // The hold ends with this coroutine's early returns, so after a failed read the links can be
    // asked for again.
    if (!hold)
        co_return;
    QJsonObject links;
    try {
        QCoro::Task<QJsonObject> loading
            = readProvider(prescriptionApiProvider).getMemedPrescriptionLinks(m_context.patientId, *id);
        auto awaitedLinks = co_await std::move(loading);
        links = std::move(awaitedLinks);
    } catch (...) {
        if (self) {
            AppNotice::error(
                panel(), errorNotice(QStringLiteral("Erro ao buscar a receita na Memed"), std::current_exception()));
        }
        co_return;
    }
    if (!self || !panel())
        co_return;
    // Released before the dialog is awaited; it would otherwise be kept until the dialog closes.
    hold.reset();
    QCoro::Task<> showing = showMemedLinksDialog(panel(), links);
    co_await std::move(showing);
}

} // namespace oravela

#include "moc_prescription_record_actions.cpp"
