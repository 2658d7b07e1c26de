/*
 * Follows modal dialogs through an event filter on the application: a show event adds a dialog to
 * an ordered list, a hide event or its destruction removes it, and listeners are notified of each
 * change. Closing for navigation walks that same list from the top, relying on the hide events to
 * shorten it, and then emits a signal that the registered navigator answers.
 */
#include "core/widgets/dialogs/open_dialogs_observer.h"

#include "core/state/provider_scope.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include <algorithm>

namespace oravela {

const Provider<OpenDialogsObserver> openDialogsObserverProvider { "openDialogsObserverProvider",
    [](ProviderScope&) { return std::make_unique<OpenDialogsObserver>(); } };

namespace {

// An embedded dialog or a non-modal one does not count.
bool isCountedDialog(QObject* object)
{
    auto* dialog = qobject_cast<QDialog*>(object);
    return dialog && dialog->isWindow() && dialog->windowModality() != Qt::NonModal;
}

} // namespace

OpenDialogsObserver::OpenDialogsObserver(QObject* parent)
    : Notifier(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

OpenDialogsObserver::~OpenDialogsObserver()
{
    // The application object may already be gone at shutdown.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void OpenDialogsObserver::setNavigator(const QObject* context, std::function<void(const QString&)> go)
{
    // Only one navigator is connected at a time; otherwise a single request would navigate twice.
    disconnect(m_navigator);
    m_navigator = connect(this, &OpenDialogsObserver::navigationRequested, context, std::move(go));
}

int OpenDialogsObserver::openCount() const
{
    const auto open
        = std::count_if(m_open.begin(), m_open.end(), [](const QPointer<QDialog>& d) { return !d.isNull(); });
    return std::min(int(open), maxCount);
}

bool OpenDialogsObserver::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && isCountedDialog(watched)) {
        auto* dialog = static_cast<QDialog*>(watched);
        if (type == QEvent::Show)
            track(dialog);
        else
            untrack(dialog);
    }
    // The filter only observes, so the event goes on to its receiver.
    return false;
}

void OpenDialogsObserver::track(QDialog* dialog)
{
    prune();
    // A dialog shown again while still listed keeps its place and gets no second connection.
    if (m_open.contains(dialog))
        return;
    m_open.append(dialog);
    // A dialog deleted while open leaves without a hide event of its own.
    connect(dialog, &QObject::destroyed, this, [this] {
        // QPointers are already cleared when `destroyed` is emitted, so pruning null entries drops
        // this dialog.
        prune();
        notifyChanged();
    });
    notifyChanged();
}

void OpenDialogsObserver::untrack(QDialog* dialog)
{
    if (m_open.removeAll(dialog) == 0)
        return;
    // `track` connects anew at the next show, so without this a reused dialog would gather
    // connections.
    disconnect(dialog, &QObject::destroyed, this, nullptr);
    notifyChanged();
}

void OpenDialogsObserver::prune() { m_open.removeAll(nullptr); }

QDialog* OpenDialogsObserver::topmost() const
{
    // Qt's active modal widget takes precedence over opening order, but only if it is tracked
    // here.
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()); modal && m_open.contains(modal))
        return modal;
    for (auto it = m_open.crbegin(); it != m_open.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

void OpenDialogsObserver::goClosingModals(const QString& location)
{
    // Each rejected dialog leaves the list with its hide event, so the next pass finds the one
    // beneath it.
    while (!QApplication::activePopupWidget()) {
        QDialog* dialog = topmost();
        if (!dialog)
            break;
        dialog->reject();
        if (dialog->isVisible())
            break; // it refused (an unsaved-changes guard, for example)
    }
    Q_EMIT navigationRequested(location);
}

void goClosingModals(const QString& location) { readProvider(openDialogsObserverProvider).goClosingModals(location); }

} // namespace oravela

#include "moc_open_dialogs_observer.cpp"
