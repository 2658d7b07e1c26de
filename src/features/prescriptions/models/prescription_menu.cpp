/*
 * Turns a prescription's JSON and the caller's permissions into the ordered label and value pairs
 * of its actions menu. A prescription written in Memed leaves early with a short list; the others
 * go through copying, signing, Memed and dispensation entries. Both paths end in
 * addDeletionEntries, so the deletion rules are the same for the two kinds. Nothing is stored
 * between calls, and the current time comes in through the context.
 */
#include "features/prescriptions/models/prescription_menu.h"

#include "core/json/json_read.h"
#include "features/patient_documents/document_deletion_requests.h"
#include "features/prescriptions/models/prescription_record.h"

namespace oravela {

namespace {

// A request counts as pending when the field holds an object; a missing field, null or another
// JSON type reads as no request.
bool hasPendingDeletion(const QJsonObject& prescription)
{
    const QJsonValue pending = prescription.value(u"pending_deletion");
    return pending.isObject();
}

// Deleting and deciding are separate steps, so a user with both permissions can see both. When
// canStillDelete refuses and a request is pending, that user gets three entries: the disabled
// waiting line, approve and deny.
void addDeletionEntries(
    QList<PrescriptionMenuEntry>& entries, const QJsonObject& prescription, const PrescriptionMenuContext& context)
{
    const bool pending = hasPendingDeletion(prescription);
    if (context.canDelete) {
        // Direct deletion is tested first, so while it is still allowed a pending request does not
        // replace it.
        if (canStillDelete(prescription.value(u"created_at"), std::nullopt, context.now))
            entries.append({ QStringLiteral("Excluir"), QStringLiteral("delete") });
        else if (!pending)
            entries.append({ QStringLiteral("Solicitar exclusão"), QStringLiteral("request_deletion") });
        else
            entries.append({ QStringLiteral("Exclusão solicitada — aguardando aprovação"),
                QStringLiteral("deletion_pending"), false });
    }
    if (pending && context.canDecideDeletion) {
        entries.append({ QStringLiteral("Aprovar exclusão"), QStringLiteral("approve_deletion") });
        entries.append({ QStringLiteral("Negar exclusão"), QStringLiteral("deny_deletion") });
    }
}

} // namespace

// A refused or missing status still offers the request, so a refused signature can be asked for
// again.
bool offersSignatureRequest(const QJsonObject& prescription)
{
    const QString status = readText(prescription, u"signature_status");
    return status != u"signed" && status != u"pending" && !isFromMemed(prescription)
        && !isAuthenticatedInMemed(prescription);
}

QList<PrescriptionMenuEntry> prescriptionMenuEntries(
    const QJsonObject& prescription, const PrescriptionMenuContext& context)
{
    QList<PrescriptionMenuEntry> entries;
    if (isFromMemed(prescription)) {
        entries.append({ QStringLiteral("Link digital / PDF"), QStringLiteral("memed_links") });
        addDeletionEntries(entries, prescription, context);
        return entries;
    }
    // Reads the status itself and not isPrescriptionSigned, which is also true for a Memed
    // counterpart alone. An unsigned prescription authenticated in Memed therefore still gets
    // "Assinar", not "Assinar de novo".
    const bool signedHere = readText(prescription, u"signature_status") == u"signed";
    if (context.canRepeat)
        entries.append({ QStringLiteral("Repetir no editor"), QStringLiteral("repeat") });
    entries.append({ QStringLiteral("Copiar texto"), QStringLiteral("copy") });
    entries.append({ QStringLiteral("Gerar PDF"), QStringLiteral("pdf") });
    entries.append({ QStringLiteral("Enviar"), QStringLiteral("send") });
    if (!readText(prescription, u"verification_url").trimmed().isEmpty())
        entries.append({ QStringLiteral("Copiar link para o paciente"), QStringLiteral("copy_link") });
    entries.append(
        { signedHere ? QStringLiteral("Assinar de novo (certificado A1)") : QStringLiteral("Assinar (certificado A1)"),
            QStringLiteral("sign_a1") });
    if (!signedHere)
        entries.append({ QStringLiteral("Solicitar assinatura a…"), QStringLiteral("request_signature") });
    if (context.birdIdAvailable) {
        entries.append({ signedHere ? QStringLiteral("Assinar de novo com BirdID (ICP-Brasil)")
                                    : QStringLiteral("Assinar com BirdID (ICP-Brasil)"),
            QStringLiteral("sign_birdid") });
    }
    if (context.vidaasAvailable) {
        entries.append({ signedHere ? QStringLiteral("Assinar de novo com VIDaaS (ICP-Brasil)")
                                    : QStringLiteral("Assinar com VIDaaS (ICP-Brasil)"),
            QStringLiteral("sign_vidaas") });
    }
    // Viewing the authenticated copy wins over authenticating, even when `memedAvailable` is set.
    // It shares its value with the links entry of prescriptions written in Memed.
    if (isAuthenticatedInMemed(prescription))
        entries.append({ QStringLiteral("Ver receita autenticada"), QStringLiteral("memed_links") });
    else if (context.memedAvailable)
        entries.append({ QStringLiteral("Autenticar na Memed"), QStringLiteral("memed_authenticate") });
    entries.append({ QStringLiteral("Copiar link de dispensação"), QStringLiteral("dispense_link") });
    entries.append({ QStringLiteral("Ver dispensações"), QStringLiteral("dispensations") });
    addDeletionEntries(entries, prescription, context);
    return entries;
}

} // namespace oravela
