#pragma once

#include <QWidget>

class QLabel;

namespace oravela {

class AppointmentFormModel;

// "Sala sugerida: …" with "Usar" and a close button ("roomSuggestion"), shown while the form offers the
// professional's usual room instead of the chosen one.
class RoomSuggestionLine : public QWidget
{
    Q_OBJECT

public:
    explicit RoomSuggestionLine(AppointmentFormModel& model, QWidget* parent = nullptr);

    void refresh();

private:
    AppointmentFormModel& m_model;
    QLabel* m_text = nullptr;
};

} // namespace oravela
