/*
 * Reads a dispensing reply into items and dispensed names, works out what is still open, and
 * builds the request body and the history lines. The caller holds the ticks: they come from
 * initialSelection or selectionKeeping and go back into toDispense, whose names suit dispenseBody.
 * Names are matched exactly, including case and spaces.
 */
#include "features/prescriptions/models/pharmacy_dispense.h"

#include "core/time/service_instant.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString dispenseText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isUndefined() || value.isNull())
        return {};
    // Other scalars become text, so the number 20 gives "20"; an array or object gives an empty
    // text.
    return value.toVariant().toString();
}

} // namespace

DispenseState DispenseState::fromReply(const QJsonObject& reply)
{
    DispenseState state;
    state.prescription = reply.value(u"prescription").toObject();
    for (const QJsonValue& element : state.prescription.value(u"medications").toArray()) {
        DispenseItem item;
        // A medication may come as an object or as a bare value, which then is the name with no
        // details.
        if (element.isObject()) {
            item.name = dispenseText(element.toObject().value(u"name"));
            item.details = dispenseText(element.toObject().value(u"details"));
        } else {
            item.name = dispenseText(element);
        }
        // The name is the key for ticks and sending, so an entry without one could not be
        // dispensed and is dropped.
        if (!item.name.isEmpty())
            state.items.append(item);
    }
    for (const QJsonValue& name : reply.value(u"dispensed_medications").toArray())
        state.dispensed.insert(dispenseText(name));
    return state;
}

bool DispenseState::allDispensed() const
{
    // Needed because all_of is true for an empty list, which would show an empty prescription as
    // fully dispensed.
    if (items.isEmpty())
        return false;
    return std::all_of(
        items.begin(), items.end(), [this](const DispenseItem& item) { return dispensed.contains(item.name); });
}

QHash<QString, bool> DispenseState::initialSelection() const
{
    QHash<QString, bool> selected;
    // Two items of one name share an entry; both compute the same value, so the overwrite changes
    // nothing.
    for (const DispenseItem& item : items)
        selected.insert(item.name, !dispensed.contains(item.name));
    return selected;
}

QHash<QString, bool> DispenseState::selectionKeeping(const QHash<QString, bool>& chosen) const
{
    QHash<QString, bool> selected;
    // With A dispensed, B unticked and C absent from `chosen`, the result is A false, B false and
    // C true.
    for (const DispenseItem& item : items)
        selected.insert(item.name, !dispensed.contains(item.name) && chosen.value(item.name, true));
    return selected;
}

QStringList DispenseState::toDispense(const QHash<QString, bool>& selected) const
{
    QStringList names;
    for (const DispenseItem& item : items) {
        // A name absent from `selected` is not sent, the opposite default to selectionKeeping. The
        // last test sends a repeated name once.
        if (!dispensed.contains(item.name) && selected.value(item.name, false) && !names.contains(item.name))
            names.append(item.name);
    }
    return names;
}

QJsonObject dispenseBody(const QStringList& medications, const QString& notes)
{
    QJsonObject body { { QStringLiteral("medications"), QJsonArray::fromStringList(medications) } };
    // Notes of only spaces leave the key out of the body entirely.
    if (!notes.trimmed().isEmpty())
        body.insert(QStringLiteral("notes"), notes.trimmed());
    return body;
}

QString dispensationMedicationsLine(const QJsonObject& entry)
{
    QStringList names;
    for (const QJsonValue& name : entry.value(u"medications").toArray())
        names.append(dispenseText(name));
    return names.join(QStringLiteral(", "));
}

QString dispensationFootLine(const QJsonObject& entry, const ClinicClock& clock)
{
    QStringList parts;
    // A date that cannot be read is left out along with its separator, as are blank names below:
    // an entry with only a pharmacy name shows just that name.
    if (const std::optional<QDateTime> at = serviceClinicTime(entry.value(u"dispensed_at"), clock))
        parts.append(at->toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    for (QStringView key : { u"pharmacy_name", u"clinic_name" }) {
        const QString text = dispenseText(entry.value(key)).trimmed();
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace oravela
