#pragma once

#include <QAbstractButton>

namespace oravela {

class SpinnerAnimation;

// The primary action of every auth page: a full-width gold button whose label gives way to a white
// spinner while busy. It ignores presses while busy or while unavailable (its page is busy elsewhere).
class GoldGradientButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit GoldGradientButton(const QString& label, QWidget* parent = nullptr);
    ~GoldGradientButton() override;

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    void setAvailable(bool available);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    SpinnerAnimation* m_spinner;
    bool m_busy = false;
    bool m_available = true;
    bool m_refocus = false; // had the focus when it was disabled
};

} // namespace oravela
