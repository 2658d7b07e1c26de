/*
 * Lets the user choose whether a new expense repeats, at what period, and either until stopped or
 * a number of times. Changes in the two select fields are copied into m_periodCode and
 * m_untilStopped, while the number is read from its field when recurrence() is called. The
 * until-stopped flag also decides whether the count field or the note about ending the recurrence
 * is on view.
 */
#include "features/financial/widgets/expense_recurrence_section.h"

#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/select/app_select_field.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The label is what the user reads; the code is the value the field reports, which ends up in
// m_periodCode.
QList<AppSelectOption> recurrencePeriodOptions()
{
    QList<AppSelectOption> options;
    for (const auto& [code, label] : expenseRecurrencePeriods())
        options.append(labeledValueOption(label, code));
    return options;
}

} // namespace

ExpenseRecurrenceSection::ExpenseRecurrenceSection(QWidget* parent)
    : QWidget(parent)
    , m_switch(new QCheckBox(QStringLiteral("É recorrente?"), this))
    , m_body(new QWidget(this))
    , m_period(new AppSelectField(QStringLiteral("Periodicidade"), m_body))
    , m_repeat(new AppSelectField(QStringLiteral("Repetir"), m_body))
    , m_count(new QLineEdit(QStringLiteral("12"), m_body))
    , m_countFrame(new AppFieldFrame(QStringLiteral("Quantidade de ocorrências"), m_count, m_body))
    , m_note(
          new QLabel(QStringLiteral("As próximas contas aparecem sozinhas no cronograma. Para parar, use Encerrar na "
                                    "aba Recorrência — o histórico fica."),
              m_body))
{
    setObjectName(QStringLiteral("expenseRecurrenceSection"));
    m_switch->setObjectName(QStringLiteral("expenseRecurrenceSwitch"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_switch);
    auto* subtitle
        = new QLabel(QStringLiteral("Repete a mesma conta (energia, aluguel) na frequência escolhida"), this);
    subtitle->setProperty("textRole", QStringLiteral("caption"));
    subtitle->setWordWrap(true);
    layout->addWidget(subtitle);
    layout->addWidget(m_body);

    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 8, 0, 0);
    body->setSpacing(8);
    auto* choices = new QHBoxLayout;
    choices->setSpacing(12);
    m_period->setObjectName(QStringLiteral("expenseRecurrencePeriod"));
    m_period->setOptions(recurrencePeriodOptions());
    // Set before the handler below is connected. The field starts from the member itself, so the
    // two agree without a signal.
    m_period->setValue(m_periodCode);
    m_repeat->setObjectName(QStringLiteral("expenseRecurrenceRepeat"));
    m_repeat->setOptions({ labeledValueOption(QStringLiteral("Até eu encerrar"), QStringLiteral("until_stopped")),
        labeledValueOption(QStringLiteral("Número certo de vezes"), QStringLiteral("count")) });
    // Has to agree with the initial m_untilStopped, which is true, since the handler that copies
    // the choice is not connected yet.
    m_repeat->setValue(QStringLiteral("until_stopped"));
    choices->addWidget(m_period, 1);
    choices->addWidget(m_repeat, 1);
    body->addLayout(choices);
    m_count->setObjectName(QStringLiteral("expenseRecurrenceCount"));
    // An empty field is allowed, so recurrence() can hand out an empty count.
    m_count->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), m_count));
    m_count->setInputMethodHints(Qt::ImhDigitsOnly);
    m_countFrame->setMaximumWidth(260);
    body->addWidget(m_countFrame);
    m_note->setProperty("textRole", QStringLiteral("muted"));
    m_note->setWordWrap(true);
    body->addWidget(m_note);
    m_body->hide();
    // Settles which of the two parts shows when the body first opens; a child keeps its own
    // visibility setting while its parent is hidden.
    showRepeat();

    // Unticking only hides the fields: period, repeat choice and count keep their values for the
    // next tick.
    connect(m_switch, &QCheckBox::toggled, this, [this](bool on) {
        m_body->setVisible(on);
        Q_EMIT toggled(on);
    });
    connect(m_period, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_periodCode = value.toString(); });
    connect(m_repeat, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // A value other than until_stopped, an empty one included, means a number of times. The
        // flag is updated before showRepeat() reads it.
        m_untilStopped = value.toString() == u"until_stopped";
        showRepeat();
    });
}

bool ExpenseRecurrenceSection::isOn() const { return m_switch->isChecked(); }

void ExpenseRecurrenceSection::setOn(bool on) { m_switch->setChecked(on); }

// Gives the choices whether or not the box is ticked, so isOn() has to be asked separately. The
// count is raw text and is passed on in until-stopped mode too: untouched fields give monthly,
// true and "12".
ExpenseRecurrence ExpenseRecurrenceSection::recurrence() const
{
    return { m_periodCode, m_untilStopped, m_count->text() };
}

void ExpenseRecurrenceSection::showRepeat()
{
    m_countFrame->setVisible(!m_untilStopped);
    m_note->setVisible(m_untilStopped);
}

} // namespace oravela

#include "moc_expense_recurrence_section.cpp"
