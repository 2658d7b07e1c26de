#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// One shortcut of the quick-access card; `module` empty when no module switch governs it.
struct QuickAccessItem
{
    QString key;
    QString label;
    QString route;
    QString module;
    QString iconName;
};

const QList<QuickAccessItem>& quickAccessCatalog();
std::optional<QuickAccessItem> quickAccessItem(const QString& key);
const QStringList& quickAccessDefaultKeys();
// The catalogue's keys, each once, in the given order.
QStringList sanitizeQuickAccess(const QStringList& keys);
// The shortcuts the user may see: no module, or the module switched on.
bool quickAccessAvailable(const QuickAccessItem& item, const std::optional<QJsonObject>& user);
// The editor's first order: the saved keys still offered, then the other offered items.
QStringList quickAccessEditorOrder(const QStringList& current, const QList<QuickAccessItem>& available);

} // namespace oravela
