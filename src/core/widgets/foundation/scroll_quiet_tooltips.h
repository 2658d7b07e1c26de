#pragma once

#include "core/time/debouncer.h"

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QWidget;

namespace oravela {

// Keeps tooltips away inside an area while it scrolls and for 250 ms after the last movement (the agenda:
// tooltips popping up under a moving mouse get in the way).
class ScrollQuietTooltips : public QObject
{
    Q_OBJECT

public:
    // Watches the scrolling areas inside `area` now; add later ones with watch().
    explicit ScrollQuietTooltips(QWidget* area);
    ~ScrollQuietTooltips() override;

    void watch(QAbstractScrollArea* scroller);
    bool isQuiet() const { return m_quiet; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onScroll();

    QPointer<QWidget> m_area;
    // Timed by the application clock, so tests move the 250 ms with a manual clock.
    Debouncer m_quietEnd;
    bool m_quiet = false;
};

} // namespace oravela
