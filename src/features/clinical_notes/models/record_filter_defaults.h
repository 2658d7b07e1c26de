#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// What the record's history opens with for this user, as kept in the saved filters of the screen "historico".
struct HistoryFilterDefaults
{
    std::optional<QString> subTab;
    // In the order the user chose them; empty shows every category.
    QStringList recordTypes;
    bool onlyMine = false;
};

// What the record's procedures tab opens with, the saved filters of the screen "procedimentos". Category,
// subcategory and service are kept as stored and sent back unchanged.
struct ProcedureFilterDefaults
{
    std::optional<QString> category;
    std::optional<QString> subcategory;
    std::optional<QString> procedure;
    // None for every period; a stored key not offered here ("custom") is kept.
    std::optional<QString> period;
    bool onlyMine = false;
};

namespace record_filter_defaults {

// Key and label of each sub-tab and of each category the history may open with.
const QList<std::pair<QString, QString>>& subTabs();
const QList<std::pair<QString, QString>>& categories();
// The "procedimentos" entry of the saved filters; anything but an object gives the defaults.
ProcedureFilterDefaults proceduresFrom(const QJsonObject& filters);
// The "historico" entry of the saved filters; anything but an object gives the defaults.
HistoryFilterDefaults historyFrom(const QJsonObject& filters);
// A chosen key again clears it: sub-tabs are one or none.
std::optional<QString> toggledSubTab(const std::optional<QString>& current, const QString& chosen);
// Adds the key at the end, or takes it out.
QStringList toggledCategory(QStringList current, const QString& key);

} // namespace record_filter_defaults

} // namespace oravela
