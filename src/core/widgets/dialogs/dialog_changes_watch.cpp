#include "core/widgets/dialogs/dialog_changes_watch.h"

#include "core/state/provider_scope.h"
#include "core/state/unsaved_work_registry.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

namespace oravela {

namespace {

const char* const ignoredProperty = "unsavedChangesIgnored";

bool reachesField(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

bool isTextField(const QWidget* widget)
{
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (auto* rich = qobject_cast<const QTextEdit*>(widget))
        return !rich->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    return false;
}

// A check box, a radio button or a switch; a checkable push or tool button is a tab or a tool.
bool isCheckField(const QAbstractButton* button)
{
    return button->isCheckable() && !qobject_cast<const QPushButton*>(button)
        && !qobject_cast<const QToolButton*>(button);
}

QMetaProperty kitFieldValueProperty(const QWidget* widget)
{
    const QMetaProperty user = widget->metaObject()->userProperty();
    if (user.isValid() && QByteArray(user.enclosingMetaObject()->className()).startsWith("oravela::"))
        return user;
    return {};
}

// Whether the widget is a field, without reading its value (a long text's HTML) on every key.
bool isFormField(const QWidget* widget)
{
    if (widget->property(ignoredProperty).toBool() || qobject_cast<const QAbstractItemView*>(widget))
        return false;
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return isCheckField(button);
    return isTextField(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget) || kitFieldValueProperty(widget).isValid();
}

std::optional<QVariant> textFieldValue(const QWidget* widget)
{
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->isReadOnly() ? std::nullopt : std::optional<QVariant>(line->text());
    if (auto* rich = qobject_cast<const QTextEdit*>(widget))
        return rich->isReadOnly() ? std::nullopt : std::optional<QVariant>(rich->toHtml());
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->isReadOnly() ? std::nullopt : std::optional<QVariant>(plain->toPlainText());
    return std::nullopt;
}

} // namespace

void ignoreForUnsavedChanges(QWidget* widget) { widget->setProperty(ignoredProperty, true); }

std::optional<QVariant> formFieldValue(const QWidget* widget)
{
    if (!isFormField(widget))
        return std::nullopt;
    if (std::optional<QVariant> text = textFieldValue(widget))
        return text;
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->isChecked();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return QVariantList { combo->currentIndex(), combo->currentText() };
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return spin->text();
    // The kit's composite fields (select, date) name their value as their user property.
    return kitFieldValueProperty(widget).read(widget);
}

DialogChangesWatch::DialogChangesWatch(QDialog* dialog)
    : QObject(dialog)
    , m_dialog(dialog)
{
    dialog->installEventFilter(this);
    follow(dialog->isVisible());
}

bool DialogChangesWatch::isDirty() const
{
    for (const Reached& reached : m_reached) {
        if (!reached.field)
            continue;
        const std::optional<QVariant> now = formFieldValue(reached.field);
        if (now && *now != reached.value)
            return true;
    }
    return false;
}

void DialogChangesWatch::forgetChanges() { m_reached.clear(); }

void DialogChangesWatch::follow(bool shown)
{
    // Input is watched only while the dialog shows, at the application, since it goes to the fields.
    if (shown == m_following)
        return;
    m_following = shown;
    if (shown)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool DialogChangesWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dialog.data()) {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            follow(event->type() == QEvent::Show);
    } else if (reachesField(event->type())) {
        noteReached(watched);
    }
    return QObject::eventFilter(watched, event);
}

void DialogChangesWatch::reach(QWidget* field)
{
    if (m_reached.isEmpty() && !m_registered && ProviderScope::hasCurrent()) {
        // A session that ends under the dialog closes it, and the notice of that end counts what it dropped.
        m_registered = true;
        readProvider(unsavedWorkProvider)
            .add(
                this, [this] { return isDirty(); },
                [this] {
                    if (auto* dialog = qobject_cast<QDialog*>(m_dialog.data()))
                        dialog->QDialog::reject();
                });
    }
    m_reached.append({ field, formFieldValue(field).value_or(QVariant()) });
}

void DialogChangesWatch::noteReached(QObject* target)
{
    if (!target->isWidgetType() || !m_dialog)
        return;
    // The outermost field between the widget reached and the dialog (a select, not its inner drop-down); a
    // popup belongs to the field that opened it. Another dialog on the way keeps its own.
    QWidget* field = nullptr;
    for (auto* widget = static_cast<QWidget*>(target); widget; widget = widget->parentWidget()) {
        if (widget == m_dialog.data()) {
            if (!field)
                return;
            const bool known = std::any_of(
                m_reached.begin(), m_reached.end(), [field](const Reached& reached) { return reached.field == field; });
            if (!known)
                reach(field);
            return;
        }
        if (qobject_cast<QDialog*>(widget))
            return;
        if (isFormField(widget))
            field = widget;
    }
}

} // namespace oravela
