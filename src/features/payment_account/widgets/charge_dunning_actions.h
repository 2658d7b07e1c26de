#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace oravela {

class AppIconButton;

// The row acting on one charge's automatic collection: run the next action now, pause or resume, and open
// the charge among the account's receipts. It holds no state: its owner builds it anew for each change.
class ChargeDunningActions : public QWidget
{
    Q_OBJECT

public:
    struct Inputs
    {
        bool paused = false;
        // A collection change is on its way: advancing and pausing wait.
        bool busy = false;
        std::function<void()> onAdvance;
        std::function<void()> onTogglePause;
        std::function<void()> onOpenInReceipts;
    };

    explicit ChargeDunningActions(Inputs inputs, QWidget* parent = nullptr);

    QPushButton* advanceButton() const { return m_advance; }
    AppIconButton* pauseButton() const { return m_pause; }
    AppIconButton* openButton() const { return m_open; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elideAdvanceLabel();

    Inputs m_inputs;
    QPushButton* m_advance;
    AppIconButton* m_pause;
    AppIconButton* m_open;
};

} // namespace oravela
