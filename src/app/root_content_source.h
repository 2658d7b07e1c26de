#pragma once

#include "core/state/provider.h"

#include <QObject>

class QWidget;

namespace oravela {

// What the root application shows under its layers: whether the login session is still being restored
// (the root then shows its waiting screen) and, once that has ended, the routed content (the router's
// widget with the current page). The session and the router plug in here by replacing this provider's
// default.
class RootContentSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // True until the first session restore has ended; never true again afterwards.
    virtual bool isRestoring() const = 0;
    // The routed content, built once when the restore has ended straight into `parent`, the root's content
    // box (moved in afterwards, its whole style would be worked out again). Null gives an empty box.
    virtual QWidget* createRoutedContent(QWidget* parent) = 0;

Q_SIGNALS:
    void restoreEnded();
};

extern const Provider<RootContentSource> rootContentSourceProvider;

} // namespace oravela
