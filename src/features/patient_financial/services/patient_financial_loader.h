#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

namespace oravela {

// What the summary panel shows, replaced together after each load.
struct PatientFinancialData
{
    QJsonObject summary;
    JsonList budgets;
    // Without advance payments that carry no amount.
    JsonList entries;
};

// The summary, budgets and entries of one patient, asked side by side; any failure fails the whole load.
QCoro::Task<PatientFinancialData> loadPatientFinancialData(QString patientId);

} // namespace oravela
