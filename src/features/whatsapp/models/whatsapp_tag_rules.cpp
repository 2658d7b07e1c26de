/*
 * Works out what a tag picker offers: one function removes the tags already held, the other
 * filters a list by the typed text and decides on the row that creates a tag.
 */
#include "features/whatsapp/models/whatsapp_tag_rules.h"

#include "core/utils/search_fold.h"

#include <QSet>

namespace oravela {

WhatsAppTagPickerRows whatsAppTagPickerRows(const JsonList& available, const QString& typed)
{
    const QString query = typed.trimmed();
    const QString folded = foldSearchText(query);
    WhatsAppTagPickerRows rows;
    bool exact = false;
    for (const QJsonObject& tag : available) {
        const QString name = tag.value(u"name").toString();
        // Compared without folding, so "Pós" does not block creating "Pos", though folding may
        // still list it as a match.
        if (name.toLower() == query.toLower())
            exact = true;
        if (foldSearchText(name).contains(folded))
            rows.matches.append(tag);
    }
    if (!query.isEmpty() && !exact)
        rows.create = query;
    rows.showHint = rows.matches.isEmpty() && query.isEmpty();
    return rows;
}

JsonList whatsAppAvailableTags(const JsonList& all, const JsonList& current)
{
    QSet<QString> held;
    // Tags without a readable id share the empty text, so one of them in `current` hides all such
    // tags in `all`.
    for (const QJsonObject& tag : current)
        held.insert(jsonIdAsString(tag.value(u"id")).value_or(QString()));
    JsonList available;
    for (const QJsonObject& tag : all) {
        if (!held.contains(jsonIdAsString(tag.value(u"id")).value_or(QString())))
            available.append(tag);
    }
    return available;
}

} // namespace oravela
