/*
 * Derives the subtitle, badges and menu of one history row from the document's JSON and the rights
 * passed in. The functions change nothing and keep no state, so a row has to be derived again when
 * the document, the rights or the time change. Missing or blank fields drop a part or fall back to
 * a default.
 */
#include "features/patient_documents_panel/models/document_history_rows.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "features/patient_documents/document_deletion_requests.h"

namespace oravela::document_history_rows {

namespace {

bool isDraft(const QJsonObject& document) { return readText(document, u"status") == u"draft"; }

bool isSigned(const QJsonObject& document) { return readText(document, u"signature_status") == u"signed"; }

} // namespace

QString subtitleLine(const QJsonObject& document, const ClinicClock& clock)
{
    QStringList parts;
    if (const std::optional<QDateTime> created = serviceClinicTime(document.value(u"created_at"), clock))
        parts.append(created->toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    const QString author = readText(readMap(document, u"author"), u"name").trimmed();
    QString professional = readText(readMap(document, u"professional"), u"name").trimmed();
    // With no professional the author takes that place, and the two being equal then suppresses
    // the "digitado por" part. Author A alone gives "Por A"; author A with professional B gives
    // "Por B · digitado por A".
    if (professional.isEmpty())
        professional = author;
    if (!professional.isEmpty())
        parts.append(QStringLiteral("Por ") + professional);
    if (!author.isEmpty() && author != professional)
        parts.append(QStringLiteral("digitado por ") + author);
    return parts.join(QStringLiteral(" · "));
}

QList<Badge> statusBadges(const QJsonObject& document)
{
    QList<Badge> badges;
    if (isDraft(document))
        badges.append({ QStringLiteral("Rascunho"), BadgeTone::gold });
    // Independent of the draft badge, so an unsigned draft shows both "Rascunho" and "Não
    // assinado". An absent or unknown state also ends up as "Não assinado".
    const QString signature = readText(document, u"signature_status");
    if (signature == u"signed")
        badges.append({ QStringLiteral("Assinado"), BadgeTone::success });
    else if (signature == u"pending")
        badges.append({ QStringLiteral("Assinatura pendente"), BadgeTone::gold });
    else if (signature == u"refused")
        badges.append({ QStringLiteral("Assinatura recusada"), BadgeTone::danger });
    else
        badges.append({ QStringLiteral("Não assinado"), BadgeTone::neutral });
    // Any object counts as a pending request, even one without a name; null or a missing key does
    // not.
    if (document.value(u"pending_deletion").isObject()) {
        const QString by = readText(document.value(u"pending_deletion").toObject(), u"requested_by").trimmed();
        badges.append(
            { QStringLiteral("Exclusão solicitada por ") + (by.isEmpty() ? QStringLiteral("alguém da equipe") : by),
                BadgeTone::gold });
    }
    return badges;
}

// Entries are appended in display order, so moving a block moves its rows. With only canCreate, a
// finished, unsigned document without a pending deletion gets repeat, print, send, move_tab,
// sign_local, delegate and request_deletion.
QList<MenuEntry> menuEntries(const QJsonObject& document, const MenuRights& rights, const QDateTime& now)
{
    const bool draft = isDraft(document);
    const bool signedDocument = isSigned(document);
    const bool pending = document.value(u"pending_deletion").isObject();
    QList<MenuEntry> entries;
    const auto add = [&entries](const char* value, const QString& label, bool enabled = true) {
        entries.append({ QString::fromLatin1(value), label, enabled });
    };
    if (rights.canCreate && draft)
        add("continue_draft", QStringLiteral("Continuar escrevendo"));
    if (rights.canCreate && !draft)
        add("repeat", QStringLiteral("Repetir no editor"));
    // Depends on no right or state, so the menu is never empty.
    add("print", QStringLiteral("Imprimir / PDF"));
    if (rights.canCreate)
        add("send", QStringLiteral("Enviar"));
    if (rights.canCreate && !draft)
        add("move_tab", QStringLiteral("Mover para outra aba"));
    // A running signature hides delegation as well as the signing entries. The local certificate
    // and delegation need no availability flag, unlike the two above them.
    if (rights.canCreate && !signedDocument && !rights.signing) {
        if (rights.vidaasAvailable)
            add("sign_vidaas", QStringLiteral("Assinar com VIDaaS (ICP-Brasil)"));
        if (rights.birdIdAvailable)
            add("sign_birdid", QStringLiteral("Assinar com BirdID (ICP-Brasil)"));
        add("sign_local", QStringLiteral("Assinar com certificado A1"));
        add("delegate", QStringLiteral("Solicitar assinatura de outro profissional"));
    }
    const std::optional<QString> status = readOptionalText(document, u"status");
    // Exactly one or none of these three entries appears, and the order decides which. A user who
    // may still delete sees "Excluir" even while a request is pending; otherwise the pending
    // notice, which is disabled, takes the place of a second request.
    if (rights.canDelete && canStillDelete(document.value(u"created_at"), status, now))
        add("delete", QStringLiteral("Excluir"));
    else if (pending)
        add("pending_deletion", QStringLiteral("Exclusão solicitada, aguardando aprovação"), false);
    else if (rights.canCreate)
        add("request_deletion", QStringLiteral("Solicitar exclusão"));
    // Separate from the chain above, so an approver gets both answers below whichever deletion
    // entry was added.
    if (pending && rights.canApproveDeletion) {
        add("approve_deletion", QStringLiteral("Aprovar exclusão"));
        add("deny_deletion", QStringLiteral("Negar exclusão"));
    }
    return entries;
}

} // namespace oravela::document_history_rows
