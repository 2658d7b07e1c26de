#pragma once

#include "core/state/provider.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

// How the refusal page asks for access to a module: the access-management screens install the dialog
// that sends the request. Until one is installed the refusal page offers only "Voltar".
class AccessRequestLauncher : public QObject
{
    Q_OBJECT

public:
    // Ends once the request's dialog is closed (its approvers are read before it opens).
    using Open = std::function<QCoro::Task<>(QWidget* context, const QString& moduleKey, const QString& label)>;

    using QObject::QObject;

    bool isAvailable() const { return bool(m_open); }
    void install(Open open) { m_open = std::move(open); }
    QCoro::Task<> open(QWidget* context, const QString& moduleKey, const QString& label) const;

private:
    Open m_open;
};

extern const Provider<AccessRequestLauncher> accessRequestLauncherProvider;

} // namespace oravela
