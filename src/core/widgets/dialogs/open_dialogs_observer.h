#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QDialog;

namespace oravela {

// Counts the modal dialogs open over the pages (0 to 99), for the parts of the shell that change what
// they show while one is open, and closes them before a screen navigates away from inside one. Popup and
// drop-down menus are not dialogs and are not counted.
class OpenDialogsObserver : public Notifier
{
    Q_OBJECT

public:
    static constexpr int maxCount = 99;

    explicit OpenDialogsObserver(QObject* parent = nullptr);
    ~OpenDialogsObserver() override;

    int openCount() const;

    // The router registers how to go to a location (replacing the current one), for as long as `context`
    // lives: the observer belongs to the scope and outlives the view that registered.
    void setNavigator(const QObject* context, std::function<void(const QString&)> go);

    // Closes the open dialogs from the topmost down (stopping at a popup menu or a dialog that refuses to
    // close), then goes to `location`.
    void goClosingModals(const QString& location);

Q_SIGNALS:
    // Answered by the navigator.
    void navigationRequested(const QString& location);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void track(QDialog* dialog);
    void untrack(QDialog* dialog);
    QDialog* topmost() const;
    void prune();

    QList<QPointer<QDialog>> m_open; // in the order they opened
    QMetaObject::Connection m_navigator;
};

extern const Provider<OpenDialogsObserver> openDialogsObserverProvider;

// The application's observer from the current scope: closes its dialogs and navigates.
void goClosingModals(const QString& location);

} // namespace oravela
