#include "core/widgets/fields/email_typo_hint.h"

#include "core/utils/email_typo.h"
#include "core/widgets/buttons/app_buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace oravela {

EmailTypoHint::EmailTypoHint(QLineEdit* edit, QWidget* field, QWidget* parent)
    : QWidget(parent)
    , m_edit(edit)
{
    setObjectName(QStringLiteral("emailTypoHint"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(field);
    // Made after the field has come in: a field made before the hint would otherwise follow "Corrigir" in the
    // Tab order.
    m_line = new QWidget(this);
    m_text = new QLabel(m_line);
    m_fix = makeTextButton(QStringLiteral("Corrigir"), m_line);
    auto* row = new QHBoxLayout(m_line);
    row->setContentsMargins(0, 0, 0, 0);
    // The suggestion is built from what was typed: shown as written, never as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setProperty("textRole", QStringLiteral("caption"));
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    m_fix->setMinimumHeight(28);
    row->addWidget(m_fix);
    column->addWidget(m_line);
    connect(edit, &QLineEdit::textChanged, this, &EmailTypoHint::refresh);
    connect(m_fix, &QPushButton::clicked, this, [this] {
        m_edit->setText(m_suggestion);
        // The button hides with the hint: the typing goes on in the address, not in the next field.
        m_edit->setFocus(Qt::OtherFocusReason);
        m_edit->end(false);
    });
    refresh();
}

QString EmailTypoHint::hintText() const { return m_line->isHidden() ? QString() : m_text->text(); }

void EmailTypoHint::refresh()
{
    const std::optional<QString> suggestion = suggestEmailFix(m_edit->text());
    m_suggestion = suggestion.value_or(QString());
    m_text->setText(suggestion ? QStringLiteral("Você quis dizer ") + *suggestion + u'?' : QString());
    m_line->setVisible(suggestion.has_value());
}

} // namespace oravela

#include "moc_email_typo_hint.cpp"
