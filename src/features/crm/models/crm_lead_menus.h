#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// One entry of a CRM popup menu; a divider stands before an entry that asks for one.
struct CrmMenuEntry
{
    QString value;
    QString label;
    QString icon;
    bool dividerBefore = false;

    bool operator==(const CrmMenuEntry&) const = default;
};

// The row menu "Mais ações" of a lead of this status (none when the lead has none); `withInteractions` where
// the history button is not at hand (compact rows, the keyboard), which offers the interactions here.
QList<CrmMenuEntry> crmLeadRowMenu(const std::optional<QString>& status, bool withInteractions);
// The bulk menu "Ações em lote".
QList<CrmMenuEntry> crmBulkMenu();

// "1 selecionado", "3 selecionados".
QString crmSelectionCountText(qsizetype count);
QString crmBulkDeleteQuestion(qsizetype count);
// The introduction of the bulk WhatsApp message: to the selection, or to everyone with the named tag.
QString crmDispatchIntro(qsizetype count, const std::optional<QString>& tagName);

} // namespace oravela
