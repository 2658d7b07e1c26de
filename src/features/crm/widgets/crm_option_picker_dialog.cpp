/*
 * Offers a list of labelled entries and gives back the id of the one clicked. A click closes the
 * dialog at once with that id, so there is no button to confirm; pickCrmOption runs the dialog and
 * turns its answer into a string.
 */
#include "features/crm/widgets/crm_option_picker_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/plain_button_text.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

CrmOptionPickerDialog::CrmOptionPickerDialog(
    QWidget* context, const QList<QPair<QString, QString>>& options, const QString& title)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("crmOptionPicker"));
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 360)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(8);
    column->addWidget(new AppDialogTitle(title));
    auto* list = new QWidget;
    auto* entries = new QVBoxLayout(list);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(2);
    for (const auto& [id, label] : options) {
        // A plain row of the list, its text at the start as in a menu.
        QPushButton* entry = makeTextButton(plainButtonText(label), list);
        entry->setProperty("variant", QStringLiteral("menuItem"));
        entry->setObjectName(QStringLiteral("crmOptionEntry"));
        // The id is copied, since the options are passed by reference and may be gone before a
        // click.
        connect(entry, &QPushButton::clicked, this, [this, id] { closeWith(id); });
        entries->addWidget(entry);
    }
    // Takes the spare height, so a short list stays at the top instead of spreading out.
    entries->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    // The limit is on the list alone: a long one scrolls while the title stays in place.
    scroll->setMaximumHeight(420);
    column->addWidget(scroll);
}

// The arguments are taken by value because this is a coroutine, and references to a caller's
// temporaries could dangle once it suspends.
QCoro::Task<std::optional<QString>> pickCrmOption(
    QWidget* context, QList<QPair<QString, QString>> options, QString title)
{
    QCoro::Task<std::optional<QVariant>> asking
        = runAppDialog(new CrmOptionPickerDialog(context, options, title), CrmOptionPickerDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(asking);
    // Dismissed without a pick, which stays distinct from any id, even an empty one.
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_crm_option_picker_dialog.cpp"
