#pragma once

#include "core/state/provider.h"
#include "core/theme/state/organization_settings_notifier.h"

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
// message.
class OrganizationBrandingNotifier : public OrganizationSettingsNotifier
{
    Q_OBJECT

public:
    explicit OrganizationBrandingNotifier(OrganizationLoader loader, QObject* parent = nullptr);

    const OrganizationBranding& branding() const { return m_branding; }

    // Saved by the personalisation settings; applied at once without asking the service, over any load on its way.
    void setWelcomeMessage(const QString& message);

protected:
    void reset() override;
    void apply(const QJsonObject& organization) override;

private:
    void setBranding(OrganizationBranding branding);

    OrganizationBranding m_branding;
};

extern const Provider<OrganizationBrandingNotifier> accentPresetProvider;

} // namespace oravela
