#pragma once

#include <QWidget>

class QLabel;

namespace oravela {

struct ActivityChoice;

// The bell and how the confirmation reminder goes out for the chosen activity
// ("appointmentConfirmationLine"); hidden without an activity, a reminder flow or an answer.
class ConfirmationLine : public QWidget
{
    Q_OBJECT

public:
    explicit ConfirmationLine(QWidget* parent = nullptr);

    // Reads the reminder of the activity chosen now; an answer for an earlier choice is dropped.
    void load(const ActivityChoice& choice);

private:
    QLabel* m_text = nullptr;
    int m_ticket = 0;
};

} // namespace oravela
