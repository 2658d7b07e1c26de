#pragma once

#include "core/widgets/data/app_surface_card.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;

namespace oravela {

class AppSurfaceCard;
class AppSwitch;
template <typename T> class LatestValueWriter;

// The clinic-wide "made with" credit patients see. Hidden until the setting is known, so a failed read
// never shows a guess; editable only by those who may change settings.
class PoweredBySwitch : public QWidget
{
    Q_OBJECT

public:
    explicit PoweredBySwitch(QWidget* parent = nullptr);
    ~PoweredBySwitch() override;

    AppSwitch* toggle() const { return m_toggle; }
    // Whether the setting was read and the switch is shown.
    bool isShown() const { return m_loaded && !isHidden(); }
    // Whether the host wants it (a list of rules to stand above); until the setting is read it takes no room
    // either way.
    void setWanted(bool wanted);

private:
    QCoro::Task<> load();
    void followSession();
    void showIfReady();

    AppSurfaceCard* m_card;
    AppSwitch* m_toggle;
    QLabel* m_detail;
    std::unique_ptr<LatestValueWriter<bool>> m_writer;
    bool m_loaded = false;
    bool m_wanted = true;
};

} // namespace oravela
