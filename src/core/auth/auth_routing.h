#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// The page a session belongs on, worked out from the user map and the primary navigation (handed in by
// routing, which knows the catalogue), so the router and the auth screens cannot disagree. Support staff
// are never held at the legal or onboarding gates.
class AuthRouting
{
public:
    AuthRouting() = delete;

    // One entry of the primary navigation, in sidebar order.
    struct NavEntry
    {
        QString path;
        QString moduleKey; // empty for entries without a module
    };

    static bool isImpersonated(const std::optional<QJsonObject>& user);
    static bool needsLegalAcceptance(const std::optional<QJsonObject>& user);
    static bool needsOnboarding(const std::optional<QJsonObject>& user);
    // The dashboard when the user sees it, else the first module page of `primaryNav` they may open.
    static QString homeFor(const std::optional<QJsonObject>& user, const QList<NavEntry>& primaryNav);
    static QString postAuthLocation(const std::optional<QJsonObject>& user, const QList<NavEntry>& primaryNav);
    // `from` is the page asked for before the login; only a local path other than the login page is honoured.
    static QString afterLogin(
        const std::optional<QJsonObject>& user, const std::optional<QString>& from, const QList<NavEntry>& primaryNav);
};

} // namespace oravela
