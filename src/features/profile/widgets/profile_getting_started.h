#pragma once

#include "features/dashboard/getting_started_card.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QVBoxLayout;

namespace oravela {

// The own profile's one-step nudge for a new user: the first patient while the clinic has none (only for a
// user who may create patients), else the user's own working hours while a council registration is filled
// and no saved interval is available. "Agora não" puts it away until the page opens again. Both checks
// fail silently.
class ProfileGettingStarted : public QWidget
{
    Q_OBJECT

public:
    // `openAgenda` shows the page's "Agenda" tab, where the hours are kept.
    ProfileGettingStarted(std::function<void()> openAgenda, QWidget* parent = nullptr);

    bool noPatient() const { return m_noPatient; }
    bool hoursMissing() const { return m_hoursMissing; }
    GettingStartedCard* card() const { return m_card; }

    // Once, as the page opens.
    void checkFirstPatient();
    // Again after each load, each saved registration and each return to the info tab while the hours miss.
    void checkOwnHours(const QString& name, const QString& councilRegistration);

private:
    QCoro::Task<> askFirstPatient();
    QCoro::Task<> askOwnHours(QString name);
    void setHoursMissing(bool missing);
    void render();

    std::function<void()> m_openAgenda;
    QVBoxLayout* m_column;
    QPointer<GettingStartedCard> m_card;
    bool m_noPatient = false;
    bool m_hoursMissing = false;
    quint64 m_hoursTicket = 0;
};

} // namespace oravela
