#pragma once

#include "core/json/json_read.h"

#include <QColor>
#include <QSet>
#include <QString>
#include <QVariant>

#include <exception>
#include <optional>

namespace oravela {

// What the catalogue's filter bar holds. The text search is the service's: it only counts as a filter here.
struct ProcedureFilters
{
    QString search;
    // true: only active procedures; false: only the others; none: every procedure.
    std::optional<bool> active;
    QSet<QString> categoryIds;
    QSet<QString> subcategoryIds;

    bool any() const;
};

// What a list of displayed procedures was worked out from. It holds the procedures themselves, so a list
// changed in place since then is a copy of its own and no longer the same.
struct ProcedureDisplayInputs
{
    JsonList procedures;
    ProcedureFilters filters;
    QString sortKey;
    bool ascending = true;

    bool sameAs(const ProcedureDisplayInputs& other) const;
};

QString procedureId(const QJsonObject& procedure);
// Only a true `active` counts as active.
bool procedureIsActive(const QJsonObject& procedure);
bool passesProcedureFilters(const QJsonObject& procedure, const ProcedureFilters& filters);
JsonList filteredProcedures(const JsonList& procedures, const ProcedureFilters& filters);
// The non-empty subcategory names of a procedure.
QStringList procedureSubcategoryNames(const QJsonObject& procedure);
// The sort value of a column: "category", "subcategory", "price", "status" (0 active, 1 not), else the name.
QVariant procedureSortValue(const QJsonObject& procedure, const QString& key);
// Every subcategory of the category tree, parents in order and each one's children in theirs.
JsonList allSubcategories(const JsonList& categories);

// Rows a page of the catalogue shows.
inline constexpr int procedurePageSize = 50;
// 1 for no procedure, else as many pages as the procedures fill.
int procedureLastPage(qsizetype count);
// The page drawn for a stored one: held within 1 and the last page.
int procedureDrawnPage(int page, qsizetype count);
// The procedures of that page (as drawn).
JsonList procedurePageOf(const JsonList& procedures, int page);
// "Mostrando A–B de N" of the page drawn.
QString procedureRangeText(int page, qsizetype count);
// The displayed order: by the sort value of `key`, absent values last when ascending and first when not.
JsonList sortedProcedures(const JsonList& procedures, const QString& key, bool ascending);
// The first `count` procedures of that order, the others left unordered: a first page needs no more.
JsonList firstSortedProcedures(const JsonList& procedures, const QString& key, bool ascending, qsizetype count);

// The colour of a "#rrggbb" text ("#aarrggbb" keeps its alpha); none when it does not read as hexadecimal.
std::optional<QColor> procedureHexColor(const QString& text);

// The question and notice texts of deleting several procedures at once.
QString bulkDeleteTitle(qsizetype count);
QString bulkDeleteButton(qsizetype count);
QString bulkDeleteMessage(const JsonList& chosen);
QString bulkDeletedNotice(qint64 deleted);

// The notice of open appointments without a value that a new price reached; none below 1.
std::optional<QString> repricedPendingNotice(const QJsonValue& value);

} // namespace oravela
