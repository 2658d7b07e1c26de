#pragma once

#include "core/api/latest_value_writer.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace oravela {

class AppSwitch;

// One switch per alert type, each saved at once as the list of types switched off. The switches appear
// only after the saved choice was read: from a failed read no switch is offered (the first toggle would
// replace the stored list with one built on nothing). Saves run one at a time with the newest set after;
// a failed one puts back what the service last accepted.
class DashboardAlertSettingsDialog final : public AppFormDialog
{
    Q_OBJECT

public:
    static constexpr const char* dialogKey = "dashboardAlertSettings";

    explicit DashboardAlertSettingsDialog(QWidget* context);

    // True when any switch was toggled; nullopt when dismissed.
    static QCoro::Task<std::optional<bool>> show(QWidget* context);

private:
    void load();
    void showSwitches(const QStringList& disabled);
    void showReadFailure();
    void removeSpinner();
    void showDisabled(const QStringList& disabled);
    void toggle(const QString& type, bool on);

    QWidget* m_body = nullptr;
    QHash<QString, AppSwitch*> m_switches;
    std::unique_ptr<LatestValueWriter<QStringList>> m_writer;
    bool m_changed = false;
};

} // namespace oravela
