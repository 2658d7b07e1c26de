/*
 * Shows a two-button dialog and turns its result into an optional bool for the awaiting caller.
 * Each button closes the dialog with its own value, and the coroutine resumes when runAppDialog()
 * delivers it. The context widget serves only to find the parent and the width before that wait,
 * so it is not touched afterwards.
 */
#include "features/access/widgets/profile_propagation_question.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "features/access/models/access_profile_rules.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

QCoro::Task<std::optional<bool>> askProfilePropagation(QWidget* context, QStringList names)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("profilePropagationDialog"));
    dialog->setWindowTitle(QStringLiteral("Levar a mudança para todos?"));
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 460)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(QStringLiteral("Levar a mudança para todos?")));
    auto* text = new QLabel(accessProfilePropagationQuestion(names));
    // Plain text keeps markup characters in a member's name from being read as rich text.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    column->addWidget(text);
    QPushButton* profileOnly = makeTextButton(QStringLiteral("Só o perfil"));
    QPushButton* everyone = makeFilledButton(QStringLiteral("Levar a mudança"));
    QObject::connect(profileOnly, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    QObject::connect(everyone, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    column->addWidget(new DialogActions({ profileOnly, everyone }));
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, profilePropagationKey);
    // Closing without a choice must stay distinct from false, which is the real answer of the
    // profile-only button.
    if (!answer)
        co_return std::nullopt;
    co_return answer->toBool();
}

} // namespace oravela
