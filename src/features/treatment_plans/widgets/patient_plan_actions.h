#pragma once

#include "core/api/retried_write.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace oravela {

class PatientTreatmentPlansPanel;

// What the cards and trash rows of the patient's plans tab do with one plan: each asks what it needs, calls
// the service, tells the outcome and reloads the tab when the plan changed. A tab closed meanwhile ends the
// action quietly.
class PatientPlanActions : public QObject
{
    Q_OBJECT

public:
    explicit PatientPlanActions(PatientTreatmentPlansPanel* panel);

    QCoro::Task<> approve(QJsonObject plan);
    QCoro::Task<> scheduleWholePlan(QJsonObject plan);
    QCoro::Task<> edit(QJsonObject plan);
    QCoro::Task<> editStatus(QJsonObject plan);
    QCoro::Task<> remove(QJsonObject plan);
    QCoro::Task<> restore(QJsonObject plan);
    QCoro::Task<> saveAsTemplate(QJsonObject plan);
    QCoro::Task<> exportPdf(QJsonObject plan, bool internal);
    void bookSessions(const QJsonObject& plan);
    void openSchedulePdf(const QJsonObject& plan);
    // A task about the plan, whose origin leads back to the patient's treatment tab.
    void notify(const QJsonObject& plan);
    // The card menu's entry `value` ("edit", "pdf", "pdf_internal", "schedule", "status", "template", "delete").
    void runMenuEntry(const QJsonObject& plan, const QString& value);

private:
    // The deletion as the reason dialog sends it; a failure is thrown to the dialog, the plan's row freed.
    QCoro::Task<> sendDeletion(QString id, QString reason);
    // `call`'s write under the keys of `attempt`, the plan `busyId` marked busy while it travels; a failure
    // is thrown back (to the dialog that sent it).
    template <typename Attempt, typename Call>
    QCoro::Task<> sendMarked(std::optional<QString> busyId, RetriedWrite<Attempt>& writes, Attempt attempt, Call call);
    // After a lost answer the change may be stored: the tab reads the plans again.
    void readAgainIfLost(std::exception_ptr error);

    struct TemplateSave
    {
        QString planId;
        QString name;
        bool operator==(const TemplateSave&) const = default;
    };
    // A change of one plan as asked: the same ask after a lost answer is its retry.
    struct PlanChange
    {
        QString planId;
        QJsonObject body;
        bool operator==(const PlanChange&) const = default;
    };

    QPointer<PatientTreatmentPlansPanel> m_panel;
    // Writes keep their keys until an answer is definite, so a retry cannot do the work twice (a second copy,
    // a reason recorded twice in the plan's history).
    RetriedWrite<TemplateSave> m_templateWrites;
    RetriedWrite<PlanChange> m_approvalWrites;
    RetriedWrite<PlanChange> m_statusWrites;
    RetriedWrite<PlanChange> m_deleteWrites;
    RetriedWrite<PlanChange> m_restoreWrites;
};

} // namespace oravela
