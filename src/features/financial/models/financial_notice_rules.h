#pragma once

#include <QJsonObject>
#include <QString>

#include <exception>

namespace oravela {

class ClinicClock;

// How a notice of the financial notices shows one entry.
QString noticeDueText(const QJsonObject& entry);
// The patient of a receivable ("Sem paciente"); for an expense the supplier, else the category, else
// "Sem titular".
QString noticeHolderName(const QJsonObject& entry, bool receivable);
// The method's label, or "A combinar".
QString noticePaymentText(const QJsonObject& entry);
// The open balance, else the amount.
QString noticeValueText(const QJsonObject& entry);
bool noticeIsOverdue(const QJsonObject& entry);
// "12 avisos para resolver" (one "aviso").
QString noticeCountText(int total);
// " (n)" after a tab's title; nothing for 0.
QString noticeCountSuffix(int count);
// A plan's creation day on the clinic's clock, or "—".
QString noticePlanCreatedText(const QJsonObject& plan, const ClinicClock& clock);
QString noticePlanValueText(const QJsonObject& plan);

// What the financial assistant answers when a question or the forecast fails: its own sentence when the
// service has no assistant (501), `serviceFallback` for any other failed request, `otherFallback` for
// anything else; unconfirmedSaveText when the answer was lost.
QString financialAiFailureText(std::exception_ptr error, const QString& serviceFallback, const QString& otherFallback);

} // namespace oravela
