#pragma once

#include "features/time_clock/models/time_clock_status.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace oravela {

class PunchActionButton;

// What the punch card's buttons run.
struct PunchCardActions
{
    std::function<void()> punch;
    std::function<void()> lunch;
    std::function<void()> enrollFace;
};

// The punch card of the punch screen: the clinic's clock, the date, the lunch time while at lunch, the
// buttons the member's state allows (or the face enrolment first) and what a punch requires.
class PunchClockCard : public QWidget
{
    Q_OBJECT

public:
    PunchClockCard(PunchCardActions actions, QWidget* parent = nullptr);

    // A new status: the buttons and the requirements line.
    void setStatus(const QJsonObject& status);
    // The clock, the date and the lunch line at `wallClock` (the clinic's time of the corrected now).
    void setNow(const QDateTime& wallClock, const QDateTime& instant);
    void setBusy(bool busy);
    // The first punch control takes the keyboard's focus (the controls are made again with each status).
    void focusFirstAction();

    QString clockText() const;
    QString lunchText() const;

private:
    void buildActions();

    PunchCardActions m_actions;
    QJsonObject m_status;
    JsonList m_entries;
    bool m_busy = false;
    QLabel* m_clock;
    QLabel* m_date;
    QWidget* m_lunch;
    QLabel* m_lunchText;
    QWidget* m_actionsBox = nullptr;
    QVBoxLayout* m_actionsSlot;
    QLabel* m_requirements;
    QList<PunchActionButton*> m_buttons;
};

} // namespace oravela
