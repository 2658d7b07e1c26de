#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The lead editor's working values, as read from the lead when it opens and as the user leaves them.
struct CrmLeadEditValues
{
    QString name;
    QString email;
    QString phone;
    QString source;
    QString notes;
    // The value field's text (currency mask).
    QString valueText;
    std::optional<QString> responsibleId;
    std::optional<QString> stageId;
    QString status = QStringLiteral("open");
    std::optional<QString> lostReason;
    std::optional<QDate> closeDate;
    // The stored value or close date could not be read: left alone unless the user sets one.
    bool unreadableValue = false;
    bool unreadableCloseDate = false;
    // The lead as read: what the user left alone goes back in its own shape.
    QJsonObject stored;
};

CrmLeadEditValues crmLeadEditValues(const QJsonObject& lead);

// The PUT body of the edited lead. A field the user left as it opened goes back exactly as stored (and not at
// all when the lead had no such key); the responsible and the close date go only when the user changed them,
// so a member list that failed to load, or a stored date the editor could not read, is never wiped; a value
// the editor could not read is kept unless one is typed.
QJsonObject crmLeadUpdateBody(const CrmLeadEditValues& opened, const CrmLeadEditValues& edited);

} // namespace oravela
