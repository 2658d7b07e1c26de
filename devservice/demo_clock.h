#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

namespace oravela::dev {

// The demo clinic's clock: the instant its records and answers are stamped with, and the day it is at the
// clinic (UTC−3, where the demo's clinics are). The program reads the computer's clock; tests give it
// theirs, so the service and the app agree on "now".
class DemoClock
{
public:
    static constexpr int clinicOffsetSeconds = -3 * 3600;

    // An empty source restores the computer's clock.
    void setSource(std::function<QDateTime()> source) { m_source = std::move(source); }

    QDateTime now() const;
    // now() as an ISO 8601 UTC text, the form the service writes instants in.
    QString nowText() const;
    // The clinic's wall clock at now(), and its day.
    QDateTime clinicNow() const;
    QDate today() const { return clinicNow().date(); }
    QString todayText() const { return today().toString(Qt::ISODate); }

private:
    std::function<QDateTime()> m_source;
};

} // namespace oravela::dev
