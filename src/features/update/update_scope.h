#pragma once

#include "features/update/update_banner.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace oravela {

class ClockTimer;
class FloatingSurfaceWatch;
class RecordingSessionFlag;
class UpdateController;

// The updater's layer over the whole application: it checks for updates a few seconds after the first
// frame and every six hours, and keeps the update banner in the bottom-right corner of `host`. Dismissing
// the banner hides it for the rest of the run; an open consultation recording hides it while it lasts.
// The banner floats over the host's content and takes none of its room; it moves up or aside off the
// content's controls (the kit's floating rule), so it never covers a page's "Entrar" or "Salvar".
class UpdateScope : public QObject
{
    Q_OBJECT

public:
    static constexpr int bannerMargin = 16;

    explicit UpdateScope(QWidget* host);
    ~UpdateScope() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void check();
    void createBanner();
    void placeBanner();

    QWidget* m_host;
    UpdateController& m_controller;
    RecordingSessionFlag& m_recording;
    QPointer<UpdateBanner> m_banner;
    std::unique_ptr<FloatingSurfaceWatch> m_hostWatch;
    std::unique_ptr<ClockTimer> m_firstCheck;
    std::unique_ptr<ClockTimer> m_periodicCheck;
    bool m_dismissed = false;
};

} // namespace oravela
