#pragma once

#include <QJsonObject>
#include <QWidget>

class QPushButton;

namespace oravela {

class ElidedLabel;

// Today's appointment in progress, under the record's header, with "Finalizar atendimento" when the
// program can finish an appointment from here.
class OpenAppointmentBar : public QWidget
{
    Q_OBJECT

public:
    OpenAppointmentBar(bool offersFinish, QWidget* parent = nullptr);

    void setAppointment(const QJsonObject& appointment, bool finishing);
    QString text() const;

Q_SIGNALS:
    void finishRequested();

private:
    ElidedLabel* m_text = nullptr;
    QPushButton* m_finish = nullptr;
};

} // namespace oravela
