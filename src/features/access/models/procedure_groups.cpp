/*
 * Files a member's procedures into labelled sections in three passes: category names and the ids
 * of their children are indexed, each procedure goes under a label built from those indexes, then
 * sections and their contents are sorted. The label text itself is the grouping key, so two
 * categories with the same name share one section.
 */
#include "features/access/models/procedure_groups.h"

#include <QHash>
#include <QJsonArray>

#include <algorithm>

namespace oravela {

QString memberProcedureLabel(const QJsonObject& procedure)
{
    const QString label = readText(procedure, u"label").trimmed();
    return label.isEmpty() ? readText(procedure, u"name").trimmed() : label;
}

QList<ProcedureGroup> groupProceduresByCategory(const JsonList& categories, const JsonList& procedures)
{
    QHash<QString, QString> names;
    QHash<QString, QStringList> children;
    for (const QJsonObject& category : categories) {
        const std::optional<QString> id = jsonIdAsString(category.value(u"id"));
        if (!id)
            continue;
        names.insert(*id, readText(category, u"name").trimmed());
        for (const QJsonObject& child : readList(category, u"children")) {
            const std::optional<QString> childId = jsonIdAsString(child.value(u"id"));
            if (!childId)
                continue;
            names.insert(*childId, readText(child, u"name").trimmed());
            children[*id].append(*childId);
        }
    }
    QList<ProcedureGroup> groups;
    // Holds indexes into groups, which stay valid while appending reallocates the list; sorting
    // groups makes them stale, so they are used only before it.
    QHash<QString, qsizetype> positions;
    for (const QJsonObject& procedure : procedures) {
        const QString category = jsonIdAsString(procedure.value(u"category_id")).value_or(QString());
        // Children are in names too, so a category_id that is itself a child gives a section under
        // the child's name alone.
        const QString name = names.value(category);
        QString label = procedureGroupNone;
        if (!name.isEmpty()) {
            label = name;
            // The first id that is a child of this category wins: with child 7 "Peeling" under
            // "Facial", ids [9, 7] give "Facial › Peeling".
            for (const QJsonValue& value : readArray(procedure, u"category_ids")) {
                const QString sub = jsonIdAsString(value).value_or(QString());
                if (children.value(category).contains(sub)) {
                    label += QStringLiteral(" › ") + names.value(sub);
                    break;
                }
            }
        }
        if (!positions.contains(label)) {
            positions.insert(label, groups.size());
            groups.append(ProcedureGroup { label, {} });
        }
        groups[positions.value(label)].procedures.append(procedure);
    }
    std::sort(groups.begin(), groups.end(), [](const ProcedureGroup& a, const ProcedureGroup& b) {
        const bool aNone = a.label == procedureGroupNone;
        const bool bNone = b.label == procedureGroupNone;
        if (aNone != bNone)
            return bNone;
        return a.label.toLower() < b.label.toLower();
    });
    for (ProcedureGroup& group : groups) {
        std::stable_sort(
            group.procedures.begin(), group.procedures.end(), [](const QJsonObject& a, const QJsonObject& b) {
                return memberProcedureLabel(a).toLower() < memberProcedureLabel(b).toLower();
            });
    }
    return groups;
}

} // namespace oravela
