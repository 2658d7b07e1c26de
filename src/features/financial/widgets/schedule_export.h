#pragma once

#include "core/api/financial/financial_api.h"

#include <QDate>
#include <QString>

#include <optional>

class QObject;
class QWidget;

namespace oravela {

class FinancialScheduleSection;

// The service's status for the pill of a schedule ("todos" keeps the page's status filter); the status
// chosen in the table's status column wins over both.
std::optional<QString> scheduleExportStatus(
    const QString& pill, const std::optional<QString>& pageStatus, const std::optional<QString>& columnLabel);

// Asks PDF or spreadsheet and exports the schedule with the filters on screen: type, pill or status column,
// range (else the page's entries period) and the deductible filter. The file is saved in the downloads
// folder and opened; a failure is told.
void exportFinancialSchedule(QObject* owner, QWidget* context, const FinancialScheduleSection* section,
    FinancialEntryFilter pageFilter, QDate today);

} // namespace oravela
