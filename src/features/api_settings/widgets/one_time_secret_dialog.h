#pragma once

#include "core/widgets/dialogs/app_dialog.h"

class QLabel;

namespace oravela {

// What a one-time secret dialog says: its title, the explanation, the secret and the notice after a copy.
struct OneTimeSecret
{
    QString title;
    QString message;
    QString secret;
    QString copiedNotice;
};

// Shows a secret the service hands out only once (a new access key, a webhook's signing secret). The
// secret lives only in this dialog's label: nothing keeps, logs or stores it, and it is gone once
// "Concluir" closes the dialog.
class OneTimeSecretDialog : public AppDialog
{
    Q_OBJECT

public:
    OneTimeSecretDialog(QWidget* context, const OneTimeSecret& texts);

    QString secretText() const;

    // Opens the dialog over the window of `context`, without waiting: the page behind it may reload or
    // be rebuilt (another sub-tab chosen) and the secret stays on screen.
    static OneTimeSecretDialog* open(QWidget* context, const OneTimeSecret& texts);

private:
    QLabel* m_secret;
};

} // namespace oravela
