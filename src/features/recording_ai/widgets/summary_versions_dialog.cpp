/*
 * Lays out one row per summary version in a scrolling dialog and waits, as a coroutine, for the
 * user's answer. A press on a version's button closes the dialog with that version's text, while
 * "Fechar" rejects it. Both ends come back through runAppDialog as an optional QVariant, which is
 * turned into the optional text the caller awaits.
 */
#include "features/recording_ai/widgets/summary_versions_dialog.h"

#include "core/theme/app_breakpoints.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/recording_ai/models/recording_ai_rules.h"
#include "features/recording_ai/widgets/markdown_view.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

QCoro::Task<std::optional<QString>> showSummaryVersionsDialog(QWidget* context, JsonList versions, bool canUse)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("summaryVersionsDialog"));
    // The application's window, not the recording dialog it opens over.
    const QWidget* window = AppBreakpoints::applicationWindow(dialog);
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(dialog, 720)));
    // With no application window to measure, the height is worked out as if for one 1366 wide and
    // 768 high.
    dialog->setFixedHeight(
        int(DialogMetrics::dialogHeight(window ? window->height() : 768, window ? window->width() : 1366, 0.7)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 20);
    column->addWidget(new AppDialogTitle(QStringLiteral("Versões do resumo"), dialog));
    auto* scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    for (int i = 0; i < versions.size(); ++i) {
        const QJsonObject& version = versions[i];
        // Dividers go between versions only: three versions get two lines, and none stands above
        // the first.
        if (i > 0)
            rows->addWidget(new DividerLine(list));
        rows->addWidget(makeWrappedLabel(recording_ai::outputCaption(version), list, "caption"));
        if (canUse) {
            QPushButton* use = makeTextButton(QStringLiteral("Usar esta versão"), list);
            // The click comes after this loop has ended, so the lambda keeps its own copy of the
            // text instead of the loop's reference.
            const QString content = version.value(u"content").toString();
            QObject::connect(use, &QPushButton::clicked, dialog, [dialog, content] { dialog->closeWith(content); });
            rows->addWidget(use, 0, Qt::AlignLeft);
        }
        rows->addWidget(makeMarkdownBlock(version.value(u"content").toString(), list));
    }
    // Takes up the spare height, so that a short list stays at the top of the resizable scroll
    // area.
    rows->addStretch();
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
    column->addWidget(new DialogActions({ close }, dialog));
    auto shown = runAppDialog(dialog, summaryVersionsDialogKey);
    const std::optional<QVariant> answer = co_await std::move(shown);
    // No answer means nothing was picked; a picked version whose content is empty still answers,
    // with an empty string.
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela
