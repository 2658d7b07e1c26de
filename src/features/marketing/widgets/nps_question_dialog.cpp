/*
 * Builds the form for one survey question and turns what was typed into a JSON object. The
 * constructor fills the widgets from the stored question, or from fallbacks for a new one, and the
 * chosen type decides which of two extra sections is visible. The choices live in a string list
 * that is the source for their rows, so a change edits the list first and then redraws. Confirming
 * runs the checks and builds the result, and the dialog closes with it only when they pass; the
 * coroutine at the end unwraps that answer for the caller.
 */
#include "features/marketing/widgets/nps_question_dialog.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/select/app_select_field.h"
#include "features/marketing/models/nps_survey_rules.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <variant>

namespace oravela {

namespace {

QLineEdit* npsQuestionLine(const QString& text, const QString& name)
{
    auto* line = new QLineEdit(text);
    line->setObjectName(name);
    return line;
}

// The fallback stands in when the stored value gives no whole number, so a new question opens with
// text in its scale fields instead of blanks.
QString npsQuestionNumberText(const QJsonObject& question, QStringView key, int fallback)
{
    const std::optional<qint64> value = jsonWholePart(question.value(key));
    return QString::number(value.value_or(fallback));
}

} // namespace

// A new question is held as an empty object, so the reads below need no separate branch: each
// missing key takes its fallback.
NpsQuestionDialog::NpsQuestionDialog(QWidget* context, std::optional<QJsonObject> existing)
    : AppFormDialog(context, existing ? QStringLiteral("Editar pergunta") : QStringLiteral("Nova pergunta"))
    , m_existing(existing.value_or(QJsonObject()))
{
    setObjectName(QStringLiteral("npsQuestionDialog"));
    // Choices stored as something other than text are converted, so a stored number 3 is listed as
    // "3" and goes back as a string when confirmed.
    for (const QJsonValue& option : m_existing.value(u"options").toArray())
        m_options.append(option.isString() ? option.toString() : option.toVariant().toString());
    m_label = npsQuestionLine(readText(m_existing, u"label"), QStringLiteral("npsQuestionLabel"));
    m_labelFrame = new AppFieldFrame(QStringLiteral("Pergunta *"), m_label);
    fields()->addField(m_labelFrame);
    m_type = new AppSelectField(QStringLiteral("Tipo"));
    m_type->setObjectName(QStringLiteral("npsQuestionType"));
    QList<AppSelectOption> types;
    for (const auto& [value, label] : npsQuestionTypes())
        types.append({ value, label });
    m_type->setOptions(types);
    // A new question starts as "textarea"; the "text" fallback in type() is a different one, for a
    // select field without a value.
    m_type->setValue(readText(m_existing, u"field_type", QStringLiteral("textarea")));
    fields()->addField(m_type);
    auto* required = new AppSwitchRow(QStringLiteral("Obrigatória"), QString(), nullptr);
    m_required = required->toggle();
    m_required->setObjectName(QStringLiteral("npsQuestionRequired"));
    m_required->setChecked(readBool(m_existing, u"required"));
    fields()->addFullWidthField(required);
    addTypeSections();
    // The sections must exist before this point, because showType() uses both pointers. The value
    // was set before the connection was made, so the direct call below gives the first visibility.
    connect(m_type, &AppSelectField::valueChanged, this, &NpsQuestionDialog::showType);
    showType();

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* confirm = makeFilledButton(QStringLiteral("Confirmar"));
    confirm->setObjectName(QStringLiteral("npsQuestionConfirm"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // When confirmed() gives none, the dialog stays open and keeps what was typed.
    connect(confirm, &QPushButton::clicked, this, [this] {
        if (const std::optional<QJsonObject> question = confirmed())
            closeWith(*question);
    });
    setActions({ cancel, confirm });
    // Focus is set from the event loop, once the constructor has returned. With the field as
    // context object, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_label, [label = m_label] { label->setFocus(Qt::OtherFocusReason); });
}

// Both sections are built whatever the type is and are merely hidden later, so switching from a
// scale to a list and back keeps the typed ends. What the result contains is decided in
// confirmed().
void NpsQuestionDialog::addTypeSections()
{
    m_optionsSection = new QWidget;
    auto* options = new QVBoxLayout(m_optionsSection);
    options->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(QStringLiteral("Opções *"));
    heading->setProperty("textRole", QStringLiteral("titleSmall"));
    options->addWidget(heading);
    m_noOptions = new QLabel(QStringLiteral("Adicione pelo menos uma opção."));
    m_noOptions->setObjectName(QStringLiteral("npsQuestionNoOptions"));
    m_noOptions->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().danger.name()));
    options->addWidget(m_noOptions);
    m_optionRows = new QVBoxLayout;
    options->addLayout(m_optionRows);
    auto* addRow = new QHBoxLayout;
    m_newOption = npsQuestionLine(QString(), QStringLiteral("npsQuestionNewOption"));
    m_newOption->setPlaceholderText(QStringLiteral("Nova opção..."));
    connect(m_newOption, &QLineEdit::returnPressed, this, &NpsQuestionDialog::addOption);
    addRow->addWidget(m_newOption, 1);
    auto* add = makeTextButton(QStringLiteral("Adicionar"));
    add->setObjectName(QStringLiteral("npsQuestionAddOption"));
    connect(add, &QPushButton::clicked, this, &NpsQuestionDialog::addOption);
    addRow->addWidget(add);
    options->addLayout(addRow);
    fields()->addFullWidthField(m_optionsSection);

    m_scaleSection = new QWidget;
    auto* scale = new QGridLayout(m_scaleSection);
    scale->setContentsMargins(0, 0, 0, 0);
    m_min = npsQuestionLine(npsQuestionNumberText(m_existing, u"min", 1), QStringLiteral("npsQuestionMin"));
    m_max = npsQuestionLine(npsQuestionNumberText(m_existing, u"max", 5), QStringLiteral("npsQuestionMax"));
    m_min->setInputMethodHints(Qt::ImhDigitsOnly);
    m_max->setInputMethodHints(Qt::ImhDigitsOnly);
    // This frame is kept in a member because it shows the message for the scale as a whole, also
    // when the maximum is at fault.
    m_minFrame = new AppFieldFrame(QStringLiteral("Mínimo"), m_min);
    scale->addWidget(m_minFrame, 0, 0);
    scale->addWidget(new AppFieldFrame(QStringLiteral("Máximo"), m_max), 0, 1);
    m_minLabel = npsQuestionLine(readText(m_existing, u"min_label"), QStringLiteral("npsQuestionMinLabel"));
    m_maxLabel = npsQuestionLine(readText(m_existing, u"max_label"), QStringLiteral("npsQuestionMaxLabel"));
    scale->addWidget(new AppFieldFrame(QStringLiteral("Rótulo do mínimo (opcional)"), m_minLabel), 1, 0);
    scale->addWidget(new AppFieldFrame(QStringLiteral("Rótulo do máximo (opcional)"), m_maxLabel), 1, 1);
    fields()->addFullWidthField(m_scaleSection);
    showOptions();
}

// A select field without a value counts as "text", so callers get a usable type name.
QString NpsQuestionDialog::type() const
{
    const QVariant value = m_type->value();
    return value.isNull() ? QStringLiteral("text") : value.toString();
}

// A type other than "select" and "scale" hides both sections.
void NpsQuestionDialog::showType()
{
    m_optionsSection->setVisible(type() == u"select");
    m_scaleSection->setVisible(type() == u"scale");
}

// Rebuilds the rows from m_options, so it must follow each change to that list.
void NpsQuestionDialog::showOptions()
{
    // A layout item does not own its widget, so the row and the item are deleted separately.
    while (QLayoutItem* item = m_optionRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int index = 0; index < m_options.size(); ++index) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        // A long choice is cut, never widening the dialog past the window.
        auto* text = new ElidedLabel(m_options.at(index));
        text->setObjectName(QStringLiteral("npsQuestionOption"));
        layout->addWidget(text, 1);
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover opção"));
        // The index is captured by value and is right just for the present list. With three
        // choices, removing index 0 moves the last one from 2 to 1, which is why the rows are
        // built anew after a removal.
        connect(remove, &AppIconButton::clicked, this, [this, index] {
            m_options.removeAt(index);
            showOptions();
        });
        layout->addWidget(remove);
        m_optionRows->addWidget(row);
    }
    m_noOptions->setVisible(m_options.isEmpty());
}

// Blank input is ignored and leaves the field as it is. Equal choices are not filtered, so adding
// the same text twice gives two rows.
void NpsQuestionDialog::addOption()
{
    const QString option = m_newOption->text().trimmed();
    if (option.isEmpty())
        return;
    m_options.append(option);
    m_newOption->clear();
    showOptions();
}

std::optional<QJsonObject> NpsQuestionDialog::confirmed()
{
    const QString label = m_label->text().trimmed();
    // Both messages are set or cleared on each attempt, so an error from an earlier try does not
    // linger after the text or the type was changed.
    m_labelFrame->setErrorText(label.isEmpty() ? QStringLiteral("Escreva a pergunta.") : QString());
    m_minFrame->setErrorText(QString());
    if (label.isEmpty())
        return std::nullopt;
    const QString kind = type();
    // No message is set here, since the notice in the choices section is already visible while the
    // list is empty.
    if (kind == u"select" && m_options.isEmpty())
        return std::nullopt;
    // Starting from the stored question keeps keys unknown to this dialog. The five keys that
    // depend on the type are dropped first and added back as needed: a list turned into a text
    // question thus loses its old "options".
    QJsonObject question = m_existing;
    for (const char16_t* key : { u"options", u"min", u"max", u"min_label", u"max_label" })
        question.remove(QStringView(key));
    question.insert(QStringLiteral("field_type"), kind);
    question.insert(QStringLiteral("label"), label);
    question.insert(QStringLiteral("required"), m_required->isChecked());
    if (kind == u"select")
        question.insert(QStringLiteral("options"), QJsonArray::fromStringList(m_options));
    if (kind == u"scale") {
        // The result holds either the two ends or the message explaining why they were refused, so
        // the error must be ruled out before the ends are read.
        const auto ends = npsScaleEnds(m_min->text(), m_max->text());
        if (const QString* error = std::get_if<QString>(&ends)) {
            m_minFrame->setErrorText(*error);
            return std::nullopt;
        }
        const NpsScaleEnds scale = std::get<NpsScaleEnds>(ends);
        question.insert(QStringLiteral("min"), scale.min);
        question.insert(QStringLiteral("max"), scale.max);
        // A blank end label leaves its key out instead of storing empty text; clearing a stored
        // label therefore removes it.
        if (const QString text = m_minLabel->text().trimmed(); !text.isEmpty())
            question.insert(QStringLiteral("min_label"), text);
        if (const QString text = m_maxLabel->text().trimmed(); !text.isEmpty())
            question.insert(QStringLiteral("max_label"), text);
    }
    return question;
}

QCoro::Task<std::optional<QJsonObject>> showNpsQuestionDialog(QWidget* context, std::optional<QJsonObject> existing)
{
    auto* dialog = new NpsQuestionDialog(context, std::move(existing));
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, NpsQuestionDialog::dialogKey);
    // An answer that cannot be read as a JSON object is treated like a cancel.
    if (!answer || !answer->canConvert<QJsonObject>())
        co_return std::nullopt;
    co_return answer->toJsonObject();
}

} // namespace oravela

#include "moc_nps_question_dialog.cpp"
