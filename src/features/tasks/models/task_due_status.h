#pragma once

#include <QDate>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

enum class TaskDueUrgency { overdue, today, soon, later };

struct TaskDueStatus
{
    QString label;
    TaskDueUrgency urgency;

    bool operator==(const TaskDueStatus&) const = default;
};

// The one reading of a task's `due_date`: a date alone is the day written; a date and time is the day it
// falls on in the clinic. None when absent, empty or unreadable.
std::optional<QDate> taskDueDay(const QJsonValue& dueDate, const ClinicClock& clock);

// The deadline label of a card, counted in calendar days from the clinic's `today`: "Atrasada 1 dia",
// "Atrasada N dias", "Hoje", "Amanhã", "Em N dias" (two or three days), else the date as dd/MM. A finished
// task only shows its date. None without a readable due date.
std::optional<TaskDueStatus> taskDueStatus(const QJsonValue& dueDate, bool done, QDate today, const ClinicClock& clock);

// Whether a column's name marks finished work (Concluído, Finalizadas, Feito, Realizadas, Encerrado, Done,
// "Feitos e revisados"; not "Feitoria").
bool isDoneTaskColumn(const QString& name);

} // namespace oravela
