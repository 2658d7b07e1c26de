#pragma once

#include "core/json/json_read.h"
#include "core/navigation/permissions.h"

#include <QList>
#include <QString>

namespace oravela {

// One row of the search palette; a support row opens the support chat instead of a page.
struct PaletteRow
{
    QString title;
    QString subtitle {};
    QString icon {};
    QString route {};
    bool active = true;
    bool support = false;
    bool operator==(const PaletteRow&) const = default;
};

struct PaletteSection
{
    QString title;
    QList<PaletteRow> rows;
};

// Fewer than 2 characters, unless they are all digits (a single digit is searched).
bool paletteQueryTooShort(const QString& trimmed);
// The page of one result of the service, by its group's type.
QString searchEntityRoute(const QString& type, const QString& id, const QString& title);
QString searchEntityIcon(const QString& type);
// The palette's sections for a query: task shortcuts (suggestions and the support row when empty), "Ir
// para" (sidebar entries and settings tabs), then the service's groups. The support row only when the
// support chat can be opened.
QList<PaletteSection> paletteSections(
    const QString& query, const JsonList& groups, const UserMap& user, bool supportAvailable);
QList<PaletteRow> paletteRowsOf(const QList<PaletteSection>& sections);

} // namespace oravela
