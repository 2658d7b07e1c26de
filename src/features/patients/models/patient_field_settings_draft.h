#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace oravela {

// The settings hub's working copy of the clinic's registration fields: the standard fields (shown to the
// staff, required, what the patient gets on the public form) and the clinic's own questions. Edits stay
// here until saved; the payload keeps keys the user never touched as the service sent them.
class PatientFieldSettingsDraft
{
public:
    // (type, label) pairs, in the order the type choice lists them.
    static const QList<std::pair<QString, QString>>& customFieldTypes();
    // The public modes with their labels.
    static const QList<std::pair<QString, QString>>& publicModes();

    // Takes the lists of a load or of a save's reply; edits in progress are dropped.
    void reset(const QJsonObject& settings);
    // Takes a save's reply; the questions left out of that save for want of a name stay, as they were.
    void takeSaved(const QJsonObject& saved);

    const JsonList& fields() const { return m_fields; }
    const JsonList& customFields() const { return m_custom; }
    bool isDirty() const { return m_dirty; }

    static bool isLocked(const QJsonObject& field);
    static bool isVisible(const QJsonObject& field);
    static bool isRequired(const QJsonObject& field);
    // What the patient gets: required when locked, hidden when not shown to the staff, else the stored mode.
    static QString effectivePublicMode(const QJsonObject& field);

    void setVisible(qsizetype index, bool visible);
    void setRequired(qsizetype index, bool required);
    void setPublicMode(qsizetype index, const QString& mode);

    // Appends an empty text question and answers its local id.
    QString addCustomField();
    void removeCustomField(const QString& uid);
    void setCustomValue(const QString& uid, const QString& key, const QJsonValue& value);
    // The options typed as one text, split at commas, trimmed, empty pieces left out.
    void setCustomOptionsText(const QString& uid, const QString& text);
    static QStringList splitOptions(const QString& text);
    static QString optionsText(const QJsonObject& customField);

    // Why the draft cannot be saved as it is: a question already saved whose name was blanked (sending it
    // without it would delete the question and its answers). Empty when it can.
    QString saveBlocker() const;
    // The two lists sent on save.
    JsonList fieldsPayload() const;
    JsonList customFieldsPayload() const;

private:
    QJsonObject* customById(const QString& uid);

    JsonList m_fields;
    JsonList m_custom;
    int m_nextUid = 0;
    bool m_dirty = false;
};

} // namespace oravela
