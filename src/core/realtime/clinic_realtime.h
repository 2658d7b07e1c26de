#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace oravela {

class AuthNotifier;
class TempoReal;

// The realtime hub of the signed-in clinic. A change of clinic (or the end of the session) ends the old
// hub, closing its socket, and makes a new one; `changed` then tells listeners to bind to the new hub.
class ClinicRealtime : public Notifier
{
    Q_OBJECT

public:
    using HubFactory = std::function<TempoReal*(const std::optional<QString>& clinicId, QObject* parent)>;

    ClinicRealtime(AuthNotifier& auth, HubFactory makeHub, QObject* parent = nullptr);
    ~ClinicRealtime() override;
    Q_DISABLE_COPY_MOVE(ClinicRealtime)

    TempoReal& atual() const { return *m_hub; }
    const std::optional<QString>& clinicId() const { return m_clinicId; }

private:
    void follow();
    static std::optional<QString> clinicOf(const AuthNotifier& auth);

    AuthNotifier& m_auth;
    HubFactory m_makeHub;
    std::optional<QString> m_clinicId;
    QPointer<TempoReal> m_hub;
};

extern const Provider<ClinicRealtime> tempoRealProvider;

} // namespace oravela
