/*
 * Edits the first wait, the number of attempts, the interval between them and one message per
 * attempt. The list of cards is the true count; the count field is only an input that is written
 * back from it. Typing a count, pressing the add button, removing a card and loading a state all
 * change the cards first, then call syncCountText() and refresh(). refresh() derives the labels,
 * visibility and plan text from the current state and emits changed(), which is how an owner
 * learns to read state() again.
 */
#include "core/widgets/forms/follow_up_attempts_editor.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/forms/follow_up_attempt_card.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

QLabel* plainLabel(const QString& text, QWidget* parent, const QString& role = {})
{
    auto* label = new QLabel(text, parent);
    // Keeps text from the options from being read as rich text, so a "<" shows as typed.
    label->setTextFormat(Qt::PlainText);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

// A section title, with its mark in the primary colour before it and semi-bold when a mark is named.
QHBoxLayout* markedTitle(QLabel* title, const QString& icon)
{
    // Has no parent yet; the caller's addLayout() takes ownership.
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    if (!icon.isEmpty()) {
        auto* mark = new QLabel(title->parentWidget());
        mark->setObjectName(QStringLiteral("followUpSectionMark"));
        mark->setPixmap(iconPixmap(icon, currentAccent().primary, 18));
        row->addWidget(mark);
        QFont semiBold = title->font();
        semiBold.setWeight(QFont::DemiBold);
        title->setFont(semiBold);
    }
    row->addWidget(title, 1);
    return row;
}

// The values are the keys that unitSelect() turns back into units.
QList<AppSelectOption> unitOptions()
{
    return { { followUpUnitKey(FollowUpUnit::hours), QStringLiteral("Horas") },
        { followUpUnitKey(FollowUpUnit::days), QStringLiteral("Dias") } };
}

} // namespace

// The options are moved in before the blocks are built, since the builders read them.
FollowUpAttemptsEditor::FollowUpAttemptsEditor(FollowUpAttemptsEditorOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(buildWaitBlock());
    if (m_options.dividers)
        column->addWidget(new DividerLine(this));
    column->addWidget(buildCountBlock());
    if (m_options.dividers)
        column->addWidget(new DividerLine(this));
    column->addWidget(buildMessagesBlock());
    // Comes last because refresh() touches widgets of all three blocks. The changed() it emits
    // here reaches nobody, as no owner can have connected yet.
    setState({ QStringLiteral("4"), FollowUpUnit::hours, QStringLiteral("4"), FollowUpUnit::hours, { QString() } });
}

FollowUpAttemptsEditor::~FollowUpAttemptsEditor() = default;

// Returns the line edit and hands its frame back through `frame`, because the frame is what goes
// into the row and what refresh() hides.
QLineEdit* FollowUpAttemptsEditor::numberField(const QString& key, AppFieldFrame** frame)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(m_options.keyPrefix + key);
    edit->setFixedWidth(64);
    edit->setAlignment(Qt::AlignCenter);
    // Only a hint for on-screen keyboards; letters can still be typed, so the text has to be
    // checked when it is read.
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    *frame = new AppFieldFrame(QString(), edit, this);
    if (!m_options.positiveNumberError.isEmpty()) {
        (*frame)->setValidator(
            [edit, shown = *frame, error = m_options.positiveNumberError]() -> std::optional<QString> {
                // The interval is left out with a single attempt: nothing the user cannot see may block a save.
                if (shown->isHidden())
                    return std::nullopt;
                // Text that gives no whole number and a number below 1 get the same error.
                const auto number = followUpWholeNumber(edit->text());
                return number && *number >= 1 ? std::nullopt : std::optional<QString>(error);
            });
    }
    return edit;
}

// `unit` is written whenever the choice changes, so it must point to something that lives as long
// as this editor; the callers pass its own members.
AppSelectField* FollowUpAttemptsEditor::unitSelect(const QString& key, FollowUpUnit* unit)
{
    auto* select = new AppSelectField(QString(), this);
    select->setObjectName(m_options.keyPrefix + key + QStringLiteral("-unit"));
    select->setFixedWidth(110);
    select->setOptions(unitOptions());
    connect(select, &AppSelectField::valueChanged, this, [this, unit](const QVariant& value) {
        // A choice of nothing keeps the unit.
        if (const auto chosen = followUpUnitFromKey(value.toString())) {
            *unit = *chosen;
            // The plan text may name the unit, so it is rebuilt along with the change.
            refresh();
        }
    });
    return select;
}

QWidget* FollowUpAttemptsEditor::buildWaitBlock()
{
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    AppFieldFrame* frame = nullptr;
    m_wait = numberField(QStringLiteral("-initial-wait"), &frame);
    m_waitUnitSelect = unitSelect(QStringLiteral("-initial-wait"), &m_waitUnit);
    row->addWidget(plainLabel(m_options.waitLabel, block));
    row->addWidget(frame);
    row->addWidget(m_waitUnitSelect);
    if (!m_options.waitSuffix.isEmpty())
        row->addWidget(plainLabel(m_options.waitSuffix, block));
    row->addStretch(1);
    column->addLayout(row);
    if (!m_options.waitNote.isEmpty()) {
        auto* note = plainLabel(m_options.waitNote, block, QStringLiteral("muted"));
        note->setWordWrap(true);
        column->addWidget(note);
    }
    connect(m_wait, &QLineEdit::textEdited, this, &FollowUpAttemptsEditor::refresh);
    return block;
}

QWidget* FollowUpAttemptsEditor::buildCountBlock()
{
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    if (!m_options.attemptsTitle.isEmpty())
        column->addLayout(markedTitle(
            plainLabel(m_options.attemptsTitle, block, QStringLiteral("subtitle")), m_options.attemptsIcon));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // The count's frame stays visible, so it needs no member; the interval's is kept for refresh()
    // to hide.
    AppFieldFrame* countFrame = nullptr;
    m_count = numberField(QStringLiteral("-attempt-count"), &countFrame);
    // Left empty here; refresh() picks the singular or plural word.
    m_countWord = plainLabel(QString(), block);
    m_intervalLabel = plainLabel(m_options.intervalLabel, block);
    m_interval = numberField(QStringLiteral("-interval"), &m_intervalFrame);
    m_intervalUnitSelect = unitSelect(QStringLiteral("-interval"), &m_intervalUnit);
    row->addWidget(plainLabel(QStringLiteral("Tentar por"), block));
    row->addWidget(countFrame);
    row->addWidget(m_countWord);
    row->addWidget(m_intervalLabel);
    row->addWidget(m_intervalFrame);
    row->addWidget(m_intervalUnitSelect);
    row->addStretch(1);
    column->addLayout(row);
    m_plan = plainLabel(QString(), block, QStringLiteral("muted"));
    m_plan->setWordWrap(true);
    column->addWidget(m_plan);
    // textEdited fires for the user's typing and not for setText(), so syncCountText() can write
    // to this field without coming back into countTyped().
    connect(m_count, &QLineEdit::textEdited, this, &FollowUpAttemptsEditor::countTyped);
    connect(m_interval, &QLineEdit::textEdited, this, &FollowUpAttemptsEditor::refresh);
    return block;
}

QWidget* FollowUpAttemptsEditor::buildMessagesBlock()
{
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_messagesTitle = plainLabel(QString(), block, QStringLiteral("subtitle"));
    column->addLayout(markedTitle(m_messagesTitle, m_options.messagesIcon));
    m_cardList = new QVBoxLayout;
    m_cardList->setSpacing(8);
    column->addLayout(m_cardList);
    m_add = makeTextButton(QString(), block);
    m_add->setIcon(appIcon(AppIconKind::add, currentAccent().primary, 18));
    // Goes through setCount(), so an added card starts with its stored text, if there is one.
    connect(m_add, &QPushButton::clicked, this, [this] { setCount(attemptCount() + 1); });
    column->addWidget(m_add, 0, Qt::AlignLeft);
    return block;
}

// Replaces everything, cards included, so pointers from an earlier attemptFields() must not be
// used afterwards.
void FollowUpAttemptsEditor::setState(const FollowUpAttemptsState& state)
{
    m_wait->setText(state.waitText);
    m_interval->setText(state.intervalText);
    // Both units are stored before either select is set, so a refresh() set off by the first
    // select already reads the two new units.
    m_waitUnit = state.waitUnit;
    m_intervalUnit = state.intervalUnit;
    m_waitUnitSelect->setValue(followUpUnitKey(m_waitUnit));
    m_intervalUnitSelect->setValue(followUpUnitKey(m_intervalUnit));
    for (auto* card : std::as_const(m_cards)) {
        card->hide();
        // Out of the form at once: until its deferred deletion a card left in it was still checked by the
        // form's validation, and its blank message refused a save made right after a load.
        card->setParent(nullptr);
        card->deleteLater();
    }
    m_cards.clear();
    // No messages still gives one blank card, because the editor never goes below one attempt.
    const QStringList messages = state.messages.isEmpty() ? QStringList { QString() } : state.messages;
    // Messages past the maximum are dropped: with a maximum of 5, a list of 7 keeps its first 5.
    for (const QString& text : messages.mid(0, m_options.maxAttempts))
        appendAttempt(text);
    syncCountText();
    refresh();
}

// The numbers are returned as typed, without parsing, and the interval is included even when a
// single attempt hides it.
FollowUpAttemptsState FollowUpAttemptsEditor::state() const
{
    FollowUpAttemptsState state { m_wait->text(), m_waitUnit, m_interval->text(), m_intervalUnit, {} };
    for (const auto* card : m_cards)
        state.messages.append(card->field()->toPlainText());
    return state;
}

QList<QPlainTextEdit*> FollowUpAttemptsEditor::attemptFields() const
{
    QList<QPlainTextEdit*> fields;
    for (const auto* card : m_cards)
        fields.append(card->field());
    return fields;
}

// Leaves the count field and the places of the cards untouched; callers run syncCountText() and
// refresh() once they have added what they need.
void FollowUpAttemptsEditor::appendAttempt(const QString& text)
{
    auto* card = new FollowUpAttemptCard(text, m_options.labelledAttemptFields, this);
    if (!m_options.attemptHelper.isEmpty())
        card->fieldFrame()->setHelperText(m_options.attemptHelper);
    if (!m_options.blankAttemptError.isEmpty()) {
        auto* field = card->field();
        card->fieldFrame()->setValidator([field, error = m_options.blankAttemptError]() -> std::optional<QString> {
            // A message of spaces or line breaks alone counts as blank.
            return field->toPlainText().trimmed().isEmpty() ? std::optional<QString>(error) : std::nullopt;
        });
    }
    // Runs before the connection to changed() below, so text set by the decorator isn't reported
    // as an edit.
    if (m_options.decorateAttempt)
        m_options.decorateAttempt(card->field(), card->body());
    // Typing a message emits changed() directly and skips refresh(), so the plan text isn't
    // rebuilt for it.
    connect(card->field(), &QPlainTextEdit::textChanged, this, &FollowUpAttemptsEditor::changed);
    connect(card, &FollowUpAttemptCard::removeRequested, this, &FollowUpAttemptsEditor::removeAttempt);
    m_cards.append(card);
    m_cardList->addWidget(card);
    // Shown now rather than on the layout's queued show, so the new card is there when the owner reads it.
    card->show();
}

// Ignores the request when only one card is left, or when the card is no longer in the list, as on
// a second request before its deletion. The other cards keep their text and are renumbered by
// refresh().
void FollowUpAttemptsEditor::removeAttempt(FollowUpAttemptCard* card)
{
    if (m_cards.size() <= 1 || !m_cards.removeOne(card))
        return;
    // Released after the click that asked for it has returned.
    card->hide();
    card->deleteLater();
    syncCountText();
    refresh();
}

// Adds or removes cards at the end until the count fits. Text in a removed card is lost: growing
// again takes the stored text, not what was typed.
void FollowUpAttemptsEditor::setCount(int count)
{
    // A count of 0 or less becomes 1, so there is always a last card.
    count = std::clamp(count, 1, m_options.maxAttempts);
    // Going from 2 to 4 cards reads the stored texts at indexes 2 and 3; an index past the end
    // gives an empty message.
    while (attemptCount() < count)
        appendAttempt(m_options.storedAttemptTexts.value(attemptCount()));
    while (attemptCount() > count) {
        auto* card = m_cards.takeLast();
        card->hide();
        // Takes the card out of the form at once, as in setState().
        card->setParent(nullptr);
        card->deleteLater();
    }
    syncCountText();
    refresh();
}

void FollowUpAttemptsEditor::countTyped()
{
    const auto change
        = followUpCountFromText(m_count->text(), attemptCount(), m_options.countRule, m_options.maxAttempts);
    // When the text gives no new count, the cards and the typed text stay as they are, but owners
    // still hear of the edit through refresh().
    if (!change) {
        refresh();
        return;
    }
    setCount(change->count);
}

void FollowUpAttemptsEditor::syncCountText()
{
    const QString shown = QString::number(attemptCount());
    // setText() moves the cursor to the end and clears the undo history, so it is skipped when the
    // text is already right.
    if (m_count->text() != shown)
        m_count->setText(shown);
}

// Safe to repeat, since it derives everything from the cards and fields. It emits changed() even
// if nothing differs.
void FollowUpAttemptsEditor::refresh()
{
    const int count = attemptCount();
    const bool several = count > 1;
    m_countWord->setText(several ? m_options.pluralCountWord : QStringLiteral("vez"));
    m_intervalLabel->setVisible(several && !m_options.intervalLabel.isEmpty());
    // The validator from numberField() reads this hidden state, so the frame itself must be hidden
    // and not just the field in it.
    m_intervalFrame->setVisible(several);
    m_intervalUnitSelect->setVisible(several);
    // With 3 cards they become 1, 2 and 3, the badge goes to the third and all can be removed; a
    // single card hides its delete button.
    for (int i = 0; i < count; ++i)
        m_cards[i]->setPlace(i + 1, i == count - 1, several);
    m_messagesTitle->setText(QStringLiteral("Mensagens por Tentativa (%1)").arg(count));
    // Names the attempt that would be added: with 2 cards it offers the third.
    m_add->setText(QStringLiteral("Adicionar %1ª Tentativa").arg(count + 1));
    m_add->setEnabled(count < m_options.maxAttempts);
    if (m_options.planText)
        m_plan->setText(m_options.planText(state()));
    // Without a plan text the label stays empty and takes no room in the block.
    m_plan->setVisible(!m_plan->text().isEmpty());
    // Emitted last, so listeners find the labels and visibility already up to date.
    Q_EMIT changed();
}

} // namespace oravela
