#pragma once

#include "core/navigation/permissions.h"

#include <QList>
#include <QString>

#include <optional>

namespace oravela {

struct DocumentKindTab
{
    QString label;
    QString kind;
};

// "Prescrição", "Exames", "Dieta", "Laudo", "Atestado", "Outros", in their order.
const QList<DocumentKindTab>& documentKindTabs();
// The sub-tab the address's "doc" key opens: none gives the first, an unknown kind the last ("Outros").
int initialDocumentKindIndex(const std::optional<QString>& kind);

// What the user may do on one kind's page of the documents tab.
struct DocumentKindRights
{
    bool canCreate = false;
    bool canDeleteDocuments = false;
    // The embedded prescription or exam history.
    bool canManageHistory = false;
    bool canDeleteInHistory = false;
    bool operator==(const DocumentKindRights&) const = default;
};

DocumentKindRights documentKindRights(const UserMap& user, const QString& kind);

} // namespace oravela
