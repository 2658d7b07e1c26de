#pragma once

#include "core/update/app_remote_config.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QStackedLayout;

namespace oravela {

class UpdateController;

// Stands in front of the routed pages: while the installed version is below the lowest one the service
// still accepts, only the screen asking for the update shows. Until both versions are known the pages
// show as usual.
class ForceUpdateGate : public QWidget
{
    Q_OBJECT
    // Qt's style sheet reads this property by name on every ancestor of each widget it styles: declared here, the
    // lookup stops at this class instead of going through QWidget's own (the style sheet is its 56th).
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    explicit ForceUpdateGate(QWidget* parent = nullptr);

    // The guarded page, made inside the gate by the caller.
    void setChild(QWidget* child);
    bool isBlocking() const;

private:
    void refresh();
    QWidget* buildBlockScreen();
    void refreshStatus();

    AppRemoteConfigNotifier& m_config;
    InstalledVersionNotifier& m_installed;
    UpdateController& m_updates;

    QStackedLayout* m_stack;
    QPointer<QWidget> m_child;
    QPointer<QWidget> m_blockScreen;
    QLabel* m_message = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace oravela
