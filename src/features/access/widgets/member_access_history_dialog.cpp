/*
 * Shows one member's access history in a modal dialog, with a title row above an AccessHistoryView
 * that does the actual work. The static show() builds the dialog, runs it and ends when it closes;
 * there is no answer to pass on.
 */
#include "features/access/widgets/member_access_history_dialog.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/elided_label.h"
#include "features/access/widgets/access_history_view.h"

#include <QVBoxLayout>

namespace oravela {

MemberAccessHistoryDialog::MemberAccessHistoryDialog(QWidget* context, qint64 memberId, const QString& name)
    : AppDialog(dialogParentFor(context))
    , m_history(new AccessHistoryView(memberId, 90, this))
{
    setObjectName(QStringLiteral("memberAccessHistoryDialog"));
    const QString title = QStringLiteral("Histórico de acesso — ") + name;
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 640)));
    // The height follows the window that holds the context, with 0.8 as the share asked for.
    // Without a context no height is fixed and the layout decides.
    if (const QWidget* window = context ? context->window() : nullptr)
        setFixedHeight(int(DialogMetrics::dialogHeight(window->height(), window->width(), 0.8)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    // A long name ends in "…" rather than pushing the title onto more lines.
    auto* titleText = new ElidedLabel(title);
    titleText->setObjectName(QStringLiteral("appDialogTitleText"));
    titleText->setFont(pixelFont(titleText->font(), 20, QFont::DemiBold));
    auto* heading = new AppDialogTitle(titleText, this);
    heading->setNamedIcon(QStringLiteral("history"), appColors().sage600);
    heading->setShowCloseButton(true);
    column->addWidget(heading);
    // The stretch gives the history all the height the title leaves.
    column->addWidget(m_history, 1);
}

// The name is taken by value so that the coroutine owns its copy and doesn't depend on the
// caller's string.
QCoro::Task<> MemberAccessHistoryDialog::show(QWidget* context, qint64 memberId, QString name)
{
    auto* dialog = new MemberAccessHistoryDialog(context, memberId, name);
    const QString key = dialogKey;
    QCoro::Task<std::optional<QVariant>> shown = runAppDialog(dialog, key);
    co_await std::move(shown);
}

} // namespace oravela

#include "moc_member_access_history_dialog.cpp"
