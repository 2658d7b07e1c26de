#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;

namespace oravela {

class AppSwitch;
template <typename T> class LatestValueWriter;

// Whether patients see the discreet "made with" line at the end of reminders and on the confirmation page:
// one setting of the whole clinic, read and written by the control itself. It shows nothing until the
// setting was read (a failed read keeps it hidden); only a user who may edit the settings can switch it.
class PoweredBySwitch : public QWidget
{
    Q_OBJECT

public:
    explicit PoweredBySwitch(QWidget* parent = nullptr);
    ~PoweredBySwitch() override;

    AppSwitch* toggle() const { return m_toggle; }
    // Whether the setting was read and the switch is shown.
    bool isShown() const { return !m_card->isHidden(); }

private:
    QCoro::Task<> load();
    void followSession();

    QWidget* m_card;
    AppSwitch* m_toggle;
    QLabel* m_detail;
    std::unique_ptr<LatestValueWriter<bool>> m_writer;
};

} // namespace oravela
