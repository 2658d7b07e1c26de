/*
 * Narrows and orders the prescriptions list and derives the tag choices offered for it.
 * filteredPrescriptions normalizes the search once, lets passes judge each record, then sorts what
 * is left. prescriptionTagOptions reads whichever list it is given, so passing an already filtered
 * one would offer fewer tags. Both return new lists and leave their input unchanged.
 */
#include "features/prescriptions/models/prescription_filters.h"

#include "features/prescriptions/models/prescription_record.h"

#include <QDate>

#include <algorithm>

namespace oravela {

namespace {

// Title, medications, author, instructions and the raw date text, so "2024-05" finds May 2024.
QString prescriptionSearchText(const QJsonObject& prescription)
{
    QStringList lines;
    for (const QJsonObject& medication : readList(prescription, u"medications")) {
        QStringList parts;
        for (QStringView key : { u"name", u"dosage", u"frequency", u"duration" }) {
            const QString part = medicationLineText(medication, key);
            if (!part.isEmpty())
                parts.append(part);
        }
        lines.append(parts.join(u' '));
    }
    // Fields are joined by spaces, so a search can run across two of them: title "Receita" before
    // medication "Dipirona" is found by "receita dipirona". The result is lower-cased to match the
    // search prepared in filteredPrescriptions.
    const QStringList parts { medicationLineText(prescription, u"title"), lines.join(u' '),
        medicationLineText(prescription.value(u"author").toObject(), u"name"),
        medicationLineText(prescription, u"instructions"), medicationLineText(prescription, u"prescription_date") };
    return parts.join(u' ').toLower();
}

bool hasTag(const QJsonObject& prescription, const QString& tagId)
{
    // Ids are compared as text, since the filter holds its tag id as a string. Elements that are
    // not objects are skipped.
    for (const QJsonValue& tag : prescription.value(u"tags").toArray()) {
        if (tag.isObject() && jsonIdAsString(tag.toObject().value(u"id")) == tagId)
            return true;
    }
    return false;
}

// All conditions must hold together. A `type` or `signature` other than the values tested, such as
// "all", restricts nothing. `search` must arrive trimmed and in lower case.
bool passes(const QJsonObject& prescription, const PrescriptionFilter& filter, const QString& search)
{
    if (filter.type == u"controlled" && !isControlledPrescription(prescription))
        return false;
    if (filter.type == u"common" && isControlledPrescription(prescription))
        return false;
    if (filter.signature == u"signed" && !isPrescriptionSigned(prescription))
        return false;
    if (filter.signature == u"unsigned" && isPrescriptionSigned(prescription))
        return false;
    if (filter.tagId && !hasTag(prescription, *filter.tagId))
        return false;
    // The search text is built last, and only when there is something to search for.
    return search.isEmpty() || prescriptionSearchText(prescription).contains(search);
}

} // namespace

JsonList filteredPrescriptions(const JsonList& prescriptions, const PrescriptionFilter& filter)
{
    // A search of only spaces becomes empty here and so hides nothing.
    const QString search = filter.search.trimmed().toLower();
    JsonList shown;
    for (const QJsonObject& prescription : prescriptions) {
        if (passes(prescription, filter, search))
            shown.append(prescription);
    }
    // Stands in for a missing date, which places undated prescriptions after those dated later
    // than 1970.
    const QDate epoch(1970, 1, 1);
    // The stable sort keeps prescriptions of the same date in their incoming order. The comparison
    // must stay strict: with >=, equal dates would break what the sort requires.
    std::stable_sort(shown.begin(), shown.end(), [&epoch](const QJsonObject& a, const QJsonObject& b) {
        return prescriptionDate(a).value_or(epoch) > prescriptionDate(b).value_or(epoch);
    });
    return shown;
}

QList<AppSelectOption> prescriptionTagOptions(const JsonList& prescriptions)
{
    // The null value stands for no tag and stays first, because tags are only appended after it.
    QList<AppSelectOption> options { AppSelectOption { QVariant(), QStringLiteral("Todas as tags") } };
    for (const QJsonObject& prescription : prescriptions) {
        for (const QJsonValue& value : prescription.value(u"tags").toArray()) {
            const QJsonObject tag = value.toObject();
            const QJsonValue id = tag.value(u"id");
            // Only tags whose id is a JSON string are offered; a numeric id is passed over.
            if (!value.isObject() || !id.isString())
                continue;
            const QString name = medicationLineText(tag, u"name");
            // A known id keeps its place and only its label changes: tag "7" seen as "Dor" and
            // later as "Dor crônica" is one option, labelled "Dor crônica".
            const int at = indexOfOptionValue(options, id.toString());
            if (at >= 0)
                options[at].label = name;
            else
                options.append(AppSelectOption { id.toString(), name });
        }
    }
    return options;
}

} // namespace oravela
