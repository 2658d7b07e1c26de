// Reaching the patients settings hub as a user does: the list's settings button, then a tab of its strip.
#pragma once

#include "features/patients/widgets/patient_settings_dialog.h"

#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

namespace oravela::tests {

// The hub already open, or the one `opener` opens; its tab `tab` shown.
inline PatientSettingsDialog* openPatientSettingsTab(QAbstractButton* opener, const QString& tab)
{
    PatientSettingsDialog* hub = visibleDialog<PatientSettingsDialog>();
    if (!hub) {
        if (!opener)
            return nullptr;
        QTest::mouseClick(opener, Qt::LeftButton);
        if (!waitUntil([&hub] { return (hub = visibleDialog<PatientSettingsDialog>()) != nullptr; }))
            return nullptr;
    }
    if (!click(hub, tab))
        return nullptr;
    return hub;
}

// Runs the list action of the hub's tab `tab` (its one filled button), waits until the action returned and
// closes the hub; what the action opened stays on screen.
inline bool runPatientSettingsAction(QAbstractButton* opener, const QString& tab)
{
    PatientSettingsDialog* hub = openPatientSettingsTab(opener, tab);
    if (!hub)
        return false;
    QPushButton* action = nullptr;
    if (!waitUntil([&] {
            action = findNamed<QPushButton>(hub, QStringLiteral("patientSettingsListAction"));
            return action && action->isVisible() && action->isEnabled();
        }))
        return false;
    QTest::mouseClick(action, Qt::LeftButton);
    if (!waitUntil([hub] { return !hub->isBusy(); }))
        return false;
    hub->reject();
    return waitUntil([] { return visibleDialog<PatientSettingsDialog>() == nullptr; });
}

} // namespace oravela::tests
