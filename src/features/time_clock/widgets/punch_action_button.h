#pragma once

#include <QPushButton>

namespace oravela {

class BusySpinner;

// A punch button of the punch screen and of the enrolment: 52 px high, its icon replaced by a spinner while
// a punch runs (and then disabled).
class PunchActionButton : public QPushButton
{
    Q_OBJECT

public:
    PunchActionButton(const QString& label, const QString& icon, bool filled, QWidget* parent = nullptr);

    void setBusy(bool busy);

private:
    QString m_icon;
    bool m_filled;
    BusySpinner* m_spinner;
};

} // namespace oravela
