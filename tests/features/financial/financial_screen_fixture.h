#pragma once

#include "core/time/clinic_clock.h"

#include "screen_fixture.h"

namespace oravela::tests {

// The demo clinic signed in, on its clock at 16/12/2026 11:30 (UTC−3), in a 1366×768 window.
class FinancialScreenFixture : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ClinicClock& clinic = readProvider(clinicClockProvider);
        clinic.setOffsetMinutes(-180);
        clinic.setInstantSource([] { return QDateTime(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC); });
        resizeWindow(1366, 768);
        session();
    }
};

} // namespace oravela::tests
