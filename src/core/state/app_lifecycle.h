#pragma once

#include "core/state/provider.h"

#include <QObject>

namespace oravela {

// Whether the program's windows are out of sight (hidden in the tray or minimised), and when one comes
// back. Background work that only matters on screen asks before it runs.
class AppLifecycle : public QObject
{
    Q_OBJECT

public:
    explicit AppLifecycle(QObject* parent = nullptr);

    // No top-level window is visible and unminimised.
    virtual bool inBackground() const;
    // A window is on screen and the program has the focus (the user is working in it).
    virtual bool inForeground() const;

Q_SIGNALS:
    // A window was shown again after the program had been in the background.
    void shownAgain();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void announceShownAgain();

private:
    bool m_wasBackground = false;
};

extern const Provider<AppLifecycle> appLifecycleProvider;

} // namespace oravela
