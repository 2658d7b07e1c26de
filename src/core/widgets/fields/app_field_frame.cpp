/*
 * Stacks a label, an input and a note, and decides what the note says. Helper and error texts are
 * stored apart, and updateNote shows the error while there is one and the helper otherwise, so
 * clearing an error brings the helper back. Validation feeds the same path: validate runs the
 * validator and passes its message to setErrorText, which also marks the input's boxes through the
 * "error" property.
 */
#include "core/widgets/fields/app_field_frame.h"

#include "core/theme/app_theme.h"
#include "core/widgets/fields/app_field_box.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace oravela {

AppFieldFrame::AppFieldFrame(const QString& label, QWidget* input, QWidget* parent)
    : QWidget(parent)
    , m_input(input)
    , m_label(new QLabel(label, this))
    , m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("appFieldFrame"));
    m_label->setObjectName(QStringLiteral("appFieldLabel"));
    m_label->setProperty("textRole", QStringLiteral("caption"));
    // A hidden label takes neither height nor spacing in the column, so an unlabelled field starts
    // at its input.
    m_label->setVisible(!label.isEmpty());
    m_note->setObjectName(QStringLiteral("appFieldNote"));
    m_note->setProperty("textRole", QStringLiteral("caption"));
    m_note->setWordWrap(true);
    QFont small = m_note->font();
    small.setPixelSize(12); // the danger role of the style sheet sets only the colour
    m_note->setFont(small);
    m_note->hide();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_label);
    column->addWidget(input);
    column->addWidget(m_note);
    // Giving the frame focus gives it to the input.
    setFocusProxy(input);
}

QString AppFieldFrame::label() const { return m_label->text(); }

void AppFieldFrame::setLabel(const QString& label)
{
    m_label->setText(label);
    m_label->setVisible(!label.isEmpty());
}

void AppFieldFrame::setHighlighted(bool highlighted) { setStyleProperty(m_label, "highlighted", highlighted); }

void AppFieldFrame::setHelperText(const QString& text, int maxLines)
{
    m_helper = text;
    m_helperMaxLines = maxLines;
    updateNote();
}

QString AppFieldFrame::helperText() const { return m_helper; }

void AppFieldFrame::setValidator(Validator validator, bool validateOnEdit)
{
    // Only stored here: nothing is checked until validate is called or the user edits.
    m_validator = std::move(validator);
    if (!validateOnEdit)
        return;
    // Named first: a range-for over `list << x` would walk a temporary that is already gone.
    QList<QLineEdit*> edits = m_input->findChildren<QLineEdit*>();
    // findChildren looks only below the input, so the input itself is added; the cast gives null
    // when it is not a line edit, hence the test in the loop.
    edits.append(qobject_cast<QLineEdit*>(m_input));
    for (QLineEdit* edit : std::as_const(edits)) {
        if (edit)
            connect(edit, &QLineEdit::textEdited, this, &AppFieldFrame::validate);
    }
}

bool AppFieldFrame::validate()
{
    // Without a validator the field is valid, and any error set by hand is cleared. An empty
    // message still returns false, though no note is shown for it.
    const std::optional<QString> error = m_validator ? m_validator() : std::nullopt;
    setErrorText(error.value_or(QString()));
    return !error;
}

void AppFieldFrame::setErrorText(const QString& error)
{
    // Validation can run at each keystroke; an unchanged message skips the restyling and the note.
    if (error == m_error)
        return;
    m_error = error;
    setErrorState(m_input, !error.isEmpty());
    updateNote();
}

void AppFieldFrame::updateNote()
{
    const bool error = !m_error.isEmpty();
    setStyleProperty(m_note, "textRole", error ? QStringLiteral("danger") : QStringLiteral("caption"));
    QString text = error ? m_error : m_helper;
    // Counts line breaks, not wrapped lines: with a limit of 2, "a\nb\nc" becomes "a\nb". Zero
    // shows the whole helper, and an error is never cut.
    if (!error && m_helperMaxLines > 0)
        text = text.section(u'\n', 0, m_helperMaxLines - 1);
    m_note->setText(text);
    const bool shown = !text.isEmpty();
    // Asked relative to the frame, as isVisible would be false for a note in a window not shown
    // yet.
    if (m_note->isVisibleTo(this) == shown)
        return;
    m_note->setVisible(shown);
    // The row holding the field shrinks back once the note is gone.
    updateGeometry();
}

void setErrorState(QWidget* widget, bool error)
{
    // The boxes that draw the border, wherever the input keeps them.
    QList<QWidget*> targets { widget };
    // Composite inputs can match more than once: a spin box and the line edit inside it are both
    // marked. AppFieldBox reads the property when it paints.
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(child) || qobject_cast<AppFieldBox*>(child) || qobject_cast<QComboBox*>(child)
            || qobject_cast<QAbstractSpinBox*>(child) || qobject_cast<QTextEdit*>(child)
            || qobject_cast<QPlainTextEdit*>(child))
            targets.append(child);
    }
    for (QWidget* target : targets)
        setStyleProperty(target, "error", error);
}

} // namespace oravela

#include "moc_app_field_frame.cpp"
