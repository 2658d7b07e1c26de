/*
 * Builds the entries of the lead row menu and of the bulk menu, and the texts that go with a
 * selection. The row menu depends on the lead's status, while the bulk menu is fixed. Both take
 * their status labels from crmStatusActionLabel, so an action reads the same in either. Nothing
 * here runs an action: an entry carries only a value, a label, an icon and its divider flag.
 */
#include "features/crm/models/crm_lead_menus.h"

#include "core/utils/plural_text.h"
#include "features/crm/crm_format.h"

namespace oravela {

QList<CrmMenuEntry> crmLeadRowMenu(const std::optional<QString>& status, bool withInteractions)
{
    QList<CrmMenuEntry> entries;
    if (withInteractions)
        entries.append({ QStringLiteral("interactions"), QStringLiteral("Interações"), QStringLiteral("history") });
    entries.append({ QStringLiteral("copy_json"), QStringLiteral("Copiar JSON"), QStringLiteral("code") });
    // "copy_json" is added unconditionally before this entry, so its divider never opens the menu.
    entries.append({ QStringLiteral("call"), QStringLiteral("Registrar ligação"), QStringLiteral("call"), true });
    // An unset status differs from any text, so a lead without one is offered both "won" and
    // "lost". An open lead gets the same two, a won lead gets "lost" and "open", and a lost one
    // "won" and "open".
    if (status != u"won")
        entries.append(
            { QStringLiteral("won"), crmStatusActionLabel(QStringLiteral("won")), QStringLiteral("emoji_events") });
    if (status != u"lost")
        entries.append(
            { QStringLiteral("lost"), crmStatusActionLabel(QStringLiteral("lost")), QStringLiteral("cancel") });
    // The status must be tested for being set first: an unset optional also compares unequal to
    // "open", and a lead without a status would be offered reopening.
    if (status && *status != u"open")
        entries.append(
            { QStringLiteral("open"), crmStatusActionLabel(QStringLiteral("open")), QStringLiteral("refresh") });
    entries.append({ QStringLiteral("manage_tags"), QStringLiteral("Gerenciar etiquetas"), QStringLiteral("label") });
    entries.append({ QStringLiteral("delete"), QStringLiteral("Excluir"), QStringLiteral("delete"), true });
    return entries;
}

QList<CrmMenuEntry> crmBulkMenu()
{
    // No status is known here, so all three status actions are listed. The four dividers make five
    // groups: sending, stage and responsible, status, tags, and deletion on its own at the end.
    return {
        { QStringLiteral("whatsapp_dispatch"), QStringLiteral("Enviar WhatsApp em lote"), QStringLiteral("send") },
        { QStringLiteral("move_stage"), QStringLiteral("Mover de estágio"), QStringLiteral("swap_horiz"), true },
        { QStringLiteral("assign"), QStringLiteral("Atribuir responsável"), QStringLiteral("person") },
        { QStringLiteral("won"), crmStatusActionLabel(QStringLiteral("won")), QStringLiteral("emoji_events"), true },
        { QStringLiteral("lost"), crmStatusActionLabel(QStringLiteral("lost")), QStringLiteral("cancel") },
        { QStringLiteral("open"), crmStatusActionLabel(QStringLiteral("open")), QStringLiteral("refresh") },
        { QStringLiteral("add_tag"), QStringLiteral("Adicionar etiqueta"), QStringLiteral("label"), true },
        { QStringLiteral("remove_tag"), QStringLiteral("Remover etiqueta"), QStringLiteral("remove") },
        { QStringLiteral("delete"), QStringLiteral("Excluir selecionados"), QStringLiteral("delete"), true },
    };
}

QString crmSelectionCountText(qsizetype count)
{
    // Only 1 takes the singular, so zero reads "0 selecionados".
    return QString::number(count) + (count == 1 ? QStringLiteral(" selecionado") : QStringLiteral(" selecionados"));
}

QString crmBulkDeleteQuestion(qsizetype count)
{
    return QStringLiteral("Excluir ")
        + countedText(count, QStringLiteral("lead selecionado"), QStringLiteral("leads selecionados"))
        + QStringLiteral("? Esta ação não pode ser desfeita.");
}

QString crmDispatchIntro(qsizetype count, const std::optional<QString>& tagName)
{
    // The braces are plain text for the user to read; nothing is filled in here. Both
    // introductions end with this sentence.
    const QString personalise = QStringLiteral("Use {primeiro_nome} ou {nome} para personalizar.");
    // The count appears only in the text for a selection. With a tag name it is ignored, as that
    // message goes to everyone with the tag and not to the ticked leads.
    if (!tagName)
        return QStringLiteral("Mensagem para ")
            + countedText(count, QStringLiteral("lead selecionado"), QStringLiteral("leads selecionados"))
            + QStringLiteral(". ") + personalise;
    return QStringLiteral("Mensagem para todos com a etiqueta \"") + *tagName
        + QStringLiteral("\": os leads e as conversas do WhatsApp marcadas com ela. Cada número recebe uma vez só. ")
        + personalise;
}

} // namespace oravela
