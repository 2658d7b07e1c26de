/*
 * Gathers what needs attention about a patient from four sources and words an alert for each kind.
 * patientAlertsFrom does the filtering of instalments and forms itself, but takes the financial
 * alerts and partial exams as given, so exam requests should have passed through
 * partialExamRequests first. The overdue texts expect the already filtered list and do not test
 * the entries again.
 */
#include "features/medical_records/models/patient_alerts.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "core/utils/plural_text.h"

#include <QStringList>

namespace oravela {

namespace {

qint64 patientAlertCents(const QJsonObject& entry, QStringView key)
{
    return jsonWholePart(entry.value(key)).value_or(0);
}

} // namespace

int PatientAlerts::count() const
{
    // `incomplete` has no part in the count, so isEmpty can be true while a source is still
    // unread. Check both before saying that there is nothing to attend to.
    return int(overdue.size() + financial.size() + pendingForms.size() + partialExams.size());
}

bool isOverdueInstallment(const QJsonObject& entry, const ClinicClock& clock)
{
    const QJsonValue type = entry.value(u"category").toObject().value(u"type");
    // An entry is dropped only when its category names another type; one without a category or
    // with a type that is not text goes on as income.
    if (type.isString() && type.toString() != u"income")
        return false;
    const QString status = readText(entry, u"status");
    if (status != u"pending" && status != u"partial")
        return false;
    const bool linked = jsonIdAsString(entry.value(u"budget_id")) || jsonIdAsString(entry.value(u"treatment_plan_id"));
    if (!linked)
        return false;
    const std::optional<QDate> due = serviceClinicDay(entry.value(u"due_date"), clock);
    // An instalment due today is not overdue yet: with today the 10th, one due on the 9th counts
    // and one due on the 10th does not. Without a readable due day it never counts.
    return due && *due < clock.today();
}

JsonList partialExamRequests(const QJsonObject& examsReply)
{
    JsonList partial;
    for (const QJsonValue& item : readArray(examsReply, u"requests")) {
        // Comparing with a JSON true keeps out look-alikes such as 1 or the text "true".
        if (item.isObject() && item.toObject().value(u"partial") == QJsonValue(true))
            partial.append(item.toObject());
    }
    return partial;
}

PatientAlerts patientAlertsFrom(const JsonList& incomeEntries, JsonList financialAlerts, const JsonList& forms,
    JsonList partialExams, const ClinicClock& clock)
{
    // `incomplete` keeps its default of false here, since an empty list does not tell whether its
    // source was read.
    PatientAlerts alerts;
    for (const QJsonObject& entry : incomeEntries) {
        if (isOverdueInstallment(entry, clock))
            alerts.overdue.append(entry);
    }
    alerts.financial = std::move(financialAlerts);
    for (const QJsonObject& form : forms) {
        // A form with no status counts as pending, because anything but "completed" does.
        if (readText(form, u"status") != u"completed")
            alerts.pendingForms.append(form);
    }
    alerts.partialExams = std::move(partialExams);
    return alerts;
}

qint64 overdueTotalCents(const JsonList& overdue)
{
    qint64 total = 0;
    // Missing amounts count as 0, so an instalment with nothing paid adds its full value: 10000
    // with 4000 paid and 5000 with no payment give 11000 cents.
    for (const QJsonObject& entry : overdue)
        total += patientAlertCents(entry, u"amount_cents") - patientAlertCents(entry, u"paid_amount_cents");
    return total;
}

QString overdueAlertText(const JsonList& overdue)
{
    return countedText(overdue.size(), QStringLiteral("parcela"), QStringLiteral("parcelas"))
        + QString::fromUtf8(" em atraso — ") + formatCents(overdueTotalCents(overdue));
}

QString financialAlertText(const QJsonObject& alert)
{
    // The title wins and the message stands in for it; the fixed text is used when both are empty.
    for (const QStringView key : { u"title", u"message" }) {
        const QString text = readText(alert, key);
        if (!text.isEmpty())
            return text;
    }
    return QStringLiteral("Alerta financeiro");
}

QString partialExamAlertText(const QJsonObject& request)
{
    const QString title = readText(request, u"title");
    return QStringLiteral("Exame \"") + (title.isEmpty() ? QStringLiteral("Exame") : title)
        + QStringLiteral("\" com resultado parcial: falta ")
        + readTexts(request, u"missing").join(QStringLiteral(", "));
}

QString pendingFormAlertText(const QJsonObject& form)
{
    const QString name = readText(form, u"form_name");
    return QString::fromUtf8("Formulário \"") + (name.isEmpty() ? QStringLiteral("de pré-consulta") : name)
        + QStringLiteral("\" aguardando resposta");
}

} // namespace oravela
