/*
 * Reads ids, names and lists out of the JSON records of the unit setup, and words its failures.
 * Ids are compared as strings, and a record without one counts as having an empty id.
 */
#include "features/auth/unit_setup_settings.h"

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"

namespace oravela {

QString unitSetupIdOf(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

QString unitSetupNameOf(const QJsonObject& unit) { return readText(unit, u"name", QStringLiteral("Clínica")); }

QString UnitSetupSettings::unitId() const { return unitSetupIdOf(unit); }

// Compares ids, not positions: with units 3, 5 and 8 and unit 5 open, the result is 3 and 8. When
// the open unit is not listed, the whole list comes back.
JsonList UnitSetupSettings::otherUnits() const
{
    JsonList others;
    const QString own = unitId();
    for (const QJsonObject& other : units) {
        if (unitSetupIdOf(other) != own)
            others.append(other);
    }
    return others;
}

// Keeps the length and order of the list; a record without an id adds an empty string.
QStringList UnitSetupSettings::allUnitIds() const
{
    QStringList ids;
    for (const QJsonObject& each : units)
        ids.append(unitSetupIdOf(each));
    return ids;
}

QJsonObject UnitSetupSettings::duplicated() const { return readMap(unit, u"duplicated"); }

// The first record with this id wins.
QString UnitSetupSettings::unitName(const QString& id) const
{
    for (const QJsonObject& each : units) {
        if (unitSetupIdOf(each) == id)
            return unitSetupNameOf(each);
    }
    return {};
}

bool UnitSetupSettings::hasTopic(const QString& key) const
{
    return std::any_of(duplicationTopics.cbegin(), duplicationTopics.cend(),
        [&key](const QJsonObject& topic) { return readText(topic, u"key") == key; });
}

QString unitSetupFailureText(const QString& context, std::exception_ptr error)
{
    // The change may be stored: say so, not that it failed.
    if (isOutcomeUnknown(error))
        return unconfirmedSaveText(error);
    // Rethrown only to sort the error by its type. The check for an unknown outcome has to come
    // first, or a request failure of that kind would be told as a plain failure.
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure&) {
        return messageFromError(error);
    } catch (...) {
        // Joined without a separator, so the context must bring its own closing punctuation and
        // space.
        return context + messageFromError(error);
    }
}

} // namespace oravela
