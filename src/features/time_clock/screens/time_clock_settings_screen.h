#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace oravela {

class AppBadge;
class PageScaffold;
class TimeClockLocationSettings;

// The members and the kiosk devices, read together.
struct TimeClockManagement
{
    JsonList members;
    JsonList kiosks;
};

// The managers' page of the time clock at "/ponto/configuracoes": the allowed punch places (loading by
// themselves), then the members with their rules and the kiosk devices. Every change reloads the members
// and kiosks; the newest load decides what is shown.
class TimeClockSettingsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit TimeClockSettingsScreen(QWidget* parent = nullptr);

    TimeClockLocationSettings* locations() const { return m_locations; }
    const LoadState<TimeClockManagement>& state() const { return m_state; }
    AppBadge* countBadge() const { return m_count; }

    void load();
    QCoro::Task<> openMemberConfig(QJsonObject member);
    QCoro::Task<> importClockFile();
    QCoro::Task<> createKiosk();
    void deleteKiosk(const QJsonObject& kiosk);
    void copyKioskLink(const QJsonObject& kiosk);

private:
    void render();
    // A keyboard user's control goes with the page drawn again (a dialog's save, a removal): noted first, it is
    // focused again once the page shows the lists.
    void noteKeyboardPlace();
    void putKeyboardBack();
    QWidget* buildManagement();
    QWidget* buildMembers(const JsonList& members);
    QWidget* buildClockFile();
    QWidget* buildKiosks(const JsonList& kiosks);
    QWidget* buildKiosk(const QJsonObject& kiosk, QWidget* parent);

    PageScaffold* m_page;
    AppBadge* m_count;
    QVBoxLayout* m_sections;
    TimeClockLocationSettings* m_locations;
    QVBoxLayout* m_managementSlot;
    QPointer<QWidget> m_management;
    QString m_keyboardPlace;
    LoadState<TimeClockManagement> m_state;
    // The records whose deletion is asked or on its way: pressing it again meanwhile does nothing.
    QSet<QString> m_deleting;
};

} // namespace oravela
