#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

class AgendaAppointmentActions;
class AgendaCreationFlow;
class AgendaPageFlows;
class AgendaPageState;

// What a page outside the agenda gives the agenda's appointment flows: the widget their dialogs and
// notices open over, how the page reloads after a change, and how it moves to another page.
struct AppointmentActionPage
{
    QPointer<QWidget> host;
    std::function<void()> reload {};
    std::function<void(const QString& path)> navigate {};
};

// The agenda's appointment actions and its booking flow, hosted by another page (the dashboard): the same
// actions menu on a tapped appointment, the same form and series sending for a new one, each ending in the
// hosting page's reload and a notice. The agenda's catalogues are read on the first use.
class AppointmentActionHost final : public QObject
{
    Q_OBJECT

public:
    AppointmentActionHost(AppointmentActionPage page, QObject* parent);
    ~AppointmentActionHost() override;

    // The appointment's detail dialog and the action chosen in it.
    QCoro::Task<> openAppointment(QJsonObject appointment);
    QCoro::Task<> openNewAppointment();
    AgendaAppointmentActions* actions() const { return m_actions; }

private:
    QCoro::Task<bool> ensureCatalogues();

    AppointmentActionPage m_page;
    AgendaPageState* m_state = nullptr;
    AgendaCreationFlow* m_creation = nullptr;
    AgendaAppointmentActions* m_actions = nullptr;
    AgendaPageFlows* m_flows = nullptr;
    bool m_cataloguesLoaded = false;
};

} // namespace oravela
