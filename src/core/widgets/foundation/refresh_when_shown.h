#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace oravela {

// Holds back the redraw of a widget that would not show (a tab not chosen, a panel folded away) and runs the
// latest one held when the widget shows: a page of many tabs then draws only the one in sight. Owned by the
// widget.
class RefreshWhenShown final : public QObject
{
    Q_OBJECT

public:
    explicit RefreshWhenShown(QWidget* target);

    // Runs `work` now when the widget would show in its window, else at its next show (replacing any held).
    void run(std::function<void()> work);
    bool isHolding() const { return bool(m_held); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_target;
    std::function<void()> m_held;
};

// `run` on the widget's own holder, made at first use.
void refreshWhenShown(QWidget* target, std::function<void()> work);

} // namespace oravela
