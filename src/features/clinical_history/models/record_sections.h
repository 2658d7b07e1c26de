#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

namespace oravela {

// A titled piece of an entry's structured content; the text may be plain or HTML.
struct RecordSection
{
    QString title;
    QString text;
    bool operator==(const RecordSection&) const = default;
};

// A value in its text form ("3" for 3), trimmed; empty for missing, null or blank.
QString recordValueText(const QJsonValue& value);
// The applied dose: the amount and the unit that are not blank, joined by a blank.
QString formatRecordDose(const QJsonValue& amount, const QJsonValue& unit);

// The stored-file ids of an entry's photos (only the text items of "photo_file_ids").
QStringList recordPhotoIds(const QJsonObject& metadata);

// A legacy "observations" text cut at its emoji markers into titled parts.
QList<RecordSection> splitRecordObservations(const QString& text);
QList<RecordSection> legacyRecordSections(const QJsonObject& metadata);
QList<RecordSection> anamnesisRecordSections(const QJsonObject& metadata);
QList<RecordSection> executionRecordSections(const QJsonObject& metadata);

// The icon a section's title row shows (an icon file name); "notes" for titles without one of their own.
QString recordSectionIcon(const QString& title);

// What the detail body shows of an entry: legacy fields first, else the anamnesis, else a procedure's
// fields; empty means the rich body.
QList<RecordSection> recordDetailSections(const QJsonObject& entry);
// A body with text, or anamnesis fields: the viewer shows the detail body only then.
bool recordHasContent(const QJsonObject& entry);

} // namespace oravela
