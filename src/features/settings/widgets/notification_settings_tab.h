#pragma once

#include "core/api/latest_value_writer.h"
#include "core/state/load_state.h"

#include <QHash>
#include <QJsonObject>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppSwitch;
class ErrorState;
class SettingsCard;

// Which preferences are shown: the user's own, the clinic's (for every user), or both when none is given.
enum class NotificationScope { mine, tenant };

// The notification categories a user receives ("Minhas notificações") and, for those the service lets
// manage it, the ones the clinic sends at all ("Notificações da empresa"). A switch moves at once and is
// saved with its whole set: one write per set at a time, the newest set sent after it, and a failure puts
// back what the service holds, never undoing a later success.
class NotificationSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit NotificationSettingsTab(std::optional<NotificationScope> scope = std::nullopt, QWidget* parent = nullptr);
    ~NotificationSettingsTab() override;

    void load();
    const LoadState<QJsonObject>& state() const { return m_state; }
    const QJsonObject& shownMap(NotificationScope scope) const;
    // The switch of a category in a set, or null when that set is not shown.
    AppSwitch* categorySwitch(NotificationScope scope, const QString& key) const;
    void toggle(NotificationScope scope, const QString& key, bool on);

private:
    void loaded(std::exception_ptr error);
    void rebuildSections();
    SettingsCard* buildSection(NotificationScope scope, QWidget* parent);
    void showMap(NotificationScope scope, const QJsonObject& map);
    LatestValueWriter<QJsonObject>& writerOf(NotificationScope scope);

    std::optional<NotificationScope> m_scope;
    LoadState<QJsonObject> m_state;
    bool m_mayManage = false;
    std::unique_ptr<LatestValueWriter<QJsonObject>> m_mine;
    std::unique_ptr<LatestValueWriter<QJsonObject>> m_tenant;
    QStackedWidget* m_faces = nullptr;
    ErrorState* m_error = nullptr;
    QWidget* m_sections = nullptr;
    QHash<QString, AppSwitch*> m_switches;
};

} // namespace oravela
