/*
 * Small parts shared by the plan editor's widgets: input fields, buttons, cards, a content holder
 * that is replaced as a whole, and a hook that redraws after the editor changes. A step keeps its
 * content in a QPointer, renews it on each redraw and fills the column it gets back. The hook
 * queues the redraw, so several changes in a row cost one, and none runs inside the signal that
 * caused it.
 */
#include "features/treatment_plans/widgets/plan_widget_parts.h"

#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/treatment_plans/models/plan_editor.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

QLineEdit* makePlanMoneyEdit(const QString& objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setPlaceholderText(QStringLiteral("R$ 0,00"));
    installInputFormatter(edit, AppMasks::currency());
    return edit;
}

QLineEdit* makePlanDigitsEdit(const QString& objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    installInputFormatter(edit, AppMasks::digitsOnly());
    return edit;
}

void setPlanEditText(QLineEdit* edit, const QString& text)
{
    // The same text is left alone, because writing it again could move the cursor while the user
    // types.
    if (edit->text() != text)
        setMaskedText(edit, text);
}

QPushButton* makePlanIconButton(const QString& label, const QString& icon, bool filled, QWidget* parent)
{
    QPushButton* button = filled ? makeFilledButton(label, parent) : makeOutlinedButton(label, parent);
    const AppColorsExt& colors = appColors();
    button->setIcon(themedIcon(icon, filled ? colors.surface : colors.ink));
    return button;
}

QWidget* makePlanCard(const QString& objectName, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(objectName);
    card->setProperty("appCard", true);
    return card;
}

void retirePlanContent(QPointer<QWidget>& content)
{
    // Null when nothing was built yet, or when the content was already destroyed along with its
    // owner.
    if (!content)
        return;
    // Hidden at once, since deletion waits for the event loop and the old content would show
    // beside the new until then.
    content->hide();
    // Deferred because the call may come from a button inside this very content.
    content->deleteLater();
    content = nullptr;
}

// Adds the new content at the end of the layout, after whatever is already there.
QVBoxLayout* renewPlanContent(QPointer<QWidget>& content, QWidget* owner, QLayout* layout)
{
    retirePlanContent(content);
    content = new QWidget(owner);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    layout->addWidget(content);
    return column;
}

void redrawAfterPlanChanges(QWidget* owner, const PlanEditor& editor, std::function<void()> redraw)
{
    // Shared because both connections below hold their own copy of the lambda and must see the
    // same flag: a changed followed at once by a busyChanged gives one redraw.
    const auto queued = std::make_shared<bool>(false);
    const auto queue = [owner, queued, redraw = std::move(redraw)] {
        if (std::exchange(*queued, true))
            return;
        // With the owner as context, a queued call is dropped if the owner is destroyed before it
        // runs.
        QMetaObject::invokeMethod(
            owner,
            [queued, redraw] {
                *queued = false;
                // Runs after the flag is cleared, so a change made during the redraw queues
                // another one instead of being lost.
                redraw();
            },
            Qt::QueuedConnection);
    };
    QObject::connect(&editor, &PlanEditor::changed, owner, queue);
    QObject::connect(&editor, &PlanEditor::busyChanged, owner, queue);
}

} // namespace oravela
