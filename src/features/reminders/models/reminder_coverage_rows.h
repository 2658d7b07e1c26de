#pragma once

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

struct CoverageSummaryLines
{
    QString first;
    bool firstIsProblem = false;
    // Empty when nobody confirmed.
    QString second;
};

CoverageSummaryLines coverageSummaryLines(const QJsonObject& summary);
// Problems first, then what is still to leave, then what left; otherwise the service's order.
QList<QJsonObject> coverageRowsInOrder(const QJsonObject& coverage);
bool coverageAutomationOff(const QJsonObject& coverage);
// Whether a row's confirmation may be sent by hand at `now`: a booked appointment still to come, without
// an answer, whose reminder did not leave and is not about to.
bool coverageRowSendable(const QJsonObject& row, const QDateTime& now);

} // namespace oravela
