#pragma once

#include "core/json/json_read.h"

#include <QSet>
#include <QStringList>

#include <optional>

namespace oravela {

// The clinic's procedure categories (each with its subcategories) and the catalogue procedures by the
// name executions record them under. Empty until the service answered, which filters nothing.
class ProcedureCatalog
{
public:
    ProcedureCatalog() = default;
    // The service's reply: "categories" and "procedures".
    static ProcedureCatalog fromReply(const QJsonObject& reply);

    bool hasCategories() const { return !m_categories.isEmpty(); }
    QStringList categoryNames() const;
    // The catalogue procedures' labels: each once, blanks left out, in plain character order.
    QStringList procedureLabels() const;
    // The children of the category of that name; empty when it is unknown or has none.
    QStringList subcategoryNames(const QString& category) const;
    // The categories and subcategories the catalogue files a procedure name under (case and outer spaces
    // ignored); none for a blank name.
    QSet<QString> categoryIdsOf(const QString& procedureName) const;
    // The ids a chosen category/subcategory accepts: the subcategory's, else the category's and its
    // children's; none when neither name is known, which filters nothing.
    std::optional<QSet<QString>> acceptedIds(const QString& category, const QString& subcategory) const;
    // Whether a procedure name passes the chosen category/subcategory.
    bool admits(const QString& procedureName, const QString& category, const QString& subcategory) const;

private:
    std::optional<QJsonObject> categoryNamed(const QString& name) const;

    JsonList m_categories;
    JsonList m_procedures;
};

} // namespace oravela
