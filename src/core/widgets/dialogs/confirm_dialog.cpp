/*
 * Turns a ConfirmOptions into a dialog with two buttons and its answer into a bool. confirmAction
 * builds the dialog, then suspends in runAppDialog until an answer comes or the dialog ends
 * without one. Title, message, list, notes and buttons go into one column, and the size is
 * computed last, because the width depends on the finished buttons and the height on the text
 * wrapped at that width.
 */
#include "core/widgets/dialogs/confirm_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// As wide as the buttons need side by side (within the window), as tall as the wrapped title and text need
// at that width: a long question is never cut.
void fitConfirmDialog(AppDialog* dialog, QWidget* context, const DialogActions* actions, int asked)
{
    // Applies the style first, so the size hints below are measured with the final fonts and
    // paddings.
    dialog->ensurePolished();
    const QMargins margins = dialog->layout()->contentsMargins();
    const int buttons = actions->sizeHint().width() + margins.left() + margins.right();
    // Asking for the largest possible width leaves just the window's own limit in the result.
    const int room = int(DialogMetrics::dialogWidth(context, QWIDGETSIZE_MAX));
    // The window's limit wins over the buttons: with 420 granted for the asked width and buttons
    // needing 460, the dialog is 460 wide in a room of 800, but 340 in a room of 340.
    const int width = std::min(room, std::max(int(DialogMetrics::dialogWidth(context, asked)), buttons));
    dialog->setFixedWidth(width);
    // Wrapped labels get taller as they get narrower, so the height can be asked for only once the
    // width is settled.
    dialog->setMinimumHeight(dialog->layout()->totalHeightForWidth(width));
}

constexpr int confirmListMaxHeight = 240;

// The items a question is about, dense and scrolling past 240 px so the buttons stay on screen.
QWidget* buildConfirmList(const ConfirmOptions& options)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("confirmList"));
    // The body follows the viewport's width, so long titles wrap instead of running out of reach
    // sideways, where no scroll bar is shown.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    for (const ConfirmListRow& item : options.rows) {
        auto* row = new QWidget(body);
        row->setObjectName(QStringLiteral("confirmListRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        if (!options.rowIcon.isEmpty()) {
            auto* icon = new QLabel(row);
            icon->setPixmap(iconPixmap(options.rowIcon, appColors().inkMuted, 20));
            // Keeps the icon beside the first line when the title wraps or a subtitle follows.
            line->addWidget(icon, 0, Qt::AlignTop);
        }
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(makeWrappedLabel(item.title, row));
        if (!item.subtitle.isEmpty())
            texts->addWidget(makeWrappedLabel(item.subtitle, row, "caption"));
        line->addLayout(texts, 1);
        rows->addWidget(row);
    }
    scroll->setWidget(body);
    // The list lies on the dialog's own surface.
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget switches this on for the widget it takes, so it has to be switched
    // off after that call.
    body->setAutoFillBackground(false);
    body->adjustSize();
    // Three rows of 40 px with two gaps of 8 give a list of 136 px; ten rows would need 472, so
    // the list stops at 240 and scrolls.
    scroll->setFixedHeight(std::min(confirmListMaxHeight, body->sizeHint().height()));
    return scroll;
}

// Returns the dialog filled and sized but not yet shown; the caller has to run it. Labels and
// buttons created without a parent become the dialog's children through its layout and are
// destroyed with it.
AppDialog* buildConfirmDialog(QWidget* context, const ConfirmOptions& options)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("confirmDialog"));
    dialog->setWindowTitle(options.title);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    auto* title = new AppDialogTitle(options.title);
    if (!options.titleIcon.isEmpty())
        title->setNamedIcon(options.titleIcon, options.titleIconColor);
    column->addWidget(title);
    auto* text = new QLabel(options.message);
    text->setObjectName(QStringLiteral("confirmMessage"));
    // Questions quote names from the service; they are never markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    column->addWidget(text);
    if (!options.rows.isEmpty())
        column->addWidget(buildConfirmList(options));
    // HexArgb keeps the alpha that a plain name() would drop: a small note in half-transparent red
    // gets "color: #80ff0000; font-size: 12px;".
    for (const ConfirmNote& note : options.notes) {
        auto* paragraph = new QLabel(note.text);
        paragraph->setObjectName(QStringLiteral("confirmNote"));
        paragraph->setTextFormat(Qt::PlainText);
        paragraph->setWordWrap(true);
        // A sheet of its own: the application's draws every label in the ink colour over its palette.
        paragraph->setStyleSheet(
            QStringLiteral("color: %1;%2")
                .arg(note.color.name(QColor::HexArgb), note.small ? QStringLiteral(" font-size: 12px;") : QString()));
        column->addWidget(paragraph);
    }
    QPushButton* cancel = makeTextButton(options.cancelLabel);
    QPushButton* confirm = makeFilledButton(options.confirmLabel);
    // Style sheets match such properties when a widget is polished, so the variant is set before
    // fitConfirmDialog polishes the dialog.
    if (options.destructive)
        confirm->setProperty("variant", QStringLiteral("danger"));
    if (!options.confirmIcon.isEmpty())
        confirm->setIcon(themedIcon(options.confirmIcon, Qt::white));
    if (!options.confirmName.isEmpty())
        confirm->setObjectName(options.confirmName);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    auto* actions = new DialogActions({ cancel, confirm });
    column->addWidget(actions);
    fitConfirmDialog(dialog, context, actions, options.width);
    return dialog;
}

} // namespace

QCoro::Task<bool> confirmAction(QWidget* context, ConfirmOptions options)
{
    AppDialog* dialog = buildConfirmDialog(context, options);
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, confirmDialogKey);
    // False both for an explicit "no" and for a dialog that ended without an answer.
    co_return answer && answer->toBool();
}

} // namespace oravela
