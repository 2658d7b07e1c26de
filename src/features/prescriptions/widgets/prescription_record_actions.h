#pragma once

#include "core/async/held_keys.h"
#include "features/prescriptions/widgets/prescription_panel_context.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

namespace oravela {

// The other actions of the prescriptions panel: deleting within 24 hours, asking for a deletion after,
// deciding one, the dispensations outside pharmacies recorded and the link they dispense through, and the
// prescription's counterpart in the outside prescribing service (Memed).
class PrescriptionRecordActions : public QObject
{
    Q_OBJECT

public:
    PrescriptionRecordActions(PrescriptionPanelContext context, QObject* parent);

    QCoro::Task<> deletePrescription(QJsonObject prescription);
    QCoro::Task<> requestDeletion(QJsonObject prescription);
    QCoro::Task<> decideDeletion(QJsonObject prescription, bool approve);
    QCoro::Task<> showDispensations(QJsonObject prescription);
    QCoro::Task<> copyDispenseLink(QJsonObject prescription);
    QCoro::Task<> authenticateInMemed(QJsonObject prescription);
    QCoro::Task<> showMemedLinks(QJsonObject prescription);

private:
    QWidget* panel() const { return m_context.panel; }

    PrescriptionPanelContext m_context;
    // Prescriptions whose deletion or deletion decision is on its way: a second press sends nothing.
    QSet<QString> m_writing;
    // Prescriptions whose Memed links are being read.
    HeldKeys m_showingLinks;
};

} // namespace oravela
