#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace oravela {

// Runs a task as the window holding `page` begins its next frame, before anything of that frame is painted:
// what the task shows is in the frame. A page whose answers may come before its first frame makes its
// waiting placeholder here, only when a frame would show it. A child of `page`: nothing runs once it is gone.
class BeforeFirstFrame final : public QObject
{
public:
    BeforeFirstFrame(QWidget* page, std::function<void()> task);
    ~BeforeFirstFrame() override;
    Q_DISABLE_COPY_MOVE(BeforeFirstFrame)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_page;
    std::function<void()> m_task;
};

} // namespace oravela
