#include "features/marketing/widgets/form_question_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/select/app_select_field.h"
#include "features/marketing/models/marketing_form_fields.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

QWidget* questionCardRow(QWidget* parent, QHBoxLayout** row)
{
    auto* holder = new QWidget(parent);
    *row = new QHBoxLayout(holder);
    (*row)->setContentsMargins(0, 0, 0, 0);
    (*row)->setSpacing(8);
    return holder;
}

// A scale's end as typed: whole numbers only; an empty input is no end (the builder's check names it).
QJsonValue questionCardScaleEnd(const QLineEdit* input)
{
    bool ok = false;
    const int value = input->text().trimmed().toInt(&ok);
    return ok ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QPushButton* questionCardTextButton(const QString& text, const QString& icon, QWidget* parent)
{
    QPushButton* button = makeTextButton(text, parent);
    button->setIcon(themedIcon(icon, appColors().inkSoft));
    return button;
}

} // namespace

FormQuestionCard::FormQuestionCard(const QJsonObject& question, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("formQuestionCard"));
    applyBorder();
    const MarketingQuestion read = readMarketingQuestion(question);
    m_typeKey = read.type;
    m_extrasShown = !read.placeholder.trimmed().isEmpty() || !read.description.trimmed().isEmpty();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 8);
    column->setSpacing(10);
    buildHeading(read.label);
    buildTypeRow(read.required);
    buildOptions(read.options);
    buildScale(read.min, read.max);
    buildExtras(read.placeholder, read.description);
    buildFooter();
    showType();
    showExtras();
}

FormQuestionCard::~FormQuestionCard() = default;

void FormQuestionCard::buildHeading(const QString& label)
{
    QHBoxLayout* row = nullptr;
    QWidget* holder = questionCardRow(this, &row);
    m_number = makeWrappedLabel(QStringLiteral("1."), holder, "muted");
    m_number->setObjectName(QStringLiteral("formQuestionNumber"));
    row->addWidget(m_number, 0, Qt::AlignTop);
    m_label = new QLineEdit(label, holder);
    m_label->setObjectName(QStringLiteral("formQuestionText"));
    m_labelFrame = new AppFieldFrame(QStringLiteral("Pergunta"), m_label, holder);
    row->addWidget(m_labelFrame, 1);
    connect(m_label, &QLineEdit::textEdited, this, &FormQuestionCard::emitChange);
    layout()->addWidget(holder);
}

void FormQuestionCard::buildTypeRow(bool required)
{
    QHBoxLayout* row = nullptr;
    QWidget* holder = questionCardRow(this, &row);
    m_type = new AppSelectField(QStringLiteral("Tipo de resposta"), holder);
    m_type->setObjectName(QStringLiteral("formQuestionType"));
    QList<AppSelectOption> options;
    for (const MarketingFieldType& type : marketingFieldTypes())
        options.append({ type.key, type.label });
    m_type->setOptions(options);
    m_type->setValue(m_typeKey);
    connect(m_type, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_typeKey = value.isNull() ? QStringLiteral("text") : value.toString();
        showType();
        emitChange();
    });
    row->addWidget(m_type, 1);
    m_requiredBox = new QWidget(holder);
    auto* switchRow = new QHBoxLayout(m_requiredBox);
    switchRow->setContentsMargins(0, 0, 0, 0);
    m_required = new AppSwitch(m_requiredBox);
    m_required->setObjectName(QStringLiteral("formQuestionRequired"));
    m_required->setChecked(required);
    m_required->setToolTip(QStringLiteral("O paciente precisa responder para enviar"));
    switchRow->addWidget(m_required);
    switchRow->addWidget(makeWrappedLabel(QStringLiteral("Obrigatória"), m_requiredBox));
    connect(m_required, &AppSwitch::toggled, this, &FormQuestionCard::emitChange);
    row->addWidget(m_requiredBox, 0, Qt::AlignBottom);
    layout()->addWidget(holder);
}

void FormQuestionCard::buildOptions(const QStringList& options)
{
    m_optionsBox = new QWidget(this);
    auto* column = new QVBoxLayout(m_optionsBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(makeWrappedLabel(QStringLiteral("Opções de resposta"), m_optionsBox, "caption"));
    m_optionsWarning = makeWrappedLabel(QStringLiteral("Escreva pelo menos uma opção."), m_optionsBox, "danger");
    m_optionsWarning->setObjectName(QStringLiteral("formQuestionOptionsWarning"));
    column->addWidget(m_optionsWarning);
    auto* rows = new QWidget(m_optionsBox);
    m_optionRows = new QVBoxLayout(rows);
    m_optionRows->setContentsMargins(0, 0, 0, 0);
    m_optionRows->setSpacing(6);
    column->addWidget(rows);
    for (const QString& option : options)
        addOption(option);
    QPushButton* add = questionCardTextButton(QStringLiteral("Adicionar opção"), QStringLiteral("add"), m_optionsBox);
    add->setObjectName(QStringLiteral("formQuestionAddOption"));
    connect(add, &QPushButton::clicked, this, [this] {
        addOption(QString());
        if (!m_options.isEmpty() && m_options.last())
            m_options.last()->setFocus(Qt::OtherFocusReason);
        emitChange();
    });
    column->addWidget(add, 0, Qt::AlignLeft);
    layout()->addWidget(m_optionsBox);
}

void FormQuestionCard::addOption(const QString& text)
{
    QHBoxLayout* row = nullptr;
    QWidget* holder = questionCardRow(m_optionRows->parentWidget(), &row);
    auto* input = new QLineEdit(text, holder);
    input->setObjectName(QStringLiteral("formQuestionOption"));
    row->addWidget(input, 1);
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover opção"), holder, 18, 32);
    row->addWidget(remove);
    m_optionRows->addWidget(holder);
    m_options.append(input);
    connect(input, &QLineEdit::textEdited, this, &FormQuestionCard::emitChange);
    connect(remove, &AppIconButton::clicked, this, [this, holder] { removeOption(holder); });
    showOptionsWarning();
    int number = 1;
    for (const QPointer<QLineEdit>& option : std::as_const(m_options)) {
        if (option)
            option->setPlaceholderText(QStringLiteral("Opção ") + QString::number(number++));
    }
}

void FormQuestionCard::removeOption(QWidget* row)
{
    m_options.removeIf([row](const QPointer<QLineEdit>& option) { return !option || option->parentWidget() == row; });
    row->hide();
    row->deleteLater();
    int number = 1;
    for (const QPointer<QLineEdit>& option : std::as_const(m_options))
        option->setPlaceholderText(QStringLiteral("Opção ") + QString::number(number++));
    emitChange();
}

void FormQuestionCard::buildScale(int min, int max)
{
    QHBoxLayout* row = nullptr;
    m_scaleBox = questionCardRow(this, &row);
    const auto end = [this, row](const QString& label, int value, const char* name) {
        auto* input = new QLineEdit(QString::number(value), m_scaleBox);
        input->setObjectName(QLatin1String(name));
        input->setInputMethodHints(Qt::ImhDigitsOnly);
        // Whole numbers only: a comma or a sign cannot be typed.
        input->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), input));
        connect(input, &QLineEdit::textEdited, this, &FormQuestionCard::emitChange);
        row->addWidget(new AppFieldFrame(label, input, m_scaleBox), 1);
        return input;
    };
    m_min = end(QStringLiteral("Nota mínima"), min, "formQuestionMin");
    m_max = end(QStringLiteral("Nota máxima"), max, "formQuestionMax");
    layout()->addWidget(m_scaleBox);
}

void FormQuestionCard::buildExtras(const QString& placeholder, const QString& description)
{
    m_extrasBox = new QWidget(this);
    auto* column = new QVBoxLayout(m_extrasBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_placeholder = new QLineEdit(placeholder, m_extrasBox);
    m_placeholder->setObjectName(QStringLiteral("formQuestionPlaceholder"));
    m_placeholderFrame
        = new AppFieldFrame(QStringLiteral("Texto de exemplo dentro do campo"), m_placeholder, m_extrasBox);
    column->addWidget(m_placeholderFrame);
    m_description = new QPlainTextEdit(description, m_extrasBox);
    m_description->setObjectName(QStringLiteral("formQuestionDescription"));
    m_description->setTabChangesFocus(true);
    m_description->setFixedHeight(2 * m_description->fontMetrics().lineSpacing() + 16);
    m_descriptionFrame = new AppFieldFrame(QString(), m_description, m_extrasBox);
    column->addWidget(m_descriptionFrame);
    connect(m_placeholder, &QLineEdit::textEdited, this, &FormQuestionCard::emitChange);
    connect(m_description, &QPlainTextEdit::textChanged, this, &FormQuestionCard::emitChange);
    layout()->addWidget(m_extrasBox);
}

void FormQuestionCard::buildFooter()
{
    m_wideFooter = buildWideFooter();
    m_compactFooter = buildCompactFooter();
    layout()->addWidget(m_wideFooter);
    layout()->addWidget(m_compactFooter);
    m_compactFooter->hide();
}

QWidget* FormQuestionCard::buildWideFooter()
{
    QHBoxLayout* row = nullptr;
    QWidget* holder = questionCardRow(this, &row);
    QPushButton* extras = makeTextButton(QString(), holder);
    extras->setObjectName(QStringLiteral("formQuestionExtras"));
    m_extrasToggles.append(extras);
    row->addWidget(extras);
    row->addStretch(1);
    m_up = new AppIconButton(AppIconKind::arrowUp, QStringLiteral("Mover para cima"), holder, 20, 36);
    m_down = new AppIconButton(AppIconKind::arrowDown, QStringLiteral("Mover para baixo"), holder, 20, 36);
    QPushButton* duplicate = questionCardTextButton(QStringLiteral("Duplicar"), QStringLiteral("content_copy"), holder);
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Excluir pergunta"), holder, 20, 36);
    remove->setIconName(QStringLiteral("delete"));
    remove->setIconColor(appColors().danger);
    for (QWidget* part : { static_cast<QWidget*>(m_up), static_cast<QWidget*>(m_down), static_cast<QWidget*>(duplicate),
             static_cast<QWidget*>(remove) })
        row->addWidget(part);
    connect(m_up, &AppIconButton::clicked, this, &FormQuestionCard::moveUpRequested);
    connect(m_down, &AppIconButton::clicked, this, &FormQuestionCard::moveDownRequested);
    connect(duplicate, &QPushButton::clicked, this, &FormQuestionCard::duplicateRequested);
    connect(remove, &AppIconButton::clicked, this, &FormQuestionCard::removeRequested);
    connect(extras, &QPushButton::clicked, this, [this] {
        m_extrasShown = !m_extrasShown;
        showExtras();
    });
    return holder;
}

QWidget* FormQuestionCard::buildCompactFooter()
{
    QHBoxLayout* row = nullptr;
    QWidget* holder = questionCardRow(this, &row);
    QPushButton* extras = makeTextButton(QString(), holder);
    m_extrasToggles.append(extras);
    QPushButton* duplicate = questionCardTextButton(QStringLiteral("Duplicar"), QStringLiteral("content_copy"), holder);
    m_more = new AppIconButton(AppIconKind::close, QStringLiteral("Mais ações da pergunta"), holder, 20, 36);
    m_more->setIconName(QStringLiteral("more_vert"));
    row->addWidget(extras);
    row->addStretch(1);
    row->addWidget(duplicate);
    row->addStretch(1);
    row->addWidget(m_more);
    connect(extras, &QPushButton::clicked, this, [this] {
        m_extrasShown = !m_extrasShown;
        showExtras();
    });
    connect(duplicate, &QPushButton::clicked, this, &FormQuestionCard::duplicateRequested);
    connect(m_more, &AppIconButton::clicked, this, &FormQuestionCard::openMoreMenu);
    return holder;
}

void FormQuestionCard::openMoreMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* up = menu->addAction(QStringLiteral("Mover para cima"), this, &FormQuestionCard::moveUpRequested);
    up->setEnabled(m_index > 0);
    QAction* down = menu->addAction(QStringLiteral("Mover para baixo"), this, &FormQuestionCard::moveDownRequested);
    down->setEnabled(m_index < m_count - 1);
    menu->addAction(QStringLiteral("Excluir pergunta"), this, &FormQuestionCard::removeRequested);
    menu->popup(m_more->mapToGlobal(QPoint(0, m_more->height())));
}

void FormQuestionCard::setPlace(int index, int count)
{
    m_index = index;
    m_count = count;
    m_number->setText(QString::number(index + 1) + u'.');
    m_up->setEnabled(index > 0);
    m_down->setEnabled(index < count - 1);
}

void FormQuestionCard::focusQuestionText()
{
    QTimer::singleShot(0, m_label, [label = QPointer(m_label)] {
        if (label)
            label->setFocus(Qt::OtherFocusReason);
    });
}

void FormQuestionCard::showType()
{
    const bool section = m_typeKey == u"section";
    m_labelFrame->setLabel(section ? QStringLiteral("Título da seção") : QStringLiteral("Pergunta"));
    m_label->setPlaceholderText(
        section ? QStringLiteral("Ex.: Histórico de saúde") : QStringLiteral("Ex.: Qual é a sua queixa principal?"));
    m_requiredBox->setVisible(!section);
    m_optionsBox->setVisible(isMarketingChoice(m_typeKey));
    m_scaleBox->setVisible(m_typeKey == u"scale");
    m_descriptionFrame->setLabel(
        section ? QStringLiteral("Explicação abaixo do título") : QStringLiteral("Explicação abaixo da pergunta"));
    showExtras();
}

void FormQuestionCard::showExtras()
{
    m_extrasBox->setVisible(m_extrasShown);
    m_placeholderFrame->setVisible(isMarketingTextLike(m_typeKey));
    for (QPushButton* toggle : std::as_const(m_extrasToggles)) {
        toggle->setText(m_extrasShown ? QStringLiteral("Menos ajustes") : QStringLiteral("Mais ajustes"));
        toggle->setIcon(themedIcon(m_extrasShown ? u"expand_less" : u"expand_more", appColors().inkSoft));
    }
}

void FormQuestionCard::showOptionsWarning()
{
    const bool none = std::none_of(m_options.cbegin(), m_options.cend(),
        [](const QPointer<QLineEdit>& option) { return option && !option->text().trimmed().isEmpty(); });
    m_optionsWarning->setVisible(none);
}

QList<QLineEdit*> FormQuestionCard::optionInputs() const
{
    QList<QLineEdit*> inputs;
    for (const QPointer<QLineEdit>& option : m_options) {
        if (option)
            inputs.append(option);
    }
    return inputs;
}

QJsonObject FormQuestionCard::toMap() const
{
    QJsonObject map { { "field_type", m_typeKey }, { "label", m_label->text().trimmed() } };
    if (m_typeKey != u"section")
        map.insert(QStringLiteral("required"), m_required->isChecked());
    if (const QString placeholder = m_placeholder->text().trimmed(); !placeholder.isEmpty())
        map.insert(QStringLiteral("placeholder"), placeholder);
    if (const QString description = m_description->toPlainText().trimmed(); !description.isEmpty())
        map.insert(QStringLiteral("description"), description);
    if (isMarketingChoice(m_typeKey)) {
        QJsonArray options;
        for (const QLineEdit* option : optionInputs()) {
            if (const QString text = option->text().trimmed(); !text.isEmpty())
                options.append(text);
        }
        map.insert(QStringLiteral("options"), options);
    }
    if (m_typeKey == u"scale") {
        map.insert(QStringLiteral("min"), questionCardScaleEnd(m_min));
        map.insert(QStringLiteral("max"), questionCardScaleEnd(m_max));
    }
    map.insert(QStringLiteral("position"), m_index);
    return map;
}

void FormQuestionCard::emitChange()
{
    showOptionsWarning();
    Q_EMIT changed(toMap());
}

void FormQuestionCard::applyBorder()
{
    const QString sheet = QStringLiteral("QFrame#formQuestionCard { border: 1px solid %1; border-radius: 12px; }")
                              .arg(appColors().borderSoft.name());
    // Setting the same sheet again would repolish and bring another palette change.
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}

void FormQuestionCard::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyBorder();
}

void FormQuestionCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const bool compact = width() < compactBelow;
    m_wideFooter->setVisible(!compact);
    m_compactFooter->setVisible(compact);
}

} // namespace oravela

#include "moc_form_question_card.cpp"
