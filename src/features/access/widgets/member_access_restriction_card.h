#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "features/access/models/access_schedule.h"

#include <QFrame>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppIconButton;
class AppSwitchRow;
class BusySpinner;
class WeekdayHoursEditor;

// "Horário e local de acesso": the days and hours a member may use the system and whether only the
// clinic's authorised computers let them in. Every change is stored at once; the card then shows what the
// service stored. Owners and administrators are exempt.
class MemberAccessRestrictionCard : public QFrame
{
    Q_OBJECT

public:
    MemberAccessRestrictionCard(qint64 memberId, bool roleExempt, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    const std::optional<AccessSchedule>& schedule() const { return m_schedule; }
    QLabel* messageLabel() const { return m_message; }
    QLabel* descriptionLabel() const { return m_description; }
    AppSwitchRow* scheduleSwitch() const { return m_scheduleSwitch; }
    AppSwitchRow* devicesSwitch() const { return m_devicesSwitch; }
    WeekdayHoursEditor* hoursEditor() const { return m_editor; }
    QLabel* noDeviceWarning() const { return m_noDevice; }
    QPushButton* authorizeButton() const { return m_authorize; }
    QList<AppIconButton*> removeButtons() const { return m_removeButtons; }
    // Each device row's name line, with " · Este computador" for the current one.
    QStringList deviceRows() const;

private:
    void buildEditor(QVBoxLayout* column);
    void buildDevices(QVBoxLayout* column);
    QCoro::Task<> load();
    QCoro::Task<> loadDevices();
    QCoro::Task<> save(bool devicesOnly, std::optional<AccessSchedule> schedule);
    void saveSchedule(const AccessSchedule& schedule);
    void apply(const QJsonObject& record);
    AccessSchedule editable() const;
    void showState();
    void fillDevices();
    QWidget* deviceRow(const QJsonObject& device);
    QCoro::Task<> authorizeThisDevice();
    QCoro::Task<> revokeDevice(QJsonObject device);

    qint64 m_memberId;
    bool m_roleExempt;
    bool m_loading = true;
    bool m_saving = false;
    QString m_error;
    bool m_exempt = false;
    std::optional<AccessSchedule> m_schedule;
    bool m_devicesOnly = false;
    JsonList m_devices;
    bool m_currentAuthorized = false;
    BusySpinner* m_spinner;
    QLabel* m_message;
    QWidget* m_body;
    QLabel* m_description = nullptr;
    AppSwitchRow* m_scheduleSwitch = nullptr;
    WeekdayHoursEditor* m_editor = nullptr;
    AppSwitchRow* m_devicesSwitch = nullptr;
    QWidget* m_devicesSection = nullptr;
    QLabel* m_noDevice = nullptr;
    QVBoxLayout* m_deviceList = nullptr;
    QPushButton* m_authorize = nullptr;
    QList<AppIconButton*> m_removeButtons;
    QStringList m_rowTexts;
    // The same name sent again after a lost answer is the retry, under its first key.
    RetriedWrite<QString> m_authorizeWrites;
};

} // namespace oravela
