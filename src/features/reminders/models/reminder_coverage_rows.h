#pragma once

#include "core/theme/badge_tone.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace oravela {

// How a reminder state is drawn: its words and whether it is good, waiting or a problem.
enum class CoverageTone { good, waiting, problem };

struct CoverageState
{
    QString label;
    CoverageTone tone = CoverageTone::problem;
    QString iconName;
};

CoverageState coverageStateOf(const QString& status);
// `detail` when the service wrote one, else the state's label.
QString coverageStateText(const QJsonObject& row);
// The badge of the patient's answer ("Confirmou", …), empty for none.
QString coverageAnswerText(const QJsonObject& row);

struct CoverageAnswer
{
    QString text;
    BadgeTone tone = BadgeTone::neutral;
    QString iconName;
};

// The answer badge whole: its text (empty for none), tone and mark.
CoverageAnswer coverageAnswerOf(const QJsonObject& row);

struct CoverageSummaryLines
{
    QString first;
    bool firstIsProblem = false;
    // The counts could not be read: the line says so, neither good news nor bad.
    bool firstIsUnknown = false;
    // Empty when nobody confirmed.
    QString second;
};

// The words over the day's list. A count that cannot be read is said to be unknown, never taken for 0, and
// nothing reassures while one of the `rows` listed did not get its reminder.
CoverageSummaryLines coverageSummaryLines(const QJsonObject& summary, const QList<QJsonObject>& rows = {});
// No appointment that day: the service counts none and lists none.
bool coverageDayIsEmpty(const QJsonObject& summary, const QList<QJsonObject>& rows);
// Problems first, then what is still to leave, then what left; otherwise the service's order.
QList<QJsonObject> coverageRowsInOrder(const QJsonObject& coverage);
bool coverageAutomationOff(const QJsonObject& coverage);
// Whether a row's confirmation may be sent by hand at `now`: a booked appointment still to come, without
// an answer, whose reminder did not leave and is not about to.
bool coverageRowSendable(const QJsonObject& row, const QDateTime& now);

} // namespace oravela
