#pragma once

#include "core/json/json_read.h"

namespace oravela {

class ClinicClock;

// What about the patient needs attention, by source.
struct PatientAlerts
{
    // Income instalments of budgets and plans past their due day.
    JsonList overdue;
    JsonList financial;
    // Forms sent to the patient still unanswered.
    JsonList pendingForms;
    // Exam requests whose results came back only in part.
    JsonList partialExams;
    // Some source could not be read: what it holds is not known, so the rest is not all there is.
    bool incomplete = false;

    // Every overdue instalment counts on its own.
    int count() const;
    bool isEmpty() const { return count() == 0; }
};

// An income entry of a budget or treatment plan, pending or partly paid, due before the clinic's today (days
// compared as days; a due date alone is never moved by a zone, a due instant is read on the clinic's clock).
bool isOverdueInstallment(const QJsonObject& entry, const ClinicClock& clock);
// The requests of the exams answer whose "partial" is exactly true.
JsonList partialExamRequests(const QJsonObject& examsReply);
PatientAlerts patientAlertsFrom(const JsonList& incomeEntries, JsonList financialAlerts, const JsonList& forms,
    JsonList partialExams, const ClinicClock& clock);

// What is still owed on the overdue instalments, in cents.
qint64 overdueTotalCents(const JsonList& overdue);
QString overdueAlertText(const JsonList& overdue);
QString financialAlertText(const QJsonObject& alert);
QString partialExamAlertText(const QJsonObject& request);
QString pendingFormAlertText(const QJsonObject& form);

} // namespace oravela
