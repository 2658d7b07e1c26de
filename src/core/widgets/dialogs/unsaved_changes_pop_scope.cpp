/*
 * Tracks whether a dialog's text fields differ from the texts they held when it was first shown,
 * and puts a question in the way of leaving while they do. Each text change leads to check, which
 * compares all texts with the baseline and updates m_dirty. The dialog's leave guard and the
 * registry of unsaved work both read that flag, and askToDiscard turns the user's answer into a
 * forced close. The baseline must be recorded before any change can count.
 */
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/state/unsaved_work_registry.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace oravela {

// The casts are tried in turn because the three editors share no text accessor. A null field fails
// every cast and gives an empty text. Rich text is compared as plain text, so a change of
// formatting alone is no difference.
QString editableFieldText(const QObject* field)
{
    if (auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    if (auto* rich = qobject_cast<const QTextEdit*>(field))
        return rich->toPlainText();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return plain->toPlainText();
    return {};
}

namespace {

// Connects to textChanged, which also fires when code sets the text, so a value filled in after
// the baseline counts as a change just like typing. An object of another type is left unconnected
// without notice.
template <typename Receiver> void onTextChanged(QObject* field, Receiver* receiver, void (Receiver::*slot)())
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        QObject::connect(line, &QLineEdit::textChanged, receiver, slot);
    else if (auto* rich = qobject_cast<QTextEdit*>(field))
        QObject::connect(rich, &QTextEdit::textChanged, receiver, slot);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        QObject::connect(plain, &QPlainTextEdit::textChanged, receiver, slot);
}

// The widgets are created without a parent; the layout installed on the dialog hands them over to
// it. Both buttons close with an explicit bool, which confirmDiscardChanges reads.
AppDialog* buildDiscardDialog(QWidget* context)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("discardChangesDialog"));
    dialog->setWindowTitle(QStringLiteral("Descartar alterações?"));
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 420)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(QStringLiteral("Descartar alterações?")));
    auto* text = new QLabel(QStringLiteral("Você tem alterações não salvas. Deseja descartá-las?"));
    text->setWordWrap(true);
    column->addWidget(text);
    QPushButton* keep = makeTextButton(QStringLiteral("Continuar editando"));
    QPushButton* discard = makeFilledButton(QStringLiteral("Descartar"));
    QObject::connect(keep, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    QObject::connect(discard, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    column->addWidget(new DialogActions({ keep, discard }));
    return dialog;
}

} // namespace

UnsavedChangesPopScope::UnsavedChangesPopScope(AppDialog* dialog, QList<QObject*> textFields)
    : QObject(dialog)
    , m_dialog(dialog)
{
    for (QObject* field : textFields) {
        m_fields.append(field);
        onTextChanged(field, this, &UnsavedChangesPopScope::check);
    }
    // The first callback says whether leaving may go on, the second asks the user when it may not.
    dialog->addLeaveGuard(
        this, [this] { return !m_dirty; }, [this] { askToDiscard(); });
    // A session that ends under the dialog closes it, and the notice of that end names the changes dropped.
    if (ProviderScope::hasCurrent()) {
        readProvider(unsavedWorkProvider)
            .add(
                this, [this] { return m_dirty; },
                [this] {
                    if (m_dialog)
                        m_dialog->forceReject();
                });
    }
    // A dialog already on screen sends no further Show event to wait for, so its baseline is taken
    // at once.
    if (dialog->isVisible())
        recordBaseline();
    else
        dialog->installEventFilter(this);
}

bool UnsavedChangesPopScope::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dialog && event->type() == QEvent::Show) {
        // Removed after the first Show: hiding and showing the dialog again would otherwise take
        // half-edited texts as the new baseline.
        m_dialog->removeEventFilter(this);
        recordBaseline();
    }
    return QObject::eventFilter(watched, event);
}

QStringList UnsavedChangesPopScope::currentTexts() const
{
    QStringList texts;
    // A destroyed field keeps its place as an empty text, so the list stays aligned with the
    // baseline. If it held "Ana" there, the next check finds the form changed.
    for (const QPointer<QObject>& field : m_fields)
        texts.append(field ? editableFieldText(field) : QString());
    return texts;
}

void UnsavedChangesPopScope::recordBaseline() { m_baseline = currentTexts(); }

void UnsavedChangesPopScope::check()
{
    // Texts loaded before the first show arrive here without a baseline and leave the form
    // unchanged.
    if (!m_baseline)
        return;
    // From a baseline of "Ana", typing "Anab" turns this true and deleting the "b" turns it false
    // again. Further typing in between emits nothing, as the state stays the same.
    const bool dirty = currentTexts() != *m_baseline;
    if (dirty == m_dirty)
        return;
    m_dirty = dirty;
    Q_EMIT dirtyChanged(dirty);
}

void UnsavedChangesPopScope::askToDiscard()
{
    // One question at a time: another attempt to leave while it is open is ignored.
    if (m_asking || !m_dialog)
        return;
    m_asking = true;
    whileAlive(
        this, confirmDiscardChanges(m_dialog),
        [this](bool discard) {
            m_asking = false;
            // m_dirty is still true here, so the leave guard would go on answering no; the close
            // therefore goes through forceReject.
            if (discard && m_dialog)
                m_dialog->forceReject();
        },
        [this](std::exception_ptr) { m_asking = false; });
}

QCoro::Task<bool> confirmDiscardChanges(QWidget* context)
{
    AppDialog* dialog = buildDiscardDialog(context);
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, UnsavedChangesPopScope::dialogKey);
    // Dismissing the question without a button counts as going on editing.
    co_return answer && answer->toBool();
}

} // namespace oravela

#include "moc_unsaved_changes_pop_scope.cpp"
