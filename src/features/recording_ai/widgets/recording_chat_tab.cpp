/*
 * Draws the chat about a recording from the dialog's state and hands the user's actions back to
 * the dialog, so the tab keeps no copy of prompts or turns. The constructor builds empty widgets;
 * render() fills them and has to be called after a state change. The prompt rows, the chips and
 * the turns are remembered as text keys, and a part whose key is unchanged is left alone. The
 * window's width decides whether saved prompts stand in the side column or in the strip of chips,
 * and crossing that width renders again.
 */
#include "features/recording_ai/widgets/recording_chat_tab.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_composer.h"
#include "core/widgets/data/app_interactive_list_row.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/empty_layout.h"
#include "core/widgets/foundation/glide_to_end.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/recording_ai/widgets/markdown_view.h"
#include "features/recording_ai/widgets/recording_ai_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Window width, in pixels, from which the prompts column is used: 900 shows the column, 899 the
// chips.
constexpr int chatWideFrom = 900;

// The whole list as compact JSON, compared with what was drawn last. A changed field, a new item
// or another order gives another key. An empty list gives "[]", which differs from the empty
// string the keys start with, so the first render goes through.
QString listKey(const JsonList& list)
{
    return QString::fromUtf8(QJsonDocument(toJsonArray(list)).toJson(QJsonDocument::Compact));
}

// One turn as a row. The role "user" puts plain text on the right; another role, or none, puts
// Markdown on the left. Stretches of 3 and 1 give the bubble about three quarters of the width:
// some 300 of 400 pixels.
QWidget* chatBubble(const QJsonObject& turn, QWidget* parent)
{
    const bool mine = turn.value(u"role").toString() == u"user";
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 8);
    auto* bubble = new QFrame(row);
    bubble->setObjectName(mine ? QStringLiteral("chatUserBubble") : QStringLiteral("chatAssistantBubble"));
    const QColor fill = mine ? appColors().sage100 : appColors().surface;
    // The rule names the bubble by its object name, so the fill and the round corners stay off the
    // widgets inside it. HexArgb keeps the colour's alpha, which the plain name() would drop.
    bubble->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 8px; }")
                              .arg(bubble->objectName(), fill.name(QColor::HexArgb)));
    auto* inside = new QVBoxLayout(bubble);
    inside->setContentsMargins(12, 8, 12, 8);
    const QString content = turn.value(u"content").toString();
    if (mine) {
        QLabel* text = makeWrappedLabel(content, bubble);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        inside->addWidget(text);
        line->addStretch(1);
        line->addWidget(bubble, 3);
    } else {
        inside->addWidget(makeMarkdownBlock(content, bubble));
        line->addWidget(bubble, 3);
        line->addStretch(1);
    }
    return row;
}

} // namespace

// Nothing of the state is shown yet: the spinner, the hint, the notes and the lists get their
// content and visibility from render().
RecordingChatTab::RecordingChatTab(RecordingAiDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , m_dialog(dialog)
{
    setObjectName(QStringLiteral("recordingChatTab"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_column = buildPromptsColumn();
    row->addWidget(m_column);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().borderSoft.name()));
    m_divider = divider;
    row->addWidget(m_divider);
    // The chat has the row's stretch, so it takes what the column leaves, and the whole width once
    // render() hides the column and the divider.
    row->addWidget(buildChat(), 1);
}

// Builds the column for wide windows. The spinner, the hint and the rows all exist from the start,
// and renderPrompts() chooses what is seen.
QWidget* RecordingChatTab::buildPromptsColumn()
{
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("recordingPromptsColumn"));
    column->setFixedWidth(250);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 4, 8, 0);
    auto* title = new QLabel(QStringLiteral("Seus prompts"), column);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    layout->addWidget(title);
    m_promptsSpinner = new BusySpinner(18, appColors().sage600, column);
    layout->addWidget(m_promptsSpinner, 0, Qt::AlignHCenter);
    m_promptsHint = makeWrappedLabel(
        QStringLiteral("Deixe prontos os pedidos que você repete: \"pré-consulta\", \"consulta avaliativa\", "
                       "\"retorno\", \"resumo\"… Um clique roda o prompt na gravação."),
        column, "caption");
    layout->addWidget(m_promptsHint);
    auto* scroll = new QScrollArea(column);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setWidget() below gives it to the scroll area.
    auto* rows = new QWidget;
    m_promptRows = new QVBoxLayout(rows);
    m_promptRows->setContentsMargins(0, 0, 0, 0);
    m_promptRows->setSpacing(2);
    // Keeps a few rows together at the top instead of spread over the column's height.
    m_promptRows->setAlignment(Qt::AlignTop);
    scroll->setWidget(rows);
    layout->addWidget(scroll, 1);
    QPushButton* create = makeTextButton(QStringLiteral("Novo prompt"), column);
    create->setIcon(themedIcon(u"add", appColors().sage700));
    // No prompt given means a new one; the edit button of a row passes its prompt to the same
    // form.
    connect(create, &QPushButton::clicked, this, [this] { m_dialog.openPromptForm(std::nullopt); });
    layout->addWidget(create, 0, Qt::AlignLeft);
    return column;
}

// Builds the chat from top to bottom: chips, transcript note, messages, progress row, composer.
// Only the messages have a stretch, so they take the height that is left.
QWidget* RecordingChatTab::buildChat()
{
    auto* chat = new QWidget(this);
    auto* column = new QVBoxLayout(chat);
    column->setContentsMargins(8, 4, 0, 0);
    m_chips = new QScrollArea(chat);
    m_chips->setObjectName(QStringLiteral("recordingPromptChips"));
    m_chips->setFixedHeight(40);
    m_chips->setWidgetResizable(true);
    m_chips->setFrameShape(QFrame::NoFrame);
    // With the fixed height and no vertical bar, the strip is scrolled sideways.
    m_chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_chips);
    m_noTranscript = makeWrappedLabel(
        QStringLiteral("A transcrição do áudio sai junto do primeiro pedido — não precisa transcrever antes."), chat,
        "caption");
    column->addWidget(m_noTranscript);
    m_body = new QStackedWidget(chat);
    auto* empty = new QWidget(m_body);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setAlignment(Qt::AlignCenter);
    auto* wave = new QLabel(empty);
    wave->setPixmap(iconPixmap(u"graphic_eq", appColors().sage600, 40));
    emptyColumn->addWidget(wave, 0, Qt::AlignHCenter);
    QLabel* emptyText
        = makeWrappedLabel(QStringLiteral("A IA ouviu a consulta. Escolha um prompt ou escreva o que ela "
                                          "deve montar — o texto só entra na evolução quando você mandar."),
            empty, "muted");
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    m_turnsArea = new QScrollArea(m_body);
    m_turnsArea->setObjectName(QStringLiteral("recordingChatTurns"));
    m_turnsArea->setWidgetResizable(true);
    m_turnsArea->setFrameShape(QFrame::NoFrame);
    auto* turns = new QWidget;
    m_turns = new QVBoxLayout(turns);
    m_turns->setContentsMargins(12, 12, 12, 12);
    m_turns->setAlignment(Qt::AlignTop);
    m_turnsArea->setWidget(turns);
    // The order gives the page numbers renderTurns() uses: 0 for the empty page, 1 for the turns.
    m_body->addWidget(empty);
    m_body->addWidget(m_turnsArea);
    column->addWidget(m_body, 1);
    m_sendingRow = new QWidget(chat);
    auto* sending = new QHBoxLayout(m_sendingRow);
    sending->setContentsMargins(0, 0, 0, 0);
    auto* spark = new QLabel(m_sendingRow);
    spark->setPixmap(iconPixmap(u"auto_awesome", appColors().sage600, 16));
    sending->addWidget(spark);
    auto* generating = new QLabel(QStringLiteral("Gerando…"), m_sendingRow);
    generating->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(appColors().sage700.name()));
    sending->addWidget(generating, 1);
    // Outside the stack, so it can show over either page, also while the first request runs and
    // there are no turns yet.
    column->addWidget(m_sendingRow);
    ConversationComposerOptions options;
    options.placeholder = QStringLiteral("Ex.: melhore a queixa principal, resuma em tópicos…");
    options.attachments = false;
    options.voiceNotes = false;
    options.accent = currentAccent().primary;
    options.maxLines = 4;
    m_composer = new ConversationComposer(options, chat);
    m_composer->setObjectName(QStringLiteral("recordingChatComposer"));
    m_composer->editor()->setObjectName(QStringLiteral("recordingChatInput"));
    // The handler passes the text on and does not clear the composer; clearInput() and
    // restoreInput() let the dialog empty it or give a text back.
    connect(m_composer, &ConversationComposer::sendRequested, this, [this] { m_dialog.send(m_composer->text()); });
    column->addWidget(m_composer);
    return chat;
}

QPlainTextEdit* RecordingChatTab::input() const { return m_composer->editor(); }

void RecordingChatTab::clearInput() { m_composer->clear(); }

void RecordingChatTab::restoreInput(const QString& text) { m_composer->giveBack(text); }

// Measures the top-level window, not the tab, so margins and neighbours inside the dialog do not
// shift the threshold.
bool RecordingChatTab::wide() const { return window()->width() >= chatWideFrom; }

// Renders only when the threshold is crossed: from 1000 to 950 nothing happens, from 950 to 880
// the column gives way to the chips. render() stores the new side before it shows or hides
// anything, so a resize that follows from it does not start another render.
void RecordingChatTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (wide() != m_wideShown)
        render();
}

void RecordingChatTab::render()
{
    // Must come first: the column, the divider and renderChips() all go by this value.
    m_wideShown = wide();
    const RecordingAiState& state = m_dialog.state();
    m_column->setVisible(m_wideShown);
    m_divider->setVisible(m_wideShown);
    renderPrompts();
    renderChips();
    m_noTranscript->setVisible(!state.hasTranscript());
    renderTurns();
    m_sendingRow->setVisible(state.busy.sending);
    m_composer->setSending(state.busy.sending);
}

// The spinner and the hint are set on every call; the rows are made again only when their key
// changed. The hint waits for loading to end, so it does not claim an empty list too early.
void RecordingChatTab::renderPrompts()
{
    const RecordingAiState& state = m_dialog.state();
    m_promptsSpinner->setVisible(state.loadingPrompts);
    m_promptsHint->setVisible(!state.loadingPrompts && state.prompts.isEmpty());
    // The sending flag is part of the key because promptRow() fixes whether a row can be clicked
    // when it makes it. A send turns "[…]0" into "[…]1", which redraws the rows blocked, and its
    // end redraws them clickable.
    const QString shown = listKey(state.prompts) + (state.busy.sending ? u"1" : u"0");
    if (shown == m_promptsShown)
        return;
    m_promptsShown = shown;
    emptyLayout(m_promptRows);
    for (const QJsonObject& prompt : state.prompts)
        m_promptRows->addWidget(promptRow(prompt, m_promptRows->parentWidget()));
}

// One row of the column: a click on it sends the prompt, the icons at its end edit or delete it.
QWidget* RecordingChatTab::promptRow(const QJsonObject& prompt, QWidget* parent)
{
    // The kit's list row: a long name ends in "…" (whole in its tooltip) instead of running under the icons.
    auto* name = new ElidedLabel(prompt.value(u"name").toString());
    name->setObjectName(QStringLiteral("recordingPromptName"));
    name->setColor(appColors().sage700);
    auto* trailing = new QWidget;
    auto* icons = new QHBoxLayout(trailing);
    icons->setContentsMargins(0, 0, 0, 0);
    icons->setSpacing(0);
    auto* edit = new AppIconButton(AppIconKind::edit, QStringLiteral("Editar"), trailing, 16, 32);
    // The handler holds its own copy of the prompt, so it does not depend on the state's list,
    // which may be replaced while the row is on screen.
    connect(edit, &QAbstractButton::clicked, this, [this, prompt] { m_dialog.openPromptForm(prompt); });
    icons->addWidget(edit);
    auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluir"), trailing, 16, 32);
    remove->setIconName(QStringLiteral("delete"));
    connect(remove, &QAbstractButton::clicked, this, [this, prompt] { m_dialog.deletePrompt(prompt); });
    icons->addWidget(remove);
    auto* row = new AppInteractiveListRow(name, trailing, parent);
    row->setObjectName(QStringLiteral("recordingPromptRow"));
    // A dense row: the column's text size rather than the list title's.
    QFont dense = name->font();
    dense.setPixelSize(14);
    dense.setWeight(QFont::DemiBold);
    name->setFont(dense);
    auto* play = new QLabel;
    play->setObjectName(QStringLiteral("recordingPromptPlay"));
    play->setPixmap(iconPixmap(u"play_arrow", appColors().sage700, 18));
    // As high as the icon buttons, so the mark stands level with the name rather than at the row's top.
    play->setFixedHeight(32);
    play->setAlignment(Qt::AlignCenter);
    row->setLeading(play);
    row->setPadding(QMargins(4, 6, 0, 6));
    // Blocks sending from the row while a request runs; the edit and delete icons are not touched
    // here.
    row->setClickable(!m_dialog.state().busy.sending);
    const QString text = prompt.value(u"prompt").toString();
    // Sends the prompt's text, not its name, and goes past the composer, so a draft typed there is
    // not read.
    connect(row, &AppInteractiveListRow::clicked, this, [this, text] { m_dialog.send(text); });
    return row;
}

// The narrow window's version of the prompts. When hidden it returns before the key is compared,
// so m_chipsShown still describes the strip that exists, and coming back to a narrow window
// rebuilds it only if the prompts or the sending flag changed meanwhile.
void RecordingChatTab::renderChips()
{
    const RecordingAiState& state = m_dialog.state();
    const bool shown = !m_wideShown && !state.prompts.isEmpty();
    m_chips->setVisible(shown);
    if (!shown)
        return;
    // The outputs poll redraws with the same prompts: a strip made again would take the focus from a chip,
    // its scroll and a press that straddles the poll.
    const QString key = listKey(state.prompts) + (state.busy.sending ? u"1" : u"0");
    if (key == m_chipsShown)
        return;
    m_chipsShown = key;
    auto* strip = new QWidget;
    auto* line = new QHBoxLayout(strip);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    for (const QJsonObject& prompt : state.prompts) {
        auto* chip = new AppActionChip(prompt.value(u"name").toString(), AppIconKind::playCircle, {}, strip);
        // Disabled while a request runs, hence the flag in the key above. The chip for a new
        // prompt stays enabled.
        chip->setEnabled(!state.busy.sending);
        const QString text = prompt.value(u"prompt").toString();
        connect(chip, &QAbstractButton::clicked, this, [this, text] { m_dialog.send(text); });
        line->addWidget(chip);
    }
    auto* create = new AppActionChip(QStringLiteral("Novo prompt"), AppIconKind::add, {}, strip);
    connect(create, &QAbstractButton::clicked, this, [this] { m_dialog.openPromptForm(std::nullopt); });
    line->addWidget(create);
    // Takes the spare width, so a few chips stay packed at the left.
    line->addStretch();
    // The old strip may hold the chip whose click led here: it goes afterwards.
    if (QWidget* old = m_chips->takeWidget())
        old->deleteLater();
    // setWidget() deletes a widget still in place at once, which is why the old strip had to be
    // taken out first.
    m_chips->setWidget(strip);
}

// The page is chosen on every call, before the early return. The bubbles are made again as a whole
// when a turn changed, so an unchanged conversation keeps its text selection.
void RecordingChatTab::renderTurns()
{
    const JsonList& turns = m_dialog.state().turns;
    m_body->setCurrentIndex(turns.isEmpty() ? 0 : 1);
    const QString shown = listKey(turns);
    if (shown == m_turnsShown)
        return;
    m_turnsShown = shown;
    emptyLayout(m_turns);
    for (const QJsonObject& turn : turns)
        m_turns->addWidget(chatBubble(turn, m_turns->parentWidget()));
}

// render() does not call this, so a redraw alone does not ask for a scroll; the caller decides
// when to move to the newest turn.
void RecordingChatTab::scrollToBottom() { glideToEnd(m_turnsArea); }

} // namespace oravela

#include "moc_recording_chat_tab.cpp"
