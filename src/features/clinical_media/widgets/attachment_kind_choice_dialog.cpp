/*
 * Asks what kind of file is being attached and closes with the value of the entry that was
 * clicked. The constructor builds the two entries in a scroll area and stores the width and height
 * they may take; showEvent() uses those figures to settle the scroll area's height just before the
 * dialog appears.
 */
#include "features/clinical_media/widgets/attachment_kind_choice_dialog.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_interactive_list_row.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

AttachmentKindChoiceDialog::AttachmentKindChoiceDialog(QWidget* context)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("attachmentKindDialog"));
    const QString title = QStringLiteral("O que você está anexando");
    setWindowTitle(title);
    // The 48 is the column's left and right margins, 24 each: a dialogWidth of 460 gives a dialog
    // 508 wide with 460 left for the entries.
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 460)) + 48);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(title));
    auto* scroll = new QScrollArea(this);
    // The content follows the width of the scroll area, so long texts wrap instead of running past
    // the edge, where no horizontal bar would reach them.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* entries = new QVBoxLayout(content);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(4);
    entries->addWidget(entry(QStringLiteral("exam"), QStringLiteral("biotech"), QStringLiteral("Exame"),
        QStringLiteral("Entra no histórico de exames do paciente, com tag e comparação por IA.")));
    entries->addWidget(entry(QStringLiteral("other"), QStringLiteral("attach_file"), QStringLiteral("Outro arquivo"),
        QStringLiteral("Fica anexado a este registro, como hoje.")));
    scroll->setWidget(content);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll = scroll;
    m_content = content;
    // Measured as if a scroll bar took its room: at the full width the entries are never taller.
    m_entriesWidth = int(DialogMetrics::dialogWidth(context, 460)) - scroll->verticalScrollBar()->sizeHint().width();
    const QWidget* window = dialogParentFor(context);
    // A window 800 high leaves 560 for the entries; one 300 high would leave 60, so the floor of
    // 160 applies. Without a window the limit is 520.
    m_room = window ? std::max(160, window->height() - 240) : 520;
    // On the dialog's own surface: setWidget() fills the content with the window colour.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(new DialogActions({ cancel }));
}

// As tall as the two entries, measured once the style has given the texts their fonts; it scrolls only on a
// window too low for them.
void AttachmentKindChoiceDialog::showEvent(QShowEvent* event)
{
    m_content->ensurePolished();
    // heightForWidth() returns -1 when the layout's height doesn't depend on its width; the size
    // hint then decides.
    const int needed = std::max(m_content->heightForWidth(m_entriesWidth), m_content->sizeHint().height());
    // Entries needing 300 with a room of 560 get 300 and no scroll bar. With a room of 160 they
    // get 160 and the bar may appear.
    m_scroll->setMinimumHeight(std::min(needed, m_room));
    m_scroll->setVerticalScrollBarPolicy(needed <= m_room ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    AppDialog::showEvent(event);
}

// The value names the row for lookup, as in "attachmentKind_exam", and is also the dialog's
// result, so changing it affects the code that reads that result.
QWidget* AttachmentKindChoiceDialog::entry(
    const QString& value, const QString& icon, const QString& title, const QString& subtitle)
{
    auto* row = new AppInteractiveListRow(makeWrappedLabel(title, nullptr), nullptr);
    row->setObjectName(QStringLiteral("attachmentKind_") + value);
    auto* leading = new QLabel;
    leading->setPixmap(iconPixmap(icon, currentAccent().primary, 24));
    row->setLeading(leading);
    row->setSubtitle(makeWrappedLabel(subtitle, nullptr, "caption"));
    row->setClickable(true);
    // The value is captured by copy because the reference parameter is gone by the time the row is
    // clicked.
    connect(row, &AppInteractiveListRow::clicked, this, [this, value] { closeWith(value); });
    return row;
}

} // namespace oravela

#include "moc_attachment_kind_choice_dialog.cpp"
