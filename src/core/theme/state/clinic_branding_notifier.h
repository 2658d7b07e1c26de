/*
 * Declares the clinic's brand values and the notifier that publishes them, filled through the
 * hooks of its session-following base class.
 */
#pragma once

#include "core/state/provider.h"
#include "core/theme/state/organization_settings_notifier.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

struct ClinicBranding
{
    std::optional<QString> logoUrl;
    std::optional<QString> iconUrl;
    std::optional<QString> wordmarkUrl;
    std::optional<QString> name;

    // Memberwise, and setBranding relies on it to skip needless notifications. A field that is
    // none differs from one holding an empty string, so that step counts as a change.
    bool operator==(const ClinicBranding&) const = default;
};

// What the shell needs to show the clinic as its own brand; cleared with the session.
class ClinicBrandingNotifier : public OrganizationSettingsNotifier
{
    Q_OBJECT

public:
    explicit ClinicBrandingNotifier(OrganizationLoader loader, QObject* parent = nullptr);

    const ClinicBranding& branding() const { return m_branding; }

protected:
    void reset() override;
    void apply(const QJsonObject& organization) override;

private:
    void setBranding(ClinicBranding branding);

    ClinicBranding m_branding;
};

extern const Provider<ClinicBrandingNotifier> clinicBrandingProvider;

} // namespace oravela
