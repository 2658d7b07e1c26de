/*
 * Builds the scrolling first page of the execution form: an optional notice, the plan and dose
 * cards, the notes and the procedure's application text. Which cards exist is decided once, in the
 * constructor, from the form's composition. User input goes from a field into the shared
 * ExecutionForm and is then announced by edited(), with suppliesChanged() before it when a dose
 * change also altered the supplies. showTexts() goes the other way, copying the form into the
 * fields without raising those signals. The form is held by reference and must outlive the tab.
 */
#include "features/execution/widgets/execution_main_tab.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/text_area_length.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/select/app_select_field.h"
#include "features/execution/models/execution_form.h"
#include "features/execution/models/execution_numbers.h"
#include "features/execution/widgets/execution_label.h"
#include "features/execution/widgets/execution_materials_tab.h"
#include "features/execution/widgets/execution_notes_tab.h"
#include "features/stock/stock_input_formatters.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStringList>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The height is fixed from the font: with a line spacing of 17 px, 4 lines give 17 * 4 + 18 = 86
// px. Tab moves to the next field instead of entering a tab character.
QPlainTextEdit* mainTabTextArea(int lines, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + 18);
    return edit;
}

// Accepts null for a field that was not built. An equal text is left alone because setPlainText
// resets the cursor and the undo history; the blocker keeps textChanged from reporting a refresh
// as a user's edit.
void mainTabShow(QPlainTextEdit* edit, const QString& text)
{
    if (edit && edit->toPlainText() != text) {
        const QSignalBlocker quiet(edit);
        edit->setPlainText(text);
    }
}

} // namespace

ExecutionMainTab::ExecutionMainTab(ExecutionForm& form, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
    , m_notes(mainTabTextArea(4, nullptr))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    if (m_form.composition().compositionEdited) {
        auto* go = makeTextButton(QStringLiteral("Ver materiais"));
        connect(go, &QPushButton::clicked, this, &ExecutionMainTab::goToMaterials);
        layout->addWidget(executionEditedNotice(m_form, go, content));
    }
    if (m_form.composition().planLinked)
        layout->addWidget(buildPlan());
    if (m_form.tracksDosage())
        layout->addWidget(buildDose());
    // The notes field was created without a parent, before the scroll area's content existed, and
    // is handed over here.
    m_notes->setParent(content);
    layout->addWidget(new AppFieldFrame(QStringLiteral("Observações da execução"), m_notes, content));
    const QJsonObject procedure = m_form.composition().procedure.value_or(QJsonObject());
    // Read-only text from the procedure; when it is blank after trimming, the card is left out.
    // The mouse can select it for copying.
    if (const QString application = readText(procedure, u"application_notes").trimmed(); !application.isEmpty()) {
        auto* box = new QFrame(content);
        box->setObjectName(QStringLiteral("execucao-forma-de-aplicacao"));
        box->setProperty("appCard", true);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->addWidget(executionLabel(QStringLiteral("Forma de aplicação"), QStringLiteral("caption"), box));
        auto* text = executionLabel(application, QString(), box);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        boxLayout->addWidget(text);
        layout->addWidget(box);
    }
    layout->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    // Fills the fields before the notes' signal is connected, and after the cards are built, since
    // it also refreshes the dose card.
    showTexts();
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        m_form.texts.notes = m_notes->toPlainText();
        emit edited();
    });
}

// Puts the summary above everything else on the page and makes the page's content its parent. A
// second call would place its widget above the first. The notes fields do not match the search, as
// QPlainTextEdit is not a QScrollArea.
void ExecutionMainTab::addSummary(QWidget* summary)
{
    QWidget* content = findChild<QScrollArea*>()->widget();
    summary->setParent(content);
    qobject_cast<QVBoxLayout*>(content->layout())->insertWidget(0, summary);
}

void ExecutionMainTab::showTexts()
{
    mainTabShow(m_notes, m_form.texts.notes);
    mainTabShow(m_justification, m_form.texts.doseJustification);
    // m_dose and m_unit exist only when the form tracks a dosage, hence the null checks. An equal
    // text is skipped so that the cursor does not jump to the end.
    if (m_dose && m_dose->text() != m_form.texts.dose) {
        const QSignalBlocker quiet(m_dose);
        m_dose->setText(m_form.texts.dose);
    }
    // Units and dose hints come last, so they reflect the same form values as the texts above.
    if (m_unit)
        refreshUnits();
    if (m_dose)
        refreshDose();
}

QWidget* ExecutionMainTab::buildPlan()
{
    auto* box = new QFrame(this);
    box->setProperty("appCard", true);
    auto* layout = new QVBoxLayout(box);
    const std::optional<QJsonObject>& plan = m_form.composition().plan;
    layout->addWidget(executionIconTitle(QStringLiteral("card_membership"),
        plan ? readText(*plan, u"title", QStringLiteral("Plano de tratamento")) : QStringLiteral("Plano de tratamento"),
        box));
    // The execution can be linked to a plan whose record is absent; the card then keeps the
    // general title and says only that the session will be deducted on confirmation.
    if (!plan) {
        layout->addWidget(executionLabel(QStringLiteral("Será deduzida ao confirmar a execução."), QString(), box));
        return box;
    }
    // Each part appears only when its value is present: session 3 with 1 remaining reads "Sessão 3
    // · 1 restante", while 0 remaining reads "0 restantes". A missing key comes back as undefined
    // rather than null, so both are tested.
    QStringList parts;
    const QJsonValue session = plan->value(u"linked_session_number");
    if (!session.isNull() && !session.isUndefined())
        parts.append(QStringLiteral("Sessão ") + session.toVariant().toString());
    const QJsonValue remaining = plan->value(u"remaining_sessions");
    if (!remaining.isNull() && !remaining.isUndefined())
        parts.append(remaining.toVariant().toString()
            + (remaining.toDouble() == 1.0 ? QStringLiteral(" restante") : QStringLiteral(" restantes")));
    layout->addWidget(executionLabel(parts.join(QStringLiteral(" · ")), QStringLiteral("muted"), box));
    return box;
}

// Creates the dose fields and the two parts that refreshDose() shows or hides. The signals are
// connected at the end, when the widgets their handlers touch exist.
QWidget* ExecutionMainTab::buildDose()
{
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("controle-de-dosagem"));
    box->setProperty("appCard", true);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(executionIconTitle(QStringLiteral("medication"), QStringLiteral("Controle de Dosagem"), box));
    auto* row = new QHBoxLayout;
    m_dose = new QLineEdit(box);
    installInputFormatter(m_dose, stockQuantityInputFormatter());
    m_unit = new AppSelectField(QStringLiteral("Unidade"), box);
    m_unit->setSortByLabel(false);
    row->addWidget(new AppFieldFrame(QStringLiteral("Quantidade"), m_dose, box), 2);
    row->addWidget(m_unit, 1);
    layout->addLayout(row);
    // Shown only when the form has a suggestion: a last dose of 20, an increment of 5 and a
    // suggested 25 in UI read "+5 UI sobre a última dose (20) = 25 UI".
    if (const auto& suggestion = m_form.suggestion()) {
        const QString unit = m_form.texts.doseUnit.trimmed();
        auto* line = executionLabel(QStringLiteral("Sugestão de aumento: +")
                + executionQuantityText(suggestion->increment) + u' ' + unit + QStringLiteral(" sobre a última dose (")
                + executionQuantityText(suggestion->lastDose) + QStringLiteral(") = ")
                + executionQuantityText(suggestion->suggested) + u' ' + unit,
            QString(), box);
        line->setObjectName(QStringLiteral("dosagem-sugestao"));
        layout->addWidget(line);
    }
    m_linked = executionLabel({}, QStringLiteral("muted"), box);
    layout->addWidget(m_linked);
    m_justification = mainTabTextArea(2, box);
    keepTextAreaLines(m_justification, 1, 2);
    keepTextAreaLength(m_justification, 1000);
    auto* justification = new AppFieldFrame(QStringLiteral("Justificativa da dose *"), m_justification, box);
    justification->setHelperText(QStringLiteral("A dose está fora da sugestão. Sai na guia de execução."));
    justification->setObjectName(QStringLiteral("dosagem-justificativa"));
    // The whole frame is remembered, not just the text area, so that label, helper text and field
    // are hidden together.
    m_justificationBox = justification;
    layout->addWidget(justification);
    if (!m_form.composition().dosageHistory.isEmpty()) {
        layout->addWidget(
            executionLabel(QStringLiteral("Histórico de Dosagens Anteriores"), QStringLiteral("muted"), box));
        layout->addWidget(new DividerLine(box));
        for (const QJsonObject& entry : m_form.composition().dosageHistory)
            layout->addWidget(executionLabel(executionShortDate(entry.value(u"date")) + QStringLiteral("  ")
                    + entry.value(u"dosage_amount").toVariant().toString() + u' ' + readText(entry, u"dosage_unit"),
                QStringLiteral("caption"), box));
    }
    // textEdited fires for the user's typing and not for setText. suppliesChanged() goes out only
    // when setDose reports a change there, and edited() follows in either case.
    connect(m_dose, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_form.setDose(text))
            emit suppliesChanged();
        refreshDose();
        emit edited();
    });
    connect(m_unit, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (m_form.setDoseUnit(value.toString()))
            emit suppliesChanged();
        refreshDose();
        emit edited();
    });
    // Stores the justification as typed; hiding the field later does not clear it from the form.
    connect(m_justification, &QPlainTextEdit::textChanged, this, [this] {
        m_form.texts.doseJustification = m_justification->toPlainText();
        emit edited();
    });
    return box;
}

// Brings the link text and the justification field in line with the form after a dose or unit
// change. The sentence names the linked material and is rewritten only when a supply row is found;
// its visibility depends on doseLinked() alone.
void ExecutionMainTab::refreshDose()
{
    const std::optional<int> row = m_form.dosageSupplyRow();
    m_linked->setVisible(m_form.doseLinked());
    if (row)
        m_linked->setText(QStringLiteral("Ligado à aba Materiais: mudar aqui muda a quantidade de ")
            + readText(m_form.supplies.line(*row).record, u"item_name", QStringLiteral("insumo"))
            + QStringLiteral(" lá, e o contrário também."));
    m_justificationBox->setVisible(m_form.doseNeedsJustification());
}

// Rebuilds the choices around the form's unit. One outside the five fixed units, such as "gotas",
// is appended so that it remains selectable; the comparison is case-sensitive, so "ML" would be
// listed beside "ml".
void ExecutionMainTab::refreshUnits()
{
    QStringList units { QStringLiteral("UI"), QStringLiteral("ml"), QStringLiteral("mg"), QStringLiteral("mcg"),
        QStringLiteral("unidades") };
    const QString current = m_form.texts.doseUnit.trimmed();
    if (!current.isEmpty() && !units.contains(current))
        units.append(current);
    QList<AppSelectOption> options;
    for (const QString& unit : units)
        options.append({ unit, unit });
    // Without the blocker, replacing the options or the value could reach the valueChanged
    // handler, which would write to the form and announce an edit the user never made.
    const QSignalBlocker quiet(m_unit);
    m_unit->setOptions(options);
    // An empty unit is passed as a null value, meaning nothing is selected.
    m_unit->setValue(current.isEmpty() ? QVariant() : QVariant(current));
}

} // namespace oravela

#include "moc_execution_main_tab.cpp"
