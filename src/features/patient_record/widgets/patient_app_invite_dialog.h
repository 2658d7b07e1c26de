#pragma once

#include "core/api/retried_write.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>

#include <memory>

namespace oravela {

// Says how the patient-app invitation went and offers its link to pass on by hand.
class PatientAppInviteDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("patientAppInvite");

    PatientAppInviteDialog(QWidget* context, const QJsonObject& invite);

    static QString headlineFor(const QJsonObject& invite);
    static QCoro::Task<> show(QWidget* context, QJsonObject invite);

private:
    void copyLink();

    QString m_link;
};

// The invitations a page asked for, by patient id: one asked again after its answer was lost goes under its
// first key, so the patient gets it once.
using PatientAppInvites = RetriedWrite<QString>;

// Asks the service for an invitation of this patient and shows the dialog; a failure becomes a notice.
QCoro::Task<> sendPatientAppInvite(QWidget* context, QString patientId, std::shared_ptr<PatientAppInvites> invites);

} // namespace oravela
