/*
 * Builds one card of the patient's transcription sessions from a JSON object and from what the
 * panel reports about it. The constructor lays out a header row, a progress block while the
 * session is being transcribed, and the details if the panel holds the session as expanded. The
 * card keeps no such state itself: expanded, transcribing and trimming are asked of the panel by
 * session id while the card is built, and clicks go back to the panel or its actions object. What
 * a user may do comes from actionsFor, asked again wherever buttons or menu entries are made.
 * After construction only the choice between worded and icon buttons changes, on each resize.
 */
#include "features/recording_ai/widgets/transcription_session_card.h"

#include "core/audio/audio_player_view.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/recording_ai/models/recording_ai_rules.h"
#include "features/recording_ai/models/transcription_sessions.h"
#include "features/recording_ai/widgets/markdown_view.h"
#include "features/recording_ai/widgets/patient_transcription_sessions_panel.h"
#include "features/recording_ai/widgets/transcription_progress.h"
#include "features/recording_ai/widgets/transcription_session_actions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

using namespace transcription_sessions;

// A read-only box of at most 220 px whose text scrolls inside.
QWidget* sessionTextBox(const QString& text, bool markdown, QWidget* parent)
{
    // The resizable setting makes the body follow the viewport's width, so text wraps and only its
    // height scrolls. The style names the box by its object name, which keeps the background rule
    // from spreading to the widgets inside.
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("sessionTextBox"));
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(220);
    scroll->setStyleSheet(QStringLiteral("#sessionTextBox { background: %1; border: none; border-radius: 6px; }")
                              .arg(appColors().background.name()));
    // Made without a parent because setWidget below hands the body over to the scroll area, which
    // then deletes it.
    QWidget* body = markdown ? makeMarkdownBlock(text, nullptr) : makeWrappedLabel(text, nullptr);
    // The markdown block need not be a label, so the cast decides. Where it is one, this call
    // replaces its interaction flags, leaving selection by mouse as the only one.
    if (auto* label = qobject_cast<QLabel*>(body))
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->setContentsMargins(12, 12, 12, 12);
    scroll->setWidget(body);
    return scroll;
}

// The retry button exists only if retry is true; otherwise onRetry is dropped unused. With busy
// also true the button stays in place but disabled, so a running transcription can't be started
// again from here.
QWidget* failureBanner(const QString& message, bool retry, bool busy, std::function<void()> onRetry, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("sessionFailureBanner"));
    // The background is the danger colour at alpha 30 of 255, about 12 percent. It needs the
    // HexArgb form, since the plain colour name leaves the alpha out and would paint a solid box.
    const QColor error = appColors().danger;
    box->setStyleSheet(QStringLiteral("#sessionFailureBanner { background: %1; border-radius: 6px; }")
                           .arg(QColor(error.red(), error.green(), error.blue(), 30).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    auto* icon = new QLabel(box);
    icon->setPixmap(iconPixmap(u"error_outline", error, 18));
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(makeWrappedLabel(message, box), 1);
    if (retry) {
        QPushButton* button
            = makeTonalButton(busy ? QStringLiteral("Transcrevendo…") : QStringLiteral("Tentar novamente"), box);
        button->setEnabled(!busy);
        button->setIcon(themedIcon(u"refresh", currentAccent().onSecondaryContainer));
        // While the transcription runs, the refresh icon turns into the busy arc.
        (new BusyButtonIcon(button, appColors().inkMuted))->setBusy(busy);
        // The banner is the connection's context, so the callback goes away together with it.
        QObject::connect(button, &QPushButton::clicked, box, std::move(onRetry));
        row->addWidget(button);
    }
    return box;
}

} // namespace

// Members are initialised in the order the class declares them, so m_session is filled before m_id
// reads it. The id must come from m_session and not from the parameter, which has already been
// moved from. A session without a usable id gets an empty one.
TranscriptionSessionCard::TranscriptionSessionCard(
    PatientTranscriptionSessionsPanel& panel, QJsonObject session, QWidget* parent)
    : QFrame(parent)
    , m_panel(panel)
    , m_session(std::move(session))
    , m_id(jsonIdAsString(m_session.value(u"id")).value_or(QString()))
{
    setObjectName(QStringLiteral("transcriptionSessionCard"));
    setProperty("sessionId", m_id);
    setStyleSheet(QStringLiteral("#transcriptionSessionCard { border: 1px solid %1; border-radius: 10px; }")
                      .arg(appColors().border.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->addWidget(buildRow());
    // The progress block doesn't depend on the expanded state, so a collapsed card shows it too.
    // Its estimate is worked out from the session's recorded duration.
    if (m_panel.isTranscribing(m_id))
        column->addWidget(new TranscriptionProgress(
            recording_ai::transcriptionEstimate(recording_ai::sessionDurationSeconds(m_session), true),
            QStringLiteral("Transcrevendo o áudio da consulta…"), this));
    // An expanded session with no audio, transcript or summary gets no details, as there would be
    // little to open. A failed one does even then, because the failure banner with its reason and
    // retry lives there.
    const bool failed = status(m_session) == u"failed";
    if (m_panel.isExpanded(m_id)
        && (sessionHasAudio(m_session) || hasTranscript(m_session) || hasSummary(m_session) || failed))
        column->addWidget(buildDetails());
}

// The texts take the stretch, so they get the width that the avatar and the trailing buttons
// leave. Both neighbours are aligned to the top and stay level with the first title line when the
// title wraps.
QWidget* TranscriptionSessionCard::buildRow()
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 0, 12, 8);
    auto* avatar = new QLabel(row);
    avatar->setFixedSize(40, 40);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setPixmap(iconPixmap(u"mic", appColors().sage700, 20));
    avatar->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;").arg(appColors().sage100.name()));
    line->addWidget(avatar, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(cardTitle(m_session), row);
    title->setObjectName(QStringLiteral("sessionTitle"));
    // Plain text keeps a title that contains markup characters from being rendered as rich text.
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    // A long title wraps rather than squeezing the card's buttons below their labels.
    title->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(buildBadges(row));
    // The author comes first and is left out when blank, while the duration is always added.
    // Joining the list means a missing author leaves no stray separator: the line is then just the
    // duration.
    QStringList subtitle;
    const QString author = readMap(m_session, u"author").value(u"name").toString().trimmed();
    if (!author.isEmpty())
        subtitle.append(author);
    subtitle.append(QStringLiteral("Duração ") + recording_ai::durationText(m_session.value(u"duration_seconds")));
    texts->addWidget(makeWrappedLabel(subtitle.join(QStringLiteral(" · ")), row, "caption"));
    line->addLayout(texts, 1);
    line->addWidget(buildTrailing(row), 0, Qt::AlignTop);
    return row;
}

// The status badge is always there and the others depend on the session's data. The flow layout
// moves badges to a further line when the card is too narrow for them, with gaps of 6 and 4 px.
QWidget* TranscriptionSessionCard::buildBadges(QWidget* parent)
{
    auto* badges = new QWidget(parent);
    auto* flow = new FlowLayout(badges, 6, 4);
    const StatusChip chip = statusChip(m_session.value(u"status"));
    flow->addWidget(new AppBadge(chip.text, chip.tone, {}, badges));
    if (hasTranscript(m_session))
        flow->addWidget(new AppBadge(
            QStringLiteral("Com transcrição"), BadgeTone::info, themedIcon(u"notes", appColors().blue700), badges));
    if (hasSummary(m_session))
        flow->addWidget(new AppBadge(
            QStringLiteral("Resumido"), BadgeTone::gold, themedIcon(u"auto_awesome", appColors().gold700), badges));
    // Only an object counts as a linked record. A null or a bare id gives no badge, and
    // buildDetails uses the same test for its own line.
    if (m_session.value(u"medical_record").isObject())
        flow->addWidget(new AppBadge(
            QStringLiteral("Vinculada"), BadgeTone::neutral, themedIcon(u"link", appColors().inkSoft), badges));
    // A missing or unreadable duration counts as 0 and gets no badge, though the subtitle in
    // buildRow still prints its duration text.
    if (jsonWholePart(m_session.value(u"duration_seconds")).value_or(0) > 0)
        flow->addWidget(new AppBadge(recording_ai::durationText(m_session.value(u"duration_seconds")), BadgeTone::info,
            themedIcon(u"timer", appColors().blue700), badges));
    // The date must be a non-empty string, so both null and "" mean not finalised.
    const QJsonValue finalized = m_session.value(u"finalized_at");
    if (finalized.isString() && !finalized.toString().isEmpty())
        flow->addWidget(new AppBadge(QStringLiteral("Finalizada"), BadgeTone::success,
            themedIcon(u"check_circle", appColors().success), badges));
    const QString author = readMap(m_session, u"author").value(u"name").toString().trimmed();
    if (!author.isEmpty())
        flow->addWidget(
            new AppBadge(shortAuthor(author), BadgeTone::neutral, themedIcon(u"person", appColors().inkSoft), badges));
    return badges;
}

// Adds, from left to right, the recovery, the expand toggle, the assistant and the menu. The
// handlers for the first three hold the panel and a copy of the id or session instead of the card,
// so they read none of the card's members while they run.
QWidget* TranscriptionSessionCard::buildTrailing(QWidget* parent)
{
    const SessionActions can = actionsFor(m_session, m_panel.contextFor(m_session));
    auto* trailing = new QWidget(parent);
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The last label field is false here, so the worded recovery button needs only room in the
    // card. The assistant's is true, which also asks for a wide window.
    if (can.recover)
        addWordedButton(row,
            { QStringLiteral("Recuperar gravação"), QStringLiteral("Recuperar gravação"), QStringLiteral("restore"),
                false },
            [panel = &m_panel, session = m_session] { panel->actions().recoverInterrupted(session); });
    const bool expanded = m_panel.isExpanded(m_id);
    auto* toggle = new AppIconButton(expanded ? AppIconKind::expandLess : AppIconKind::expandMore,
        expanded ? QStringLiteral("Recolher") : QStringLiteral("Expandir"), trailing);
    connect(toggle, &QAbstractButton::clicked, this, [panel = &m_panel, id = m_id] { panel->toggleExpanded(id); });
    row->addWidget(toggle);
    if (can.aiAssistant)
        addWordedButton(row,
            { QStringLiteral("Resumo e prompts"), QStringLiteral("Resumo e prompts da IA"),
                QStringLiteral("auto_awesome"), true },
            [panel = &m_panel, session = m_session] { panel->actions().openAiAssistant(session); });
    auto* more = new AppIconButton(AppIconKind::remove, QStringLiteral("Mais ações"), trailing);
    more->setObjectName(QStringLiteral("sessionMenu"));
    more->setIconName(QStringLiteral("more_vert"));
    connect(more, &QAbstractButton::clicked, this, [this, more] { openMenu(more); });
    row->addWidget(more);
    // Has to follow both addWordedButton calls, because it chooses a form for the buttons gathered
    // in m_worded so far. Without it the two forms of a button could show side by side until the
    // next resize.
    fitWordedButtons();
    return trailing;
}

// Both forms of a button: which one shows follows the window and the card's own room (fitWordedButtons).
void TranscriptionSessionCard::addWordedButton(QHBoxLayout* row, const WordedLabels& labels, std::function<void()> run)
{
    // The row must already be installed on a widget, as buildTrailing does: that widget becomes
    // the parent of both forms, and fitWordedButtons measures it later.
    QWidget* trailing = row->parentWidget();
    QPushButton* text = makeTextButton(labels.text, trailing);
    text->setIcon(themedIcon(labels.iconName, appColors().sage700));
    // The same callback is copied into both connections, so the two forms act alike whichever is
    // showing.
    connect(text, &QPushButton::clicked, this, run);
    row->addWidget(text);
    auto* icon = new AppIconButton(AppIconKind::send, labels.tooltip, trailing);
    icon->setIconName(labels.iconName);
    connect(icon, &QAbstractButton::clicked, this, run);
    row->addWidget(icon);
    m_worded.append({ text, icon, labels.wideWindowsOnly });
}

void TranscriptionSessionCard::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event first, then the buttons are chosen from the new width.
    QFrame::resizeEvent(event);
    fitWordedButtons();
}

// Worded where the card has room for them beside its title (the assistant's only on wide windows): beside the
// record's side panel a card is narrower than its window.
void TranscriptionSessionCard::fitWordedButtons()
{
    // Sessions that offer neither recovery nor the assistant have nothing to switch, and first()
    // below needs a non-empty list.
    if (m_worded.isEmpty())
        return;
    constexpr int leastTitleRoom = 200;
    // Works out how wide the trailing widget would be with every button worded, whatever shows
    // now. A layout leaves hidden widgets out of its size hint, so hidden worded forms are added
    // and icons on show are taken off. Say the hint is 180 with two 36 px icons showing and worded
    // forms of 150 px: 180 + 114 + 114 = 408. Measuring only the current form would make the
    // result depend on the last choice, and the buttons could flip back and forth.
    int wordedRow = m_worded.first().worded->parentWidget()->sizeHint().width();
    for (const WordedButton& each : std::as_const(m_worded))
        wordedRow += (each.worded->isHidden() ? each.worded->sizeHint().width() : 0)
            - (each.icon->isHidden() ? 0 : each.icon->sizeHint().width());
    // The 64 equals the 40 px avatar plus the row's two 12 px side margins. With a worded row of
    // 408 px the card needs 408 + 200 + 64 = 672 px: at 671 all buttons turn to icons. A width of
    // 0 counts as having room.
    const bool room = width() == 0 || width() >= wordedRow + leastTitleRoom + 64;
    for (const WordedButton& each : std::as_const(m_worded)) {
        // Exactly one form of each button is shown. In a roomy card inside a 900 px window the
        // recovery keeps its words, while the assistant falls back to its icon.
        const bool worded = room && (!each.wideWindowsOnly || window()->width() >= 960);
        each.worded->setVisible(worded);
        each.icon->setVisible(!worded);
    }
}

void TranscriptionSessionCard::openMenu(QAbstractButton* opener)
{
    // Asked afresh at each opening, so the entries follow the panel's context at that moment and
    // not the one the card was built with.
    const SessionActions can = actionsFor(m_session, m_panel.contextFor(m_session));
    auto* menu = new QMenu(opener);
    // A new menu is made for each click, so it has to delete itself on closing or they would pile
    // up under the opener.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    TranscriptionSessionActions* actions = &m_panel.actions();
    // popup at the end returns at once and the entries run later, so each one captures its own
    // copy of the session and the actions pointer, not references to these locals.
    const QJsonObject session = m_session;
    auto add = [menu](const QString& label, bool enabled, std::function<void()> run) {
        QAction* action = menu->addAction(label);
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, menu, std::move(run));
    };
    if (can.recover)
        add(QStringLiteral("Recuperar gravação"), true, [actions, session] { actions->recoverInterrupted(session); });
    if (can.copyAudioUrl)
        add(QStringLiteral("Copiar URL do áudio"), true, [actions, session] { actions->copyAudioUrl(session); });
    // The entry stays listed while a transcription blocks it, greyed out and reworded to say that
    // it is running. The trim entry below is greyed in the same way but keeps its label.
    if (can.transcribe)
        add(can.transcribeEnabled ? QStringLiteral("Transcrever áudio") : QStringLiteral("Transcrevendo..."),
            can.transcribeEnabled, [actions, session] { actions->transcribeAudio(session); });
    if (can.trim)
        add(QStringLiteral("Cortar início e fim do áudio"), can.trimEnabled,
            [actions, session] { actions->trimAudio(session); });
    if (can.duplicate)
        add(QStringLiteral("Duplicar gravação"), true, [actions, session] { actions->duplicate(session); });
    if (can.merge)
        add(QStringLiteral("Unir com outra gravação"), true,
            [actions, session] { actions->mergeWithAnother(session); });
    if (can.transfer)
        add(QStringLiteral("Passar para outro paciente"), true,
            [actions, session] { actions->transferToAnotherPatient(session); });
    if (can.archive)
        add(isArchived(session) ? QStringLiteral("Desarquivar") : QStringLiteral("Arquivar"), true,
            [actions, session] { actions->toggleArchive(session); });
    if (can.remove)
        add(QStringLiteral("Excluir"), true, [actions, session] { actions->requestDeletion(session); });
    // Opens with its top left corner at the opener's bottom left, converted to screen coordinates
    // as popup expects.
    menu->popup(opener->mapToGlobal(QPoint(0, opener->height())));
}

// A left click within the top 90 px of the card, counted from its own upper edge, toggles it like
// the arrow button. Clicks further down are left alone, so using the opened details doesn't
// collapse them. Buttons accept their own mouse events, so pressing one doesn't toggle the card as
// well.
void TranscriptionSessionCard::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && event->position().y() < 90)
        m_panel.toggleExpanded(m_id);
}

// Adds the sections in reading order: dates and linked record, failure, audio with its tools,
// summary or the offer to make one, transcript. Each is skipped when the session has nothing for
// it, and the 12 px gaps are added only after a section that may stand above.
QWidget* TranscriptionSessionCard::buildDetails()
{
    auto* details = new QWidget(this);
    details->setObjectName(QStringLiteral("sessionDetails"));
    auto* column = new QVBoxLayout(details);
    column->setContentsMargins(16, 0, 16, 12);
    const QJsonValue finalized = m_session.value(u"finalized_at");
    if (finalized.isString() && !finalized.toString().isEmpty())
        column->addWidget(makeWrappedLabel(
            QStringLiteral("Finalizada: ") + recording_ai::clinicDateTimeText(finalized), details, "caption"));
    if (m_session.value(u"medical_record").isObject()) {
        // The line appears for a linked record even without a title, with a dash in the title's
        // place.
        const QString title = readMap(m_session, u"medical_record").value(u"title").toString();
        column->addWidget(makeWrappedLabel(
            QStringLiteral("Evolução: ") + (title.isEmpty() ? QStringLiteral("—") : title), details, "caption"));
    }
    const SessionActions can = actionsFor(m_session, m_panel.contextFor(m_session));
    const bool audio = sessionHasAudio(m_session);
    if (status(m_session) == u"failed") {
        // Retry is offered only if the session may be transcribed, and it runs the same action as
        // the menu's transcribe entry. The panel's transcribing state turns the button busy.
        column->addWidget(failureBanner(
            failureMessage(m_session.value(u"failure_reason")), can.transcribe, m_panel.isTranscribing(m_id),
            [panel = &m_panel, session = m_session] { panel->actions().transcribeAudio(session); }, details));
        if (audio)
            column->addSpacing(12);
    }
    addParts(column, details);
    if (can.audioTools) {
        auto* tools = new QHBoxLayout;
        // A running trim disables both tools, so the recording can't be duplicated from here while
        // its audio is being cut. Only the trim button shows the busy arc.
        const bool trimming = m_panel.isTrimming(m_id);
        QPushButton* trim = makeTextButton(
            trimming ? QStringLiteral("Cortando o áudio…") : QStringLiteral("Cortar início e fim do áudio"), details);
        trim->setEnabled(!trimming);
        trim->setIcon(themedIcon(u"content_cut", appColors().sage700));
        (new BusyButtonIcon(trim, appColors().inkMuted))->setBusy(trimming);
        connect(trim, &QPushButton::clicked, this,
            [panel = &m_panel, session = m_session] { panel->actions().trimAudio(session); });
        tools->addWidget(trim);
        QPushButton* duplicate = makeTextButton(QStringLiteral("Duplicar gravação"), details);
        duplicate->setEnabled(!trimming);
        duplicate->setIcon(themedIcon(u"content_copy", appColors().sage700));
        connect(duplicate, &QPushButton::clicked, this,
            [panel = &m_panel, session = m_session] { panel->actions().duplicate(session); });
        tools->addWidget(duplicate);
        tools->addStretch();
        column->addLayout(tools);
    }
    const bool summary = hasSummary(m_session);
    const bool transcript = hasTranscript(m_session);
    if (summary) {
        if (audio)
            column->addSpacing(12);
        auto* heading = new QLabel(QStringLiteral("Resumo"), details);
        heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
        column->addWidget(heading);
        column->addWidget(sessionTextBox(m_session.value(u"summary").toString().trimmed(), true, details));
    } else if (transcript && m_panel.canWrite()) {
        if (audio)
            column->addSpacing(12);
        column->addWidget(
            makeWrappedLabel(QStringLiteral("Esta consulta ainda não tem resumo. Gere o resumo com a IA e "
                                            "use \"Adicionar\" para levá-lo à evolução do prontuário."),
                details, "caption"));
        QPushButton* generate = makeFilledButton(QStringLiteral("Gerar resumo"), details);
        generate->setIcon(themedIcon(u"auto_awesome", Qt::white));
        connect(generate, &QPushButton::clicked, this,
            [panel = &m_panel, session = m_session] { panel->actions().openAiAssistant(session); });
        column->addWidget(generate, 0, Qt::AlignLeft);
    }
    if (transcript) {
        if (audio || summary)
            column->addSpacing(12);
        auto* heading = new QLabel(QStringLiteral("Transcrição"), details);
        heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
        column->addWidget(heading);
        // Shown as an ordinary label and untrimmed, unlike the summary, which goes through the
        // markdown view.
        column->addWidget(sessionTextBox(m_session.value(u"transcript").toString(), false, details));
    }
    return details;
}

// Gives each stored part its own player. Captions appear from two parts up: of three parts, the
// second reads "Trecho 2 de 3", followed by its time if partTime returns one. A single part shows
// only the player.
void TranscriptionSessionCard::addParts(QVBoxLayout* column, QWidget* parent)
{
    const JsonList parts = audioParts(m_session);
    const SessionActions can = actionsFor(m_session, m_panel.contextFor(m_session));
    for (int i = 0; i < parts.size(); ++i) {
        const QJsonObject& part = parts[i];
        const QString partId = jsonIdAsString(part.value(u"id")).value_or(QString());
        if (i > 0)
            column->addSpacing(8);
        if (parts.size() >= 2) {
            auto* line = new QHBoxLayout;
            QString text = QStringLiteral("Trecho %1 de %2").arg(i + 1).arg(parts.size());
            const QString time = partTime(part.value(u"created_at"));
            if (!time.isEmpty())
                text += QStringLiteral(" · ") + time;
            line->addWidget(makeWrappedLabel(text, parent, "caption"), 1);
            // The first part has nothing before it to cut away from, so it gets no button. The
            // index passed on is zero-based: the button beside "Trecho 2 de 3" sends 1.
            if (i > 0 && can.split) {
                QPushButton* split = makeTextButton(QStringLiteral("Cortar a partir daqui"), parent);
                split->setIcon(themedIcon(u"content_cut", appColors().sage700));
                connect(split, &QPushButton::clicked, this,
                    [panel = &m_panel, session = m_session, i] { panel->actions().splitAt(session, i); });
                line->addWidget(split);
            }
            column->addLayout(line);
        }
        // The player receives a callback that opens the file, not the file itself. The part id is
        // captured by value because it ends with this turn of the loop.
        auto* player
            = new AudioPlayerView([panel = &m_panel, partId] { panel->actions().openStoredFile(partId); }, parent);
        player->setObjectName(QStringLiteral("audio-part-") + partId);
        column->addWidget(player);
    }
    // A session can have audio without listing parts. One player then opens the audio through the
    // session itself, named after the session's id instead of a part's.
    if (parts.isEmpty() && sessionHasAudio(m_session)) {
        auto* player = new AudioPlayerView(
            [panel = &m_panel, session = m_session] { panel->actions().openSessionAudio(session); }, parent);
        player->setObjectName(QStringLiteral("audio-") + m_id);
        column->addWidget(player);
    }
}

} // namespace oravela

#include "moc_transcription_session_card.cpp"
