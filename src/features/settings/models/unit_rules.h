#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

#include <exception>
#include <optional>

namespace oravela {

// Flags the service sends as booleans count only when they are exactly what they say.
bool unitIsDefault(const QJsonObject& unit);
bool unitIsActive(const QJsonObject& unit);
QString unitIdOf(const QJsonObject& unit);
QString unitNameOf(const QJsonObject& unit);
qsizetype activeUnitCount(const JsonList& units);

// The line under a unit's name: document, "Unidade padrão", "Inativa" and, for an account of several
// units, how it shares patients; joined by " · ".
QString unitSubtitle(const QJsonObject& unit, qsizetype unitCount);
// The owner may delete a unit that is not the default while the account has another.
bool unitMayBeDeleted(const QJsonObject& unit, bool isOwner, qsizetype unitCount);

// The CNES is empty or exactly seven characters.
std::optional<QString> unitCnesError(const QString& text);

// The default and active switches of the unit dialog, with the values the unit had when it opened.
struct UnitFlags
{
    bool isDefault = false;
    bool active = true;
    bool wasDefault = false;
    bool wasActive = true;

    static UnitFlags of(const QJsonObject& unit);
    // Making a unit the default makes it active too; making it inactive takes the default away.
    UnitFlags withDefault(bool on) const;
    UnitFlags withActive(bool on) const;
    bool defaultEnabled() const;
    QString defaultSubtitle() const;
    bool activeEnabled(qsizetype activeUnits) const;
    QString activeSubtitle() const;
    bool operator==(const UnitFlags&) const = default;
};

// What the unit dialog typed, trimmed.
struct UnitFields
{
    QString name;
    QString document;
    QString phone;
    QString cnes;
};

// The bodies of a new unit and of a unit's changes; blank texts go as null, the CNES only when the clinic
// works with health insurers.
QJsonObject unitCreateBody(const UnitFields& fields, bool withCnes);
QJsonObject unitUpdateBody(const UnitFields& fields, const UnitFlags& flags, bool withCnes);

// The name typed to confirm a deletion matches the unit's, letter case and surrounding blanks aside.
bool unitDeleteNameMatches(const QString& typed, const QString& name);

// How a failed unit write reads: the service's own words for a refused request (a unit with history, a
// name that does not match), else the context and the reason.
QString unitFailureText(const QString& context, std::exception_ptr error);

} // namespace oravela
