#pragma once

#include <QDateTime>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;

namespace oravela {

// The consultation date a note goes to the history with: none means today. "Trocar data" asks a day and an
// hour (never later than now); "Usar a data de hoje" goes back to today.
class EvolutionDateLine : public QWidget
{
    Q_OBJECT

public:
    explicit EvolutionDateLine(QWidget* parent = nullptr);

    void showDate(const std::optional<QDateTime>& recordedAt);

signals:
    void todayChosen();
    // A past day, its hour kept no later than now.
    void datePicked(const QDateTime& at);

private:
    QCoro::Task<> pickDate();

    std::optional<QDateTime> m_recordedAt;
    QLabel* m_dateIcon = nullptr;
    QLabel* m_dateText = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_useToday = nullptr;
};

} // namespace oravela
