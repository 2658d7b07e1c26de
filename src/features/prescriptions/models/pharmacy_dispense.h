#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace oravela {

class ClinicClock;

// One medication of a prescription on the dispensing page. Medications are told apart by their name
// everywhere on the page (ticks, what was dispensed, what is sent): two of one name are one.
struct DispenseItem
{
    QString name;
    QString details;
    bool operator==(const DispenseItem&) const = default;
};

// The dispensing page's prescription as the service answered it.
struct DispenseState
{
    QJsonObject prescription;
    QList<DispenseItem> items;
    QSet<QString> dispensed;

    static DispenseState fromReply(const QJsonObject& reply);
    // Every medication with a name is among those dispensed (false without medications).
    bool allDispensed() const;
    // Ticks: every medication still to dispense starts ticked.
    QHash<QString, bool> initialSelection() const;
    // After a dispensing that did not go through: what the pharmacist chose stays for what is still open;
    // a medication not shown before starts ticked.
    QHash<QString, bool> selectionKeeping(const QHash<QString, bool>& chosen) const;
    // The names ticked and not yet dispensed, in the prescription's order.
    QStringList toDispense(const QHash<QString, bool>& selected) const;
};

// {medications, notes}: the notes only when something is left after trimming.
QJsonObject dispenseBody(const QStringList& medications, const QString& notes);

// A history entry's lines: its medications ("" when none) and "dd/MM/yyyy HH:mm · pharmacy · clinic".
QString dispensationMedicationsLine(const QJsonObject& entry);
QString dispensationFootLine(const QJsonObject& entry, const ClinicClock& clock);

// The profile fields of the pharmacist record, in the dialog's order.
inline const QStringList pharmacistProfileKeys { QStringLiteral("name"), QStringLiteral("council_registration"),
    QStringLiteral("phone"), QStringLiteral("pharmacy_name"), QStringLiteral("pharmacy_document") };

} // namespace oravela
