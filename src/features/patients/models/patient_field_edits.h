#pragma once

#include <QHash>
#include <QJsonValue>
#include <QString>

#include <map>

namespace oravela {

// The inline edits of the patient rows still waiting for the service, per patient and field. A row shows
// the newest value that is either still on its way or confirmed; a refused value disappears, and an
// answer to an older edit never replaces a newer one.
class PatientFieldEdits
{
public:
    using Edit = quint64;

    // An edit of `field` from `current` (what the row shows now) to `value`.
    Edit begin(const QString& patientId, const QString& field, const QJsonValue& current, const QJsonValue& value);
    // The service's answer to `edit`; gives the value the row must show now.
    QJsonValue finish(const QString& patientId, const QString& field, Edit edit, bool accepted);
    bool isPending(const QString& patientId, const QString& field) const;

private:
    struct FieldState
    {
        QJsonValue confirmed;
        Edit confirmedEdit = 0;
        std::map<Edit, QJsonValue> pending;
    };

    static QString slot(const QString& patientId, const QString& field) { return patientId + u'\n' + field; }

    QHash<QString, FieldState> m_fields;
    Edit m_lastEdit = 0;
};

} // namespace oravela
