#pragma once

#include <QFrame>

#include <chrono>
#include <memory>

class QLabel;

namespace oravela {

class FloatingSurfaceWatch;

// A short plain message at the foot of the window, or of the dialog it was raised from while that dialog
// shows, gone by itself after its time: a result told in passing, where a notice card at the top would weigh
// too much. One at a time per host: a newer bar takes the older one's place at once. It takes no clicks and
// no keyboard, so whatever lies under it stays usable, and it rises off the controls at the foot (a
// dialog's buttons) where there is room.
class AppSnackBar : public QFrame
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultDuration { 4000 };

    // Shows `message` on the nearest host of `context` and answers the bar; null, nothing shown, when
    // `context` has no host. The bar's time runs on the notices' clock.
    static AppSnackBar* show(
        QWidget* context, const QString& message, std::chrono::milliseconds duration = defaultDuration);
    // Where a bar raised from `context` goes: the dialog (or other window over the main one) holding it while
    // that is shown, else the root overlay; null when there is neither.
    static QWidget* hostOf(QWidget* context);
    // The bar showing on `host` now, or null.
    static AppSnackBar* shownOn(const QWidget* host);

    ~AppSnackBar() override;

    QString message() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppSnackBar(QWidget* host, const QString& message);
    void place();
    void leave();

    QLabel* m_text = nullptr;
    // The host's controls may move under the bar after it is placed (a list loading again).
    std::unique_ptr<FloatingSurfaceWatch> m_watch;
};

} // namespace oravela
