/*
 * Reads the saved filters of the history and procedures screens into typed defaults, and works out
 * the new choice when the user toggles a sub-tab or category. Reading is tolerant: a missing or
 * wrongly typed value falls back to its default without affecting the other fields. The toggles
 * return the new choice and leave storing it to the caller.
 */
#include "features/clinical_notes/models/record_filter_defaults.h"

#include <QJsonArray>
#include <QJsonValue>

namespace oravela::record_filter_defaults {

const QList<std::pair<QString, QString>>& subTabs()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QList<std::pair<QString, QString>> list {
        { QStringLiteral("medico"), QStringLiteral("Médico") },
        { QStringLiteral("triagem"), QStringLiteral("Triagem") },
        { QStringLiteral("outros"), QStringLiteral("Outros") },
        { QStringLiteral("tudo"), QStringLiteral("Tudo") },
    };
    return list;
}

const QList<std::pair<QString, QString>>& categories()
{
    static const QList<std::pair<QString, QString>> list {
        { QStringLiteral("evolution"), QStringLiteral("Evolução") },
        { QStringLiteral("note"), QStringLiteral("Nota") },
        { QStringLiteral("anamnesis"), QStringLiteral("Anamnese") },
        { QStringLiteral("documento"), QStringLiteral("Documento gerado") },
        { QStringLiteral("agendamento"), QStringLiteral("Procedimento") },
    };
    return list;
}

namespace {

// Absent, null, non-text and empty values all become none, so callers have a single "not set"
// case.
std::optional<QString> textOrNone(const QJsonObject& entry, QStringView key)
{
    const QJsonValue value = entry.value(key);
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

} // namespace

ProcedureFilterDefaults proceduresFrom(const QJsonObject& filters)
{
    ProcedureFilterDefaults defaults;
    const QJsonValue entry = filters.value(u"procedimentos");
    if (!entry.isObject())
        return defaults;
    const QJsonObject procedures = entry.toObject();
    defaults.category = textOrNone(procedures, u"category");
    defaults.subcategory = textOrNone(procedures, u"subcategory");
    defaults.procedure = textOrNone(procedures, u"procedure");
    defaults.period = textOrNone(procedures, u"period");
    // "all" means the same as no period, so it is folded into none and later code need not check
    // for both.
    if (defaults.period == u"all")
        defaults.period.reset();
    // Only a JSON true counts; 1, "true" or a missing key leave the flag off.
    defaults.onlyMine = procedures.value(u"only_mine") == QJsonValue(true);
    return defaults;
}

HistoryFilterDefaults historyFrom(const QJsonObject& filters)
{
    HistoryFilterDefaults defaults;
    const QJsonValue entry = filters.value(u"historico");
    if (!entry.isObject())
        return defaults;
    const QJsonObject history = entry.toObject();
    defaults.subTab = textOrNone(history, u"sub_tab");
    // A value that is not an array reads as an empty one, which leaves the list empty. Repeats are
    // dropped at their second appearance, so the saved order holds.
    for (const QJsonValue& type : history.value(u"record_types").toArray()) {
        if (type.isString() && !defaults.recordTypes.contains(type.toString()))
            defaults.recordTypes.append(type.toString());
    }
    defaults.onlyMine = history.value(u"only_mine") == QJsonValue(true);
    return defaults;
}

std::optional<QString> toggledSubTab(const std::optional<QString>& current, const QString& chosen)
{
    // An unset `current` never equals a key, even an empty one, so the first choice is always
    // taken.
    if (current == chosen)
        return std::nullopt;
    return chosen;
}

QStringList toggledCategory(QStringList current, const QString& key)
{
    // removeAll returns how many entries it took out, and 0 means the key was not chosen yet.
    // Toggling "note" in [note, evolution] gives [evolution]; toggling it again gives [evolution,
    // note], now at the end.
    if (!current.removeAll(key))
        current.append(key);
    return current;
}

} // namespace oravela::record_filter_defaults
