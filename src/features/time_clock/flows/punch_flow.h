#pragma once

#include "core/api/write_action.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace oravela {

struct PreparedPunch;

// What the punch flow needs of its page.
struct PunchFlowHost
{
    // The last punch status the page holds.
    std::function<QJsonObject()> status;
    // Reads the status again without showing the loading state; the page keeps what it had on failure.
    std::function<QCoro::Task<void>()> refresh;
    // The page's clock, corrected to the service's time.
    std::function<QDateTime()> now;
};

// The member's punch and face enrolment on the punch screen. One runs at a time (busy); every message is a
// notice on the page. A send that gets no answer is tried three times, two seconds apart; before each new
// try, and before saying the punch was not recorded, the status is read again: the service picks the type
// from the member's state, so a second send of a punch it did record would store the opposite punch. A new
// entry since the attempt began counts as the punch recorded.
class TimeClockPunchFlow : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds retryDelay { 2000 };
    static constexpr int attempts = 3;
    static inline const QString notSavedKey = QStringLiteral("time_clock_punch_not_saved");

    TimeClockPunchFlow(QWidget* page, PunchFlowHost host);

    bool isBusy() const { return m_busy; }
    // "work" for an entry or exit, "lunch" for a punch of the lunch break.
    QCoro::Task<void> punch(QString kind);
    QCoro::Task<void> enrollFace();

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    struct Baseline
    {
        QSet<QString> ids;
        QDateTime since;
    };

    struct SendOutcome
    {
        std::optional<QJsonObject> answer;
        // No answer, and the status that would tell whether the punch was recorded could not be read either.
        bool unknown = false;
    };

    QCoro::Task<void> runPunch(QString kind);
    QCoro::Task<SendOutcome> send(PreparedPunch prepared, QString kind, Baseline baseline);
    // Nothing when the status cannot be read.
    QCoro::Task<std::optional<bool>> recordedSince(Baseline baseline);
    Baseline baselineNow() const;
    QCoro::Task<void> runEnrolment();
    void setBusy(bool busy);
    void notify(const QString& text) const;
    void showNotSaved();
    void rememberUnconfirmed(const Baseline& baseline);

    QPointer<QWidget> m_page;
    PunchFlowHost m_host;
    bool m_busy = false;
    // The sends of one punch, kept across its tries and, while its outcome is unknown, across the next tap,
    // so a service that honours the key answers the first result instead of recording again.
    WriteAction m_writes;
    std::optional<Baseline> m_unconfirmed;
};

} // namespace oravela
