#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace oravela {

// What the actions menu of a row may offer beyond the prescription itself.
struct PrescriptionMenuContext
{
    bool canDelete = false;
    // A host that takes "Repetir no editor" (the documents panel); elsewhere the entry would do nothing.
    bool canRepeat = false;
    bool birdIdAvailable = false; // the BirdID configuration has `pades_available`
    bool vidaasAvailable = false;
    bool memedAvailable = false;
    // "medical_records.approve_prescription_deletion".
    bool canDecideDeletion = false;
    QDateTime now {};
};

struct PrescriptionMenuEntry
{
    QString label;
    QString value;
    bool enabled = true;
    bool operator==(const PrescriptionMenuEntry&) const = default;
};

// The entries of the row's menu, built when it opens.
QList<PrescriptionMenuEntry> prescriptionMenuEntries(
    const QJsonObject& prescription, const PrescriptionMenuContext& context);

// The row's own "Pedir assinatura": a prescription neither signed, awaiting a signature nor in Memed.
bool offersSignatureRequest(const QJsonObject& prescription);

} // namespace oravela
