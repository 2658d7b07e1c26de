#pragma once

#include "core/json/json_read.h"

#include <QFrame>
#include <QJsonObject>
#include <QString>

class QGridLayout;

namespace oravela {

class ClinicClock;

// "Data" and "Horário" of the summary: the start in clinic time, with the whole minutes to the end.
struct ExecutionSummaryTime
{
    QString date;
    QString time;
};
ExecutionSummaryTime executionSummaryTime(const QJsonObject& appointment, const ClinicClock& clock);

// "Resumo": who, what, when, with whom and where, at the top of the execution and control tabs.
class ExecutionSummaryCard final : public QFrame
{
    Q_OBJECT

public:
    ExecutionSummaryCard(QJsonObject appointment, QWidget* parent = nullptr);

    // The professional by the member's display name once the members arrived.
    void setMembers(const JsonList& members);

private:
    void addItem(int row, int column, const QString& caption, const QString& value);
    void addItem(int row, int column, const QString& caption, QWidget* value);

    QJsonObject m_appointment;
    QGridLayout* m_grid;
};

} // namespace oravela
