#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "core/theme/organization_loader.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// Accent presets of the organisation's branding; sage is the one the system has.
enum class AccentPreset { sage };

struct OrganizationBranding
{
    AccentPreset accentPreset = AccentPreset::sage;
    QString welcomeMessage;

    bool operator==(const OrganizationBranding&) const = default;
};

// The organisation's branding for the current clinic: the accent preset and the dashboard's welcome
// message. Loaded from the service whenever the user or the clinic changes; failures keep the state.
class OrganizationBrandingNotifier : public Notifier
{
    Q_OBJECT

public:
    explicit OrganizationBrandingNotifier(OrganizationLoader loader, QObject* parent = nullptr);

    const OrganizationBranding& branding() const { return m_branding; }

    // The session's user map changed (none: logged out).
    void setUser(std::optional<QJsonObject> user);
    // Saved by the personalisation settings; applied at once without asking the service.
    void setWelcomeMessage(const QString& message);

private:
    void load();
    void apply(const QJsonObject& organization);
    void setBranding(OrganizationBranding branding);

    OrganizationLoader m_loader;
    std::optional<QJsonObject> m_user;
    OrganizationBranding m_branding;
};

extern const Provider<OrganizationBrandingNotifier> accentPresetProvider;

} // namespace oravela
