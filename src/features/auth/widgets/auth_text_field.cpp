/*
 * Stacks a label, a line edit and an error line, and forwards the edit's signals as the field's
 * own. validate() runs the validator and passes its message to setError(), whose showing or hiding
 * of the error line doubles as the record of validity that errorText() reads back. In the same way
 * the edit's echo mode is the only record of whether a password is hidden. A form calls
 * validateAndFocusFirstError() on its fields at submit.
 */
#include "features/auth/widgets/auth_text_field.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/field_affix.h"
#include "core/widgets/fields/form_validation.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace oravela {

AuthTextField::AuthTextField(const QString& label, std::optional<AuthIconKind> icon, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(label, this))
    , m_edit(new QLineEdit(this))
    , m_error(new QLabel(this))
{
    m_label->setBuddy(m_edit);
    QFont labelFont = m_label->font();
    labelFont.setWeight(QFont::Medium);
    m_label->setFont(labelFont);
    m_edit->setAccessibleName(label);
    m_edit->setMinimumHeight(48);
    if (icon)
        m_edit->addAction(AuthIcons::icon(*icon, appColors().inkMuted, 20), QLineEdit::LeadingPosition);
    m_error->setProperty("textRole", QStringLiteral("danger"));
    m_error->setWordWrap(true);
    m_error->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addWidget(m_error);

    // QLineEdit emits textEdited for the user's edits only, so setText() on this field raises no
    // signal here.
    connect(m_edit, &QLineEdit::textEdited, this, &AuthTextField::textEdited);
    connect(m_edit, &QLineEdit::returnPressed, this, &AuthTextField::submitted);
}

QString AuthTextField::text() const { return m_edit->text(); }

void AuthTextField::setText(const QString& text) { m_edit->setText(text); }

bool AuthTextField::validate()
{
    // Without a validator the message is empty, so the field counts as valid.
    setError(m_validator ? m_validator(m_edit->text()) : QString());
    // isHidden() tells whether the label itself was hidden, whatever its parents do. isVisible()
    // would also be false on a page not yet shown, and an invalid field would pass there.
    return m_error->isHidden();
}

QString AuthTextField::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

void AuthTextField::setError(const QString& message)
{
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    setStyleProperty(m_edit, "error", !message.isEmpty());
}

void AuthTextField::makePasswordField(bool withToggle)
{
    m_edit->setEchoMode(QLineEdit::Password);
    if (!withToggle || m_toggle)
        return;
    // A button of its own in the field's frame, not a line-edit action: Tab reaches it and Space presses it.
    m_toggle = new AppIconButton(AppIconKind::close, QStringLiteral("Mostrar ou ocultar senha"), nullptr, 20, 32);
    m_toggle->setObjectName(QStringLiteral("passwordVisibilityToggle"));
    new FieldAffix(m_edit, m_toggle, FieldAffix::Side::end);
    connect(m_toggle, &QAbstractButton::clicked, this, [this] {
        // The mode has to change before the icon is updated, as updateToggleIcon() reads it back
        // through isObscured().
        m_edit->setEchoMode(isObscured() ? QLineEdit::Normal : QLineEdit::Password);
        updateToggleIcon();
    });
    updateToggleIcon();
}

bool AuthTextField::isObscured() const { return m_edit->echoMode() == QLineEdit::Password; }

// An open eye while the text is hidden (press to show it), a crossed eye while it shows.
void AuthTextField::updateToggleIcon()
{
    // Needs m_toggle, so it is called only once makePasswordField() has created the button.
    m_toggle->setIconName(isObscured() ? QStringLiteral("visibility") : QStringLiteral("visibility_off"));
}

bool validateAndFocusFirstError(const QList<AuthTextField*>& fields)
{
    AuthTextField* firstInvalid = nullptr;
    for (AuthTextField* field : fields) {
        // validate() stands first so that it runs for each field, even after an invalid one was
        // found. If the second and third of three fields fail, both show their messages and the
        // second gets the focus.
        if (!field->validate() && !firstInvalid)
            firstInvalid = field;
    }
    if (!firstInvalid)
        return true;
    scrollFieldIntoView(firstInvalid);
    firstInvalid->edit()->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace oravela

#include "moc_auth_text_field.cpp"
