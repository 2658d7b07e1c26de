/*
 * Decides which controls a history entry offers: the closed-window hint, the pencil and the lines
 * of the menu. Each answer combines the entry's kind, the record's editable flag and the user's
 * rights, and nothing is kept between calls. The menu is built from the same checks as the hint
 * and the pencil, so changing one of them moves several controls at once. Whether a document may
 * be deleted is settled beforehand and arrives as an argument.
 */
#include "features/clinical_history/models/record_actions.h"

#include "features/clinical_history/models/record_edit.h"

namespace oravela {

namespace {

bool isDocumentOrPrescription(const HistoryEntry& entry)
{
    const QString kind = historyEntryKind(entry);
    return kind == u"document" || kind == u"prescription";
}

bool isOpenRecord(const HistoryEntry& entry)
{
    return historyEntryKind(entry) == u"record" && recordIsEditable(entry.record);
}

bool mayEditEntries(const RecordActionRights& rights) { return rights.canWrite || rights.canEditEvolution; }

} // namespace

QString recordEditWindowClosedHint(const HistoryEntry& entry, bool userMayChange)
{
    if (!userMayChange || historyEntryKind(entry) != u"record" || recordIsEditable(entry.record))
        return {};
    return QStringLiteral("Editar e excluir só nas primeiras 24h. Para corrigir, faça uma nova anotação.");
}

bool recordOffersEditButton(const HistoryEntry& entry, const RecordActionRights& rights)
{
    return isOpenRecord(entry) && mayEditEntries(rights);
}

bool recordOffersActionsMenu(const HistoryEntry& entry) { return historyEntryKind(entry) != u"form"; }

QList<RecordActionItem> recordActionItems(
    const HistoryEntry& entry, const RecordActionRights& rights, DocumentDeletion deletion)
{
    // Forms get an empty list here too, so a caller that did not ask recordOffersActionsMenu first
    // still has no lines to show.
    if (!recordOffersActionsMenu(entry))
        return {};
    const bool documentLike = isDocumentOrPrescription(entry);
    QList<RecordActionItem> items { { QStringLiteral("view"), QStringLiteral("Visualizar") } };
    if (rights.canUseWhatsApp)
        items.append({ QStringLiteral("whatsapp"), QStringLiteral("Falar com o paciente no WhatsApp") });
    if (mayEditEntries(rights) && !documentLike)
        items.append({ QStringLiteral("attach"), QStringLiteral("Anexar documento") });
    items.append({ QStringLiteral("export"), QStringLiteral("Exportar (salvar, imprimir ou enviar)") });
    if (!documentLike && canEditRecordSupplies(entry.record, rights.canWrite))
        items.append({ QStringLiteral("supplies"), QStringLiteral("Corrigir medicação e materiais") });
    if (rights.canWrite && !documentLike)
        items.append({ QStringLiteral("archive"), QStringLiteral("Arquivar") });
    if (isOpenRecord(entry) && rights.canDeleteRecords)
        items.append({ QStringLiteral("delete"), QStringLiteral("Excluir") });
    // Deleting a record needs it open and the hint needs it closed, so the two lines never appear
    // together. The delete right alone is enough for the hint, because the closed window takes
    // that action away as well.
    const QString hint = recordEditWindowClosedHint(entry, mayEditEntries(rights) || rights.canDeleteRecords);
    if (!hint.isEmpty())
        items.append({ QString(), hint, false });
    if (rights.canWrite && historyEntryKind(entry) == u"document")
        items.append({ QStringLiteral("move_document"), QStringLiteral("Mover para outra aba") });
    // The entry's kind is not checked again: these lines follow `deletion` alone, and any other
    // value adds none. "delete" and "delete_document" share a label, so only the value tells them
    // apart.
    if (deletion == DocumentDeletion::pending)
        items.append({ QStringLiteral("pending_document_deletion"),
            QStringLiteral("Exclusão solicitada, aguardando aprovação"), false });
    else if (deletion == DocumentDeletion::remove)
        items.append({ QStringLiteral("delete_document"), QStringLiteral("Excluir") });
    else if (deletion == DocumentDeletion::request)
        items.append({ QStringLiteral("request_document_deletion"), QStringLiteral("Solicitar exclusão") });
    return items;
}

} // namespace oravela
