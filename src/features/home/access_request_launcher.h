#pragma once

#include "core/state/provider.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace oravela {

// How the refusal page asks for access to a module: the access-management screens install the dialog
// that sends the request. Until one is installed the refusal page offers only "Voltar".
class AccessRequestLauncher : public QObject
{
    Q_OBJECT

public:
    using Open = std::function<void(QWidget* context, const QString& moduleKey, const QString& label)>;

    using QObject::QObject;

    bool isAvailable() const { return bool(m_open); }
    void install(Open open) { m_open = std::move(open); }
    void open(QWidget* context, const QString& moduleKey, const QString& label) const
    {
        if (m_open)
            m_open(context, moduleKey, label);
    }

private:
    Open m_open;
};

extern const Provider<AccessRequestLauncher> accessRequestLauncherProvider;

} // namespace oravela
