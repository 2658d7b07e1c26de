#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace oravela {

// Tells a row of the execution dialog that the windows holding it were resized: its own size does not follow
// the application's window, whose narrowing reaches it as a resize of the dialog (fitted to that window) or of
// that window itself. A child of the row.
class HolderResizeWatch final : public QObject
{
public:
    HolderResizeWatch(QWidget* row, std::function<void()> resized);

    // Watches the row's present holders (called as it is shown: a row may move to another window).
    void follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_row;
    std::function<void()> m_resized;
    QList<QPointer<QWidget>> m_watched;
};

} // namespace oravela
