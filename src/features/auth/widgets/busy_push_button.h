#pragma once

#include <QIcon>
#include <QPushButton>

namespace oravela {

class SpinnerAnimation;

// A push button whose icon gives way to a turning spinner while busy (optionally hiding its label too);
// it is disabled while busy or while unavailable.
class BusyPushButton : public QPushButton
{
    Q_OBJECT

public:
    BusyPushButton(const QString& text, QIcon idleIcon, int spinnerSize, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    void setAvailable(bool available);
    // Shows only the spinner while busy.
    void setHidesTextWhileBusy(bool hides) { m_hidesText = hides; }

private:
    void refresh();
    QIcon spinnerIcon() const;

    SpinnerAnimation* m_spinner;
    QIcon m_idleIcon;
    QString m_label;
    int m_spinnerSize;
    bool m_busy = false;
    bool m_available = true;
    bool m_hidesText = false;
};

} // namespace oravela
