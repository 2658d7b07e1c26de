#include "features/clinical_notes/models/record_filter_defaults.h"

#include <QJsonArray>
#include <QJsonValue>

namespace oravela::record_filter_defaults {

const QList<std::pair<QString, QString>>& subTabs()
{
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

HistoryFilterDefaults historyFrom(const QJsonObject& filters)
{
    HistoryFilterDefaults defaults;
    const QJsonValue entry = filters.value(u"historico");
    if (!entry.isObject())
        return defaults;
    const QJsonObject history = entry.toObject();
    const QJsonValue subTab = history.value(u"sub_tab");
    if (subTab.isString() && !subTab.toString().isEmpty())
        defaults.subTab = subTab.toString();
    for (const QJsonValue& type : history.value(u"record_types").toArray()) {
        if (type.isString() && !defaults.recordTypes.contains(type.toString()))
            defaults.recordTypes.append(type.toString());
    }
    defaults.onlyMine = history.value(u"only_mine") == QJsonValue(true);
    return defaults;
}

std::optional<QString> toggledSubTab(const std::optional<QString>& current, const QString& chosen)
{
    if (current == chosen)
        return std::nullopt;
    return chosen;
}

QStringList toggledCategory(QStringList current, const QString& key)
{
    if (!current.removeAll(key))
        current.append(key);
    return current;
}

} // namespace oravela::record_filter_defaults
