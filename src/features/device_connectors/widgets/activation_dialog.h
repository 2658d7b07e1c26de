#pragma once

#include "core/widgets/dialogs/app_dialog.h"

class QLabel;

namespace oravela {

// How to install a connector on the device's computer, with the one-time code to type into it. The page
// keeps no code: once this closes it can only be issued again.
class ActivationDialog : public AppDialog
{
    Q_OBJECT

public:
    ActivationDialog(QWidget* context, const QString& connectorName, const QString& code);

    QString codeText() const;

private:
    QLabel* m_code;
};

// The help centre's page on installing connectors.
QString connectorHelpAddress();
// Waits until the dialog is dismissed.
QCoro::Task<> showActivationDialog(QWidget* context, QString connectorName, QString code);

} // namespace oravela
