#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace oravela {

// One item of the patient's important information: the key of the patient map, its label and icon.
struct ImportantInfoItem
{
    QString key;
    QString label;
    QString icon;
};

// Blood type, allergies, medications in use and other warnings, in this order.
const QList<ImportantInfoItem>& importantInfoItems();
// The eight blood types the editor offers, after "Não informado".
const QStringList& bloodTypes();

// The trimmed text of the patient map under `key`; empty when absent.
QString importantInfoValue(const QJsonObject& patient, const QString& key);

// What the bar shows of a value: "-" for none, the first 90 characters when it is longer.
struct ImportantInfoPreview
{
    QString text;
    bool truncated = false;
};
ImportantInfoPreview importantInfoPreview(const QString& value);

// The update the editor sends: every item's key, with null for an empty text so that emptying a field
// clears it.
QJsonObject importantInfoUpdate(const QHash<QString, QString>& edited);

} // namespace oravela
