/*
 * Builds the widgets for one marketing question when it is constructed and later reads them back
 * as a single text. The constructor picks a builder by question type; text-like builders keep a
 * pointer to their input, which answer() reads live, while choice builders write m_choice or
 * m_ticked as the respondent taps. The validator installed by guard() calls the same answer(), so
 * what counts as unanswered is decided in one place. Builders also collect their inputs in
 * m_inputs for setSending() to switch off during a send, except radio buttons, which the event
 * filter holds still instead.
 */
#include "features/marketing/widgets/marketing_question_view.h"

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/select/app_select_field.h"
#include "features/marketing/models/marketing_form_answers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Used for a required question of any type; optional questions may stay empty without a message.
const QString marketingUnanswered = QStringLiteral("Responda esta pergunta para enviar");

// Reaches the descendants that exist at the time of the call, so it has to run after the builders.
// Ignoring the mouse alone would still let Tab move the focus into an input.
void marketingStill(QWidget* widget)
{
    widget->setFocusPolicy(Qt::NoFocus);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
}

} // namespace

MarketingQuestionView::MarketingQuestionView(const QJsonObject& question, Mode mode, QWidget* parent)
    : QWidget(parent)
    , m_question(readMarketingQuestion(question))
    , m_mode(mode)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("marketingQuestion"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(6);
    const MarketingFieldFamily family = marketingFieldFamily(m_question.type);
    // Sections are tested before the family, so a section gets no input at all and its answer()
    // stays none.
    if (m_question.isSection())
        buildSection();
    else if (family == MarketingFieldFamily::textLike)
        buildTextLike();
    else
        buildChoices();
    if (m_mode == Mode::preview) {
        // A picture of the form: nothing in it takes the pointer or the keyboard.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        marketingStill(this);
    }
}

MarketingQuestionView::~MarketingQuestionView() = default;

void MarketingQuestionView::buildSection()
{
    m_column->addWidget(makeWrappedLabel(m_question.label, this, "subtitle"));
    if (!m_question.description.isEmpty())
        m_column->addWidget(makeWrappedLabel(m_question.description, this, "caption"));
    m_column->addWidget(new DividerLine(this));
}

// The caller adds the returned block to a layout. Text-like and select questions pass false
// because their description becomes helper text under the input; the other choices pass true and
// show it between label and options.
QWidget* MarketingQuestionView::labelBlock(bool withDescription)
{
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* label = makeWrappedLabel(m_question.shownLabel(), block);
    QFont font = label->font();
    font.setWeight(QFont::Medium);
    label->setFont(font);
    column->addWidget(label);
    if (withDescription && !m_question.description.isEmpty())
        column->addWidget(makeWrappedLabel(m_question.description, block, "caption"));
    return block;
}

// Installs the check in answer mode only, so a preview never gets a validator from here. The
// lambda reads the inputs each time it runs, not as they were when the view was built.
void MarketingQuestionView::guard(AppFieldFrame* frame)
{
    if (m_mode != Mode::answer)
        return;
    frame->setValidator([this]() -> std::optional<QString> {
        // A time that was filled in is judged by its format alone, and that result is returned
        // even when it is no error. A blank one, such as two spaces, falls through to the required
        // check: refused when required, accepted when optional.
        if (m_time) {
            const QString typed = m_time->text().trimmed();
            if (!typed.isEmpty())
                return AppTimeField::validationMessage(typed, false);
        }
        if (m_question.required && !answer())
            return marketingUnanswered;
        return std::nullopt;
    });
}

// Sets either m_text or m_line, never both, which is how answer() knows where to read. The input
// is returned without being placed; buildTextLike() wraps it in a frame.
QWidget* MarketingQuestionView::buildTextInput()
{
    const QString& type = m_question.type;
    if (type == u"textarea") {
        m_text = new QPlainTextEdit(this);
        m_text->setPlaceholderText(m_question.placeholder);
        // Tab moves on to the next field instead of putting a tab character into the answer.
        m_text->setTabChangesFocus(true);
        const int lines = m_mode == Mode::preview ? 3 : 4;
        // The height follows the font: with a line spacing of 17 pixels, four lines give 4 * 17 +
        // 16 = 84 and the preview's three give 67.
        m_text->setFixedHeight(lines * m_text->fontMetrics().lineSpacing() + 16);
        m_text->setReadOnly(m_mode == Mode::preview);
        return m_text;
    }
    m_line = new QLineEdit(this);
    m_line->setPlaceholderText(m_question.placeholder);
    m_line->setReadOnly(m_mode == Mode::preview);
    // These hints only steer on-screen keyboards; they refuse nothing that is typed or pasted.
    if (type == u"email")
        m_line->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    else if (type == u"phone")
        m_line->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    else if (type == u"number")
        m_line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    else if (type == u"cpf") {
        m_line->setInputMethodHints(Qt::ImhDigitsOnly);
        // The mask's pattern stands in only when the question brings no placeholder of its own.
        if (m_question.placeholder.isEmpty())
            m_line->setPlaceholderText(AppMasks::cpfPattern);
        installInputFormatter(m_line, AppMasks::newCpf());
    }
    return m_line;
}

void MarketingQuestionView::buildTextLike()
{
    // The length is that of the shown label: 30 characters still go into the frame, 31 go above it
    // and the frame's own label stays empty.
    const bool shortLabel = m_question.shownLabel().size() <= shortLabelLength;
    const QString frameLabel = shortLabel ? m_question.shownLabel() : QString();
    if (!shortLabel)
        m_column->addWidget(labelBlock(false));
    AppFieldFrame* frame = nullptr;
    if (m_question.type == u"date") {
        m_date = new AppDateField(frameLabel, this);
        m_date->setLimits(QDate(1900, 1, 1), QDate(2100, 1, 1));
        m_date->setHint(m_question.placeholder.isEmpty() ? QStringLiteral("dd/mm/aaaa") : m_question.placeholder);
        // A respondent picks from today, whatever was chosen before.
        m_date->setOpeningDay([] { return readProvider(clinicClockProvider).today(); });
        // Date and time fields bring their own frame, while a plain input is wrapped in a new one.
        // Each branch must set `frame`, since it is used unconditionally below.
        frame = m_date->frame();
        m_inputs.append(m_date);
        m_column->addWidget(m_date);
    } else if (m_question.type == u"time") {
        m_time = new AppTimeField(frameLabel, this);
        m_time->setHint(m_question.placeholder.isEmpty() ? QStringLiteral("hh:mm") : m_question.placeholder);
        // The clock is read when the field asks for the opening time, so a form left open for an
        // hour doesn't offer a stale one.
        m_time->setOpeningTime([] { return readProvider(clinicClockProvider).now().time(); });
        m_time->setPickOnly(true);
        frame = m_time->frame();
        m_inputs.append(m_time);
        m_column->addWidget(m_time);
    } else {
        QWidget* input = buildTextInput();
        frame = new AppFieldFrame(frameLabel, input, this);
        m_inputs.append(input);
        m_column->addWidget(frame);
    }
    if (!m_question.description.isEmpty())
        frame->setHelperText(m_question.description);
    guard(frame);
}

// Adds a long label to the column itself but leaves the select to the caller. Because the call
// finishes before its result is added, the label ends up above the select.
QWidget* MarketingQuestionView::buildSelect()
{
    const bool shortLabel = m_question.shownLabel().size() <= shortLabelLength;
    if (!shortLabel)
        m_column->addWidget(labelBlock(false));
    m_select = new AppSelectField(shortLabel ? m_question.shownLabel() : QString(), this);
    QList<AppSelectOption> options;
    // The text fills both parts of the option, so the value that comes back is the very text to be
    // sent.
    for (const QString& option : std::as_const(m_question.options))
        options.append({ option, option });
    m_select->setOptions(options);
    const QString empty = m_question.placeholder.isEmpty() && m_mode == Mode::preview ? QStringLiteral("Selecione")
                                                                                      : m_question.placeholder;
    m_select->setPlaceholder(empty);
    // Cleared before the signal is connected, so this step can't touch m_choice.
    m_select->setValue(QVariant());
    m_select->setReadOnly(m_mode == Mode::preview);
    if (!m_question.description.isEmpty())
        m_select->setHelperText(m_question.description);
    // A null value means nothing is chosen and becomes none, which a required question then
    // refuses.
    connect(m_select, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_choice = value.isNull() ? std::nullopt : std::optional(value.toString()); });
    m_inputs.append(m_select);
    return m_select;
}

// A select has its own frame and returns early. The other types put their options in a holder
// inside an unlabelled frame, which is there to show the validator's message.
void MarketingQuestionView::buildChoices()
{
    if (m_question.type == u"select") {
        m_column->addWidget(buildSelect());
        guard(m_select->frame());
        return;
    }
    m_column->addWidget(labelBlock(true));
    auto* holder = new QWidget(this);
    // Constructing the layout on the holder installs it there, which lets the builders find their
    // parent through column->parentWidget().
    auto* choices = new QVBoxLayout(holder);
    choices->setContentsMargins(0, 0, 0, 0);
    choices->setSpacing(2);
    // A choice type not named in this chain is built as a scale.
    if (m_question.type == u"radio")
        buildRadio(choices);
    else if (m_question.type == u"checkbox")
        buildCheckboxes(choices);
    else if (m_question.type == u"yesno")
        buildYesNo(choices);
    else
        buildScale(choices);
    auto* frame = new AppFieldFrame(QString(), holder, this);
    m_column->addWidget(frame);
    guard(frame);
}

// These buttons are left out of m_inputs on purpose and get the event filter instead; see
// setSending().
void MarketingQuestionView::buildRadio(QVBoxLayout* column)
{
    m_radios = new QButtonGroup(this);
    for (const QString& option : std::as_const(m_question.options)) {
        auto* radio = new QRadioButton(option, column->parentWidget());
        m_radios->addButton(radio);
        column->addWidget(radio);
        radio->installEventFilter(this);
        // Moving from one option to another emits toggled for both buttons. Acting only on the one
        // switched on keeps the new choice, whichever signal comes first.
        connect(radio, &QRadioButton::toggled, this, [this, option](bool on) {
            if (on)
                m_choice = option;
        });
    }
}

void MarketingQuestionView::buildCheckboxes(QVBoxLayout* column)
{
    for (const QString& option : std::as_const(m_question.options)) {
        auto* box = new QCheckBox(option, column->parentWidget());
        column->addWidget(box);
        m_inputs.append(box);
        // The list follows the ticking, not the order on screen: ticking B and then A is sent as
        // "B, A".
        connect(box, &QCheckBox::toggled, this,
            [this, option](bool on) { m_ticked = toggledMarketingChoice(m_ticked, option, on); });
    }
}

void MarketingQuestionView::buildYesNo(QVBoxLayout* column)
{
    m_yesNo = new AppSegmentedBar({}, AppSegmentedBarOptions { .bottomSpacing = 0 }, column->parentWidget());
    m_yesNo->setObjectName(QStringLiteral("marketingYesNo"));
    column->addWidget(m_yesNo, 0, Qt::AlignLeft);
    m_inputs.append(m_yesNo);
    showYesNo();
}

// Rebuilds both segments from m_choice, so it must run after each change of it. With no choice yet
// neither text compares equal and neither is selected. Preview items get no tap handler.
void MarketingQuestionView::showYesNo()
{
    QList<AppSegmentedItem> items;
    for (const QString& text : { QStringLiteral("Sim"), QStringLiteral("Não") }) {
        AppSegmentedItem item { text, m_choice == text };
        if (m_mode == Mode::answer) {
            // Tapping the chosen answer again takes it back.
            item.onTap = [this, text] {
                m_choice = m_choice == text ? std::nullopt : std::optional(text);
                showYesNo();
            };
        }
        items.append(item);
    }
    m_yesNo->setItems(items);
}

void MarketingQuestionView::buildScale(QVBoxLayout* column)
{
    auto* chips = new QWidget(column->parentWidget());
    chips->setObjectName(QStringLiteral("marketingScale"));
    auto* flow = new FlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const int value : m_question.scaleValues()) {
        auto* chip = new AppTabChip(QString::number(value), false, std::nullopt, chips);
        flow->addWidget(chip);
        m_chips.append(chip);
        m_inputs.append(chip);
        // Works like yes/no: tapping 7 and then 8 leaves "8", tapping 8 again leaves none. The
        // chips are wired in preview too; the constructor's block on pointer and focus is what
        // keeps them still there.
        connect(chip, &AppTabChip::clicked, this, [this, value] {
            const QString text = QString::number(value);
            m_choice = m_choice == text ? std::nullopt : std::optional(text);
            showScale();
        });
    }
    column->addWidget(chips);
}

// Matches chips by their text, so the number must be formatted the same way for the chip and for
// m_choice.
void MarketingQuestionView::showScale()
{
    for (AppTabChip* chip : std::as_const(m_chips))
        chip->setSelected(m_choice == chip->text());
}

// At most one of the four input pointers is set, so the first match is the question's input. The
// rest is told apart by type: checkboxes join their ticks, other choices use m_choice.
std::optional<QString> MarketingQuestionView::answer() const
{
    QString text;
    if (m_line)
        text = m_line->text();
    else if (m_text)
        text = m_text->toPlainText();
    else if (m_date)
        text = m_date->value().isValid() ? m_date->value().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    else if (m_time)
        text = m_time->text();
    else if (m_question.type == u"checkbox")
        text = m_ticked.join(QStringLiteral(", "));
    else
        text = m_choice.value_or(QString());
    // Text of nothing but blanks counts as unanswered, while line breaks inside a long answer are
    // kept. A scale's "0" is text like any other and counts as an answer.
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Has to be called with false once the send ends, or the inputs stay disabled and the radio
// buttons deaf.
void MarketingQuestionView::setSending(bool sending)
{
    for (QWidget* input : std::as_const(m_inputs))
        input->setEnabled(!sending);
    // Radio rows keep their enabled look while the form is sent; the filter makes them ignore taps and keys.
    m_sending = sending;
}

// Presses and releases are both swallowed so that no half of a click gets through, and keys
// because arrows change the choice in a group as well as Space. Painting, hover and focus events
// still pass.
bool MarketingQuestionView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_sending && m_radios && m_radios->buttons().contains(watched)) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_marketing_question_view.cpp"
