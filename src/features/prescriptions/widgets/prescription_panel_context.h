#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace oravela {

// What the actions of the prescriptions panel need of it: where notices and dialogs go, the patient, the
// user's right to manage, and the panel's reload and loaded signing configurations.
struct PrescriptionPanelContext
{
    QPointer<QWidget> panel;
    QString patientId;
    std::optional<QString> patientName;
    bool canManage = false;
    std::function<void()> reload;
    // The BirdID (true) or VIDaaS configuration of the last load; none after a failed read.
    std::function<std::optional<QJsonObject>(bool birdId)> cloudConfig;
};

} // namespace oravela
