/*
 * Reads, shortens and writes back a fixed set of important fields of the patient map. The item
 * list drives the update as well as the labels, so adding an item there also adds its key to what
 * importantInfoUpdate produces.
 */
#include "features/medical_records/models/important_info.h"

#include "core/json/json_read.h"

namespace oravela {

namespace {

constexpr int importantInfoPreviewLength = 90;

} // namespace

const QList<ImportantInfoItem>& importantInfoItems()
{
    static const QList<ImportantInfoItem> items {
        { QStringLiteral("blood_type"), QStringLiteral("Tipo sanguíneo"), QStringLiteral("bloodtype_outlined") },
        { QStringLiteral("allergies"), QStringLiteral("Alergias"), QStringLiteral("warning_amber") },
        { QStringLiteral("medications_in_use"), QStringLiteral("Medicações em uso"),
            QStringLiteral("medication_outlined") },
        { QStringLiteral("important_notes"), QStringLiteral("Outros"), QStringLiteral("info_outline") },
    };
    return items;
}

const QStringList& bloodTypes()
{
    static const QStringList types { QStringLiteral("A+"), QStringLiteral("A-"), QStringLiteral("B+"),
        QStringLiteral("B-"), QStringLiteral("AB+"), QStringLiteral("AB-"), QStringLiteral("O+"),
        QStringLiteral("O-") };
    return types;
}

QString importantInfoValue(const QJsonObject& patient, const QString& key) { return readText(patient, key).trimmed(); }

ImportantInfoPreview importantInfoPreview(const QString& value)
{
    if (value.isEmpty())
        return { QStringLiteral("-"), false };
    if (value.size() <= importantInfoPreviewLength)
        return { value, false };
    // The cut adds no ellipsis; the flag tells the caller that text was left out. A value of 90
    // characters comes back whole with false, one of 91 loses its last character and comes back
    // with true.
    return { value.left(importantInfoPreviewLength), true };
}

QJsonObject importantInfoUpdate(const QHash<QString, QString>& edited)
{
    QJsonObject update;
    for (const ImportantInfoItem& item : importantInfoItems()) {
        // A key missing from `edited` reads as an empty text and so becomes null, just like a
        // cleared field. Callers must pass the current text of the fields they did not change, or
        // the update clears those too.
        const QString text = edited.value(item.key).trimmed();
        update.insert(item.key, text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text));
    }
    return update;
}

} // namespace oravela
