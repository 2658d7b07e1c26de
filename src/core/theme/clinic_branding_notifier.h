#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "core/theme/organization_loader.h"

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

    bool operator==(const ClinicBranding&) const = default;
};

// The current clinic's name and the addresses of its logo, icon and wordmark; reloaded whenever the
// user or the clinic changes, empty until loaded and after logout.
class ClinicBrandingNotifier : public Notifier
{
    Q_OBJECT

public:
    explicit ClinicBrandingNotifier(OrganizationLoader loader, QObject* parent = nullptr);

    const ClinicBranding& branding() const { return m_branding; }
    void setUser(std::optional<QJsonObject> user);

private:
    void load();
    void apply(const QJsonObject& organization);
    void setBranding(ClinicBranding branding);

    OrganizationLoader m_loader;
    std::optional<QJsonObject> m_user;
    ClinicBranding m_branding;
};

extern const Provider<ClinicBrandingNotifier> clinicBrandingProvider;

} // namespace oravela
