#pragma once

#include "core/update/changelog_entry.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace oravela {

// "Novidades": the changelog entries a user has not seen yet.
class WhatsNewDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers keys of the dialog and of the question after a quick close.
    static inline const QString dialogKey = QStringLiteral("whatsNew");
    static inline const QString inviteKey = QStringLiteral("whatsNewInvite");

    WhatsNewDialog(const QList<ChangelogEntry>& entries, QWidget* parent);

    // Once per run: shows the entries newer than `lastSeen`, offers them again when the dialog was closed
    // within seconds, then reports the newest shown day through `seen`.
    static QCoro::Task<void> maybeShow(
        QWidget* context, QString lastSeen, std::function<QCoro::Task<void>(QString)> seen);
};

} // namespace oravela
