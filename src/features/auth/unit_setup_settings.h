#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

#include <exception>

namespace oravela {

// What the caller gives the unit setup dialog: the unit, every unit of the clinic (this one included),
// the duplication topics the service offers and whether the user may change anything.
struct UnitSetupSettings
{
    QJsonObject unit;
    JsonList units;
    JsonList duplicationTopics;
    bool canEdit = false;

    QString unitId() const;
    // The units other than this one, inactive ones included, in the given order.
    JsonList otherUnits() const;
    QStringList allUnitIds() const;
    // Topic key → {from_unit_name, at} of what was already copied into the unit.
    QJsonObject duplicated() const;
    bool perUnitProfile() const { return units.size() > 1; }
    // The name of the unit with this id, or nothing when it is not listed.
    QString unitName(const QString& id) const;
    bool hasTopic(const QString& key) const;
};

QString unitSetupIdOf(const QJsonObject& record);
QString unitSetupNameOf(const QJsonObject& unit);
// A request failure gives its reason alone; any other error is told after `context`.
QString unitSetupFailureText(const QString& context, std::exception_ptr error);

} // namespace oravela
