/*
 * Shows the recording controller's state as a floating panel and sends the user's clicks back to
 * that controller. Each change signal runs render(), which redraws texts, colours and visibility,
 * and then react(), which deals with events: notices, the silence question and finished
 * recordings. place() alone sets the panel's position, from the page area, the surface below, the
 * drag offset and the dock. The panel's parts are null until build() has run.
 */
#include "features/recording/floating_recording_indicator.h"

#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/floating_dock/floating_editor_dock_controller.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/floating_clearance.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "features/recording/models/recording_time.h"
#include "features/recording/recording_controller.h"
#include "features/recording/widgets/recording_stop_flow.h"
#include "features/recording/widgets/silence_question.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Each pair is a panel background and the deeper shade behind the clock: red while recording
// normally, amber when something needs attention.
const QColor recordingRed(0xE5, 0x39, 0x35);
const QColor recordingRedDeep(0xC6, 0x28, 0x28);
const QColor alertAmber(0xFF, 0x8F, 0x00);
const QColor alertAmberDeep(0xFF, 0x6F, 0x00);

} // namespace

const Provider<RecordingAssistantHost> recordingAssistantHostProvider { "recordingAssistantHostProvider",
    [](ProviderScope&) { return std::make_unique<RecordingAssistantHost>(); } };

FloatingRecordingIndicator::FloatingRecordingIndicator(QWidget* parent)
    : QFrame(parent)
    , m_controller(readProvider(recordingProvider))
{
    setObjectName(QStringLiteral("floatingRecordingIndicator"));
    connect(&m_controller, &Notifier::changed, this, [this] {
        render();
        react();
    });
    // A change in the dock can only move the panel, so its contents are not drawn again.
    connect(&readProvider(floatingEditorDockProvider), &Notifier::changed, this, [this] { place(); });
    // The signal tells only of later changes; these two calls catch up with a recording already
    // under way when the panel is created.
    render();
    react();
}

// The question is a child of the window, not of this panel, so it would stay open after the panel
// is gone.
FloatingRecordingIndicator::~FloatingRecordingIndicator() { closeQuestion(); }

// Made the first time there is a recording to show: most runs have none, and it would be styled with the shell.
void FloatingRecordingIndicator::build()
{
    // Runs once, guarded by m_label in render(). The parts are made without a parent and pass to
    // this panel when their rows join the column.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 8, 8, 8);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_spinner = new BusySpinner(16, Qt::white);
    m_icon = new QLabel;
    m_icon->setFixedSize(18, 18);
    m_label = new QLabel;
    m_label->setObjectName(QStringLiteral("recordingIndicatorLabel"));
    m_clock = new QLabel;
    m_clock->setObjectName(QStringLiteral("recordingIndicatorClock"));
    // The state, its label and the time are one way back to the consultation.
    for (QWidget* way : { static_cast<QWidget*>(m_spinner), static_cast<QWidget*>(m_icon),
             static_cast<QWidget*>(m_label), static_cast<QWidget*>(m_clock) }) {
        // QLabel leaves plain mouse presses unhandled, so they climb to the panel's own mouse
        // handlers; no click is connected here.
        way->setToolTip(QStringLiteral("Voltar para a consulta"));
        way->setCursor(Qt::PointingHandCursor);
    }
    QFont figures = m_clock->font();
    figures.setStyleHint(QFont::Monospace);
    figures.setFamily(QStringLiteral("monospace"));
    m_clock->setFont(figures);
    m_pause = new AppIconButton(AppIconKind::mic, QStringLiteral("Pausar gravação"), nullptr, 18, 32);
    m_pause->setIconName(QStringLiteral("pause"));
    m_pause->setIconColor(Qt::white);
    m_stop = new AppIconButton(AppIconKind::stop, QStringLiteral("Parar gravação"), nullptr, 18, 32);
    m_stop->setIconColor(Qt::white);
    for (QWidget* item : { static_cast<QWidget*>(m_spinner), static_cast<QWidget*>(m_icon),
             static_cast<QWidget*>(m_label), static_cast<QWidget*>(m_clock) })
        row->addWidget(item);
    row->addStretch(1);
    row->addWidget(m_pause);
    row->addWidget(m_stop);
    column->addLayout(row);
    auto* messageRow = new QHBoxLayout;
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("recordingIndicatorMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setMinimumWidth(260);
    m_message->setMaximumWidth(320);
    m_action = makeTonalButton(QString());
    m_action->setObjectName(QStringLiteral("recordingIndicatorAction"));
    m_action->setIcon(themedIcon(u"play_arrow", currentAccent().onSecondaryContainer));
    messageRow->addWidget(m_message, 1);
    messageRow->addWidget(m_action, 0, Qt::AlignVCenter);
    column->addLayout(messageRow);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);
    // The keyboard's way back to the consultation: the panel itself takes the focus before its buttons.
    setAccessibleName(QStringLiteral("Voltar para a consulta"));

    connect(m_pause, &QAbstractButton::clicked, this, [this] { m_controller.pauseRecording(); });
    connect(m_stop, &QAbstractButton::clicked, this, [this] { stopFlow(); });
    connect(m_action, &QPushButton::clicked, this, [this] {
        // The button shows in three cases. Interrupted and paused both resume; what is left is the
        // silence warning, where the recording still runs and is only told to go on.
        if (m_controller.isInterrupted() || m_controller.isPaused())
            m_controller.resumeRecording();
        else
            m_controller.keepRecording();
    });
}

void FloatingRecordingIndicator::render()
{
    const RecordingController& c = m_controller;
    const bool shown = c.showsIndicator();
    // A null m_label doubles as the sign that build() has not run, so a panel with nothing to show
    // stops here.
    if (!m_label && !shown) {
        hide();
        return;
    }
    if (!m_label)
        build();
    // Has to come before the measuring below, because place() returns early for a hidden panel.
    setVisible(shown);
    // Only an active recording takes the keyboard focus, matching keyPressEvent(), which opens the
    // consultation only then.
    setFocusPolicy(c.isActive() ? Qt::TabFocus : Qt::NoFocus);
    // Two cases leave here: a conversion, drawn whole by its own method, and a panel that was just
    // hidden.
    if (!c.isActive()) {
        if (c.isConverting())
            renderConverting();
        return;
    }
    // Being busy is not enough to count as saving: while the recording still runs, the clock and
    // the buttons stay.
    const bool saving = c.isBusy() && !c.isRecording();
    const bool interrupted = c.isInterrupted() && !c.isBusy();
    // The flags build on each other. An interrupted recording counts as paused, and a paused one
    // as an alert, so it gets the pause icon and the amber colours; the label tests `interrupted`
    // first to keep its own words.
    const bool paused = (c.isPaused() || interrupted) && !c.isBusy();
    const bool alert = c.silenceWarning() || paused;
    m_spinner->setVisible(saving);
    m_icon->setVisible(!saving);
    m_icon->setPixmap(iconPixmap(paused ? u"pause" : alert ? u"hearing_disabled" : u"mic", Qt::white, 18));
    m_label->setText(saving              ? QStringLiteral("Salvando gravação…")
            : interrupted                ? QStringLiteral("Gravação interrompida")
            : paused                     ? QStringLiteral("Gravação pausada")
            : alert && c.micNeverHeard() ? QStringLiteral("Microfone sem som")
            : alert                      ? QStringLiteral("Sem som na sala")
                                         : QStringLiteral("Gravando"));
    m_clock->setVisible(!saving);
    m_clock->setText(recordingClockText(c.elapsedSeconds()));
    // There is no resume state for this button: once paused it disappears, and the action beside
    // the message resumes.
    m_pause->setVisible(c.isRecording() && !saving);
    m_stop->setVisible(!saving);
    renderMessage();
    // Not alerting, the panel is one row with fully rounded ends, whatever that row's height: the styles set
    // the texts' weight and so the size, which then gives the radius.
    paint(alert, alert ? 10 : height() / 2);
    adjustSize();
    // The first radius came from the height before measuring. A panel that was 36 high is painted
    // with 18; if it now measures 48, it is painted again with 24. When both agree, the style
    // sheet is not set twice.
    if (!alert && height() / 2 != m_radius)
        paint(alert, height() / 2);
    place();
}

// Replaces the whole style sheet, including the one left by renderConverting(), and remembers the
// radius so that render() can compare it with the measured height.
void FloatingRecordingIndicator::paint(bool alert, int radius)
{
    m_radius = radius;
    setStyleSheet(QStringLiteral("#floatingRecordingIndicator { background: %1; border-radius: %2px; }"
                                 "#floatingRecordingIndicator:focus { border: 2px solid white; }"
                                 "#floatingRecordingIndicator QLabel { color: white; font-weight: 600; }"
                                 "#floatingRecordingIndicator #recordingIndicatorMessage { font-weight: 400; }"
                                 "#recordingIndicatorClock { background: %3; border-radius: 6px; padding: 1px 6px; }")
                      .arg((alert ? alertAmber : recordingRed).name())
                      .arg(radius)
                      .arg((alert ? alertAmberDeep : recordingRedDeep).name()));
}

// Reuses the recording's widgets, so everything but the spinner and the label has to be hidden.
// The active branch of render() decides the visibility of each of them again.
void FloatingRecordingIndicator::renderConverting()
{
    setStyleSheet(QStringLiteral("#floatingRecordingIndicator { background: %1; border-radius: 12px; }"
                                 "#floatingRecordingIndicator QLabel { color: white; }")
                      .arg(currentAccent().primary.name()));
    m_spinner->show();
    m_label->setText(QStringLiteral("Convertendo gravação…"));
    for (QWidget* part :
        { static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_clock), static_cast<QWidget*>(m_pause),
            static_cast<QWidget*>(m_stop), static_cast<QWidget*>(m_message), static_cast<QWidget*>(m_action) })
        part->hide();
    adjustSize();
    place();
}

// The order of the tests matches render(), with an interruption before a pause, so label and
// message tell the same story. When no case applies both texts stay empty, and hiding their
// widgets brings the panel back to one row.
void FloatingRecordingIndicator::renderMessage()
{
    const RecordingController& c = m_controller;
    const bool saving = c.isBusy() && !c.isRecording();
    const QString left = recordingClockText(c.silenceSecondsLeft());
    QString message;
    QString action;
    if (c.isInterrupted() && !c.isBusy()) {
        message = QStringLiteral("A página atualizou. O áudio já enviado está salvo; retome para continuar na mesma "
                                 "gravação.");
        action = QStringLiteral("Continuar gravando");
    } else if (c.isPaused() && !c.isBusy()) {
        message = c.pausedByUser()
            ? QStringLiteral("Gravação pausada: o que for falado agora não entra no resumo. Se ninguém retomar em "
                             "meia hora, finalizo sozinha.")
            : QStringLiteral("Pausei por falta de som. O que já gravou está salvo; se ninguém retomar em meia hora, "
                             "finalizo sozinha.");
        action = QStringLiteral("Retomar gravação");
    } else if (c.silenceWarning() && !saving) {
        message = c.micNeverHeard()
            ? QStringLiteral("O microfone não captou nenhuma voz. Encerro e salvo em %1.").arg(left)
            : QStringLiteral("Ninguém fala há 10 minutos. Encerro e salvo a gravação em %1.").arg(left);
        action = QStringLiteral("Continuar gravando");
    }
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    m_action->setText(action);
    m_action->setVisible(!action.isEmpty());
}

void FloatingRecordingIndicator::react()
{
    // At most one notice is shown for each change signal.
    if (const std::optional<RecordingNotice> notice = m_controller.takeNotice()) {
        if (notice->isError)
            AppNotice::error(this, notice->message);
        else
            AppNotice::success(this, notice->message);
    }
    openFinished();
    // m_warned holds the previous answer, so the question opens only when the warning begins and
    // closes only when it ends. The changes in between, and an answer already given, do not open
    // it again.
    const bool warning = m_controller.silenceWarning();
    if (warning && !m_warned)
        askWhetherItGoesOn();
    else if (!warning && m_warned)
        closeQuestion();
    m_warned = warning;
}

void FloatingRecordingIndicator::askWhetherItGoesOn()
{
    // Keeps it to one question at a time, as m_question can follow only one dialog.
    closeQuestion();
    auto* question = new SilenceQuestion(m_controller, window());
    m_question = question;
    // Ending from the question takes the same path as the stop button, with the same closing
    // words.
    connect(question, &SilenceQuestion::endChosen, this, [this] { stopFlow(); });
    question->open();
}

void FloatingRecordingIndicator::closeQuestion()
{
    // The QPointer turns null once the dialog is deleted, so closing again does nothing.
    if (m_question)
        m_question->forceReject();
}

void FloatingRecordingIndicator::placeIn(const QRect& area)
{
    m_area = area;
    place();
}

void FloatingRecordingIndicator::place()
{
    // Hidden, it is placed when shown: measuring it styles its parts, at every start of the shell for nothing.
    if (m_area.isEmpty() || isHidden())
        return;
    const auto& sessions = readProvider(floatingEditorDockProvider).sessions();
    const bool pillBelow = std::ranges::any_of(sessions, &FloatingEditorSession::minimized);
    // The converting pill keeps its corner: only a recording's panel is dragged.
    const QPoint dragged = m_controller.isActive() ? m_dragOffset : QPoint();
    // Margins from the right and bottom edges. Dragged 100 to the left, x is -100 and the right
    // margin grows from 67 to 167; in an area 1000 wide it stops at 780. The inner max keeps the
    // upper limit from falling below zero in a small area, which std::clamp does not allow.
    const int right = std::clamp(67 - dragged.x(), 0, std::max(0, m_area.width() - 220));
    const int bottom = std::clamp((pillBelow ? 56 : 16) - dragged.y(), 0, std::max(0, m_area.height() - 120));
    const QSize size = sizeHint();
    // QRect's right() is the last pixel inside, hence the + 1. In an area from 0 to 999 with a
    // margin of 67, a panel 300 wide starts at 633 and ends at 932, leaving 67 free.
    const QRect wanted(
        QPoint(m_area.right() - right - size.width() + 1, m_area.bottom() - bottom - size.height() + 1), size);
    const QWidget* into = parentWidget();
    // Until a surface is set, or after it has been deleted, the wanted place is used as it is.
    setGeometry(m_surface && into
            ? placeClearOf(m_surface, into, { .wanted = wanted, .bounds = m_area, .slides = { FloatingSlide::up } })
            : wanted);
    // Pages added to the same parent later would otherwise cover the panel.
    raise();
}

void FloatingRecordingIndicator::setSurface(QWidget* surface)
{
    m_surface = surface;
    // Replacing the watch destroys the one before and its connection, so the former page no longer
    // moves the panel.
    m_surfaceWatch = std::make_unique<FloatingSurfaceWatch>(surface);
    connect(m_surfaceWatch.get(), &FloatingSurfaceWatch::changed, this, &FloatingRecordingIndicator::place);
    place();
}

void FloatingRecordingIndicator::mousePressEvent(QMouseEvent* event)
{
    // m_pressedAt stays at the press to tell a tap from a drag, while m_dragFrom advances with
    // each move. Both are global because the panel itself moves under the pointer.
    m_dragFrom = m_pressedAt = event->globalPosition().toPoint();
    QFrame::mousePressEvent(event);
}

void FloatingRecordingIndicator::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap (not a drag) on the state, the label or the time goes back to the consultation.
    const bool tap = (event->globalPosition().toPoint() - m_pressedAt).manhattanLength() < 4;
    // The distance adds both axes: 2 across and 1 down make 3, still a tap, while 2 and 2 make 4,
    // a drag.
    if (tap && event->position().x() <= m_clock->geometry().right() + 4)
        openConsultation();
    QFrame::mouseReleaseEvent(event);
}

void FloatingRecordingIndicator::keyPressEvent(QKeyEvent* event)
{
    const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (!press || !m_controller.isActive()) {
        // Unused keys go to the base class, which lets them travel on to the parent.
        QFrame::keyPressEvent(event);
        return;
    }
    openConsultation();
    event->accept();
}

void FloatingRecordingIndicator::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_controller.isActive())
        return;
    const QPoint now = event->globalPosition().toPoint();
    // Adds up the steps since the last move. The offset is kept after the release, so later
    // placements for the dock or the page start from where the user left the panel.
    m_dragOffset += now - m_dragFrom;
    m_dragFrom = now;
    place();
}

void FloatingRecordingIndicator::openConsultation()
{
    const QString patient = m_controller.patientId();
    // Without a patient there is no consultation to open, and the tap does nothing.
    if (!patient.isEmpty())
        readProvider(appRouterProvider).go(consultationLocation(patient));
}

void FloatingRecordingIndicator::openFinished()
{
    // Checked before anything is taken: a recording taken here with no assistant to open it, or
    // with one already open, would have nowhere to go.
    if (!readProvider(recordingAssistantHostProvider).open || m_assistantOpen)
        return;
    // Recordings without a viewer go first; a reopening is asked for only when none of those
    // waits.
    std::optional<FinalizedRecording> finished = m_controller.handOffs().takeOrphanPending();
    if (!finished)
        finished = m_controller.takeReopen();
    if (!finished)
        return;
    // Set before the wait for the next frame, so a change signal arriving in between cannot take a
    // second recording.
    m_assistantOpen = true;
    afterNextFrame(this, [this, recording = *finished] { openAssistant(recording); });
}

QCoro::Task<void> FloatingRecordingIndicator::openAssistant(FinalizedRecording recording)
{
    // The panel may be deleted while the assistant is open. The recording is a by-value parameter,
    // so it lives in the coroutine and is still there after the wait.
    const QPointer<FloatingRecordingIndicator> self(this);
    auto shown = readProvider(recordingAssistantHostProvider).open(this, recording);
    const std::optional<StashedAiText> text = co_await std::move(shown);
    if (!self)
        co_return;
    // Has to be cleared before openFinished() below, which returns at once while it is set.
    m_assistantOpen = false;
    if (text) {
        // Stashed before any navigation, so the text is already waiting when the record screen
        // opens.
        m_controller.stashAiText(recording.patientId, *text);
        // The record screen takes the text into its note once it is open.
        if (!m_controller.handOffs().hasViewer(recording.patientId))
            readProvider(appRouterProvider).go(consultationLocation(recording.patientId));
    }
    // Another recording may have finished meanwhile.
    openFinished();
}

QCoro::Task<void> FloatingRecordingIndicator::stopFlow()
{
    return stopRecordingAndTell(
        m_controller, this, QStringLiteral("Gravação finalizada. Use a IA no prontuário, aba Gravações."));
}

} // namespace oravela

#include "moc_floating_recording_indicator.cpp"
