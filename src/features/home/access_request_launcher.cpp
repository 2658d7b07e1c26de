/*
 * Provides a launcher whose open forwards to the installed function, or finishes at once when none
 * is installed.
 */
#include "features/home/access_request_launcher.h"

namespace oravela {

const Provider<AccessRequestLauncher> accessRequestLauncherProvider { "accessRequestLauncherProvider",
    [](ProviderScope&) { return std::make_unique<AccessRequestLauncher>(); } };

namespace {

// Gives open a task to return, so callers can await it either way.
QCoro::Task<> noAccessRequest() { co_return; }

} // namespace

QCoro::Task<> AccessRequestLauncher::open(QWidget* context, const QString& moduleKey, const QString& label) const
{
    return m_open ? m_open(context, moduleKey, label) : noAccessRequest();
}

} // namespace oravela
