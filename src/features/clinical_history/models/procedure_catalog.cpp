/*
 * Holds the service's category tree and procedure list as JSON and answers each question by
 * walking them again, with no index kept. To test a procedure against a chosen category, the
 * procedure's name is turned into the ids it is filed under, the chosen names into the ids they
 * accept, and the two sets must share one. Procedure names are matched loosely, trimmed and in
 * lower case, while category and subcategory names must match exactly.
 */
#include "features/clinical_history/models/procedure_catalog.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

namespace {

QString catalogKey(const QString& name) { return name.trimmed().toLower(); }

// An id that cannot be read becomes empty text, which categoryIdsOf leaves out.
QString catalogId(const QJsonValue& value) { return jsonIdAsString(value).value_or(QString()).trimmed(); }

} // namespace

ProcedureCatalog ProcedureCatalog::fromReply(const QJsonObject& reply)
{
    ProcedureCatalog catalog;
    catalog.m_categories = readList(reply, u"categories");
    catalog.m_procedures = readList(reply, u"procedures");
    return catalog;
}

QStringList ProcedureCatalog::categoryNames() const
{
    QStringList names;
    for (const QJsonObject& category : m_categories) {
        const QString name = readText(category, u"name");
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QStringList ProcedureCatalog::procedureLabels() const
{
    QStringList labels;
    for (const QJsonObject& procedure : m_procedures) {
        const QString label = readText(procedure, u"label");
        // Repeats are found by exact text, so labels that differ in case are both listed.
        if (!label.trimmed().isEmpty() && !labels.contains(label))
            labels.append(label);
    }
    // Plain character order, as the service names them.
    std::sort(labels.begin(), labels.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    return labels;
}

QStringList ProcedureCatalog::subcategoryNames(const QString& category) const
{
    QStringList names;
    if (const auto found = categoryNamed(category)) {
        for (const QJsonObject& child : readList(*found, u"children")) {
            const QString name = readText(child, u"name");
            if (!name.isEmpty())
                names.append(name);
        }
    }
    return names;
}

QSet<QString> ProcedureCatalog::categoryIdsOf(const QString& procedureName) const
{
    QSet<QString> ids;
    const QString key = catalogKey(procedureName);
    if (key.isEmpty())
        return ids;
    // Several procedures may share a label, so the search goes on after a match and gathers the
    // ids of them all.
    for (const QJsonObject& procedure : m_procedures) {
        if (catalogKey(readText(procedure, u"label")) != key)
            continue;
        if (const QString id = catalogId(procedure.value(u"category_id")); !id.isEmpty())
            ids.insert(id);
        for (const QJsonValue& each : procedure.value(u"category_ids").toArray()) {
            if (const QString id = catalogId(each); !id.isEmpty())
                ids.insert(id);
        }
    }
    return ids;
}

std::optional<QSet<QString>> ProcedureCatalog::acceptedIds(const QString& category, const QString& subcategory) const
{
    const auto found = category.isEmpty() ? std::nullopt : categoryNamed(category);
    if (!found)
        return std::nullopt;
    const JsonList children = readList(*found, u"children");
    // An unknown subcategory falls through to the whole category rather than accepting nothing.
    if (!subcategory.isEmpty()) {
        for (const QJsonObject& child : children) {
            if (readText(child, u"name") == subcategory)
                return QSet<QString> { catalogId(child.value(u"id")) };
        }
    }
    // A category 4 with children 7 and 9 accepts all three, so a procedure filed under 9 alone
    // still passes.
    QSet<QString> ids { catalogId(found->value(u"id")) };
    for (const QJsonObject& child : children)
        ids.insert(catalogId(child.value(u"id")));
    return ids;
}

bool ProcedureCatalog::admits(const QString& procedureName, const QString& category, const QString& subcategory) const
{
    const std::optional<QSet<QString>> accepted = acceptedIds(category, subcategory);
    // Once the category is known, a name that is blank or not in the catalogue has no ids and is
    // refused.
    return !accepted || categoryIdsOf(procedureName).intersects(*accepted);
}

std::optional<QJsonObject> ProcedureCatalog::categoryNamed(const QString& name) const
{
    for (const QJsonObject& category : m_categories) {
        if (readText(category, u"name") == name)
            return category;
    }
    return std::nullopt;
}

} // namespace oravela
