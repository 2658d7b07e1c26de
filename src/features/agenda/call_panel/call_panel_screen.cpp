/*
 * Shows the patient being called in large type beside or above the earlier calls, and keeps itself
 * current by polling. A timer drives `poll`; its answer goes through the feed, which drops
 * outdated ones and tells whether a new call deserves the chime, and `redraw` then brings the
 * widgets in line with the feed and the sound state. Turning the sound on also makes the window
 * full screen, and leaving undoes that before asking for navigation. The widgets must be built
 * before the first `redraw`, which touches nearly all of them.
 */
#include "features/agenda/call_panel/call_panel_screen.h"

#include "core/api/agenda/agenda_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/foundation/icon_registry.h"
#include "domain/appointments/service_instants.h"
#include "features/agenda/call_panel/call_chime.h"
#include "features/agenda/call_panel/call_panel_history_delegate.h"
#include "features/agenda/widgets/agenda_record_list_model.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QShortcut>

namespace oravela {

namespace {

// The selectors match the object names set while building; renaming a card or button there without
// changing it here loses its style.
const QString callPanelStyle = QStringLiteral(R"(
#callPanel { background: #0B1F3A; }
#callPanel QLabel { color: white; background: transparent; }
#callPanel QFrame#callPanelCurrentCard { background: rgba(255, 255, 255, 15); border-radius: 20px; }
#callPanel QFrame#callPanelHistoryCard { background: rgba(255, 255, 255, 10); border-radius: 20px; }
#callPanel QListView { background: transparent; border: none; }
#callPanel QPushButton#call-panel-sound-on { color: #0B1F3A; background: #4FD1C5; border: none;
    border-radius: 10px; padding: 10px 18px; font-size: 16px; font-weight: 700; }
#callPanel QPushButton#call-panel-leave { color: rgba(255, 255, 255, 153); background: transparent; border: none;
    border-radius: 10px; padding: 8px 12px; font-size: 16px; }
#callPanel QPushButton#call-panel-leave:hover { background: rgba(255, 255, 255, 20); }
)");

// The same teal as `callPanelTealText`: this one colours pixmaps, the other goes into style
// sheets, so change both together.
const QColor callPanelTeal(0x4F, 0xD1, 0xC5);

QLabel* callPanelLabel(QWidget* parent, int pixelSize, int weight, const QString& colour)
{
    auto* label = new QLabel(parent);
    // Names and places come from the service: shown as they are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    // A label's own style sheet wins over the panel's, so this colour replaces the white that
    // `callPanelStyle` gives to labels.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    return label;
}

// Starts from the label's present font, so its weight and letter spacing survive the new size.
void callPanelResize(QLabel* label, int pixelSize)
{
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
}

QString callPanelText(const QJsonObject& call, QStringView key) { return readText(call, key).trimmed(); }

const QString callPanelWhite60 = QStringLiteral("rgba(255, 255, 255, 153)");
const QString callPanelTealText = QStringLiteral("#4FD1C5");

} // namespace

CallPanelScreen::CallPanelScreen(std::chrono::milliseconds pollInterval, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("callPanel"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(callPanelStyle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 32);
    layout->setSpacing(24);
    buildTopBar(layout);
    buildCallArea(layout);
    // The panel fills the window (the whole screen once the sound is on): these keys lead back from it.
    for (const QKeySequence& keys : { QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left) })
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &CallPanelScreen::leave);
    // Puts the widgets in their starting state before any answer: the loading text, no history, no
    // offline warning.
    redraw();
    afterNextFrame(this, [this] { poll(); });
    // Runs beside the first poll above, so the panel does not wait a whole interval for its first
    // list.
    m_timer = readProvider(appClockProvider).start(pollInterval, TimerRepeat::periodic, [this] { poll(); });
}

CallPanelScreen::~CallPanelScreen() = default;

void CallPanelScreen::buildTopBar(QVBoxLayout* layout)
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* leave = new QPushButton(
        themedIcon(QStringLiteral("arrow_back"), QColor(255, 255, 255, 153)), QStringLiteral("Agenda"), bar);
    leave->setObjectName(QStringLiteral("call-panel-leave"));
    leave->setToolTip(QStringLiteral("Voltar para a agenda (Esc)"));
    leave->setCursor(Qt::PointingHandCursor);
    connect(leave, &QPushButton::clicked, this, &CallPanelScreen::leave);
    row->addWidget(leave);
    auto* icon = new QLabel(bar);
    icon->setPixmap(iconPixmap(QStringLiteral("campaign"), callPanelTeal, 28));
    row->addWidget(icon);
    auto* title = callPanelLabel(bar, 20, QFont::DemiBold, QStringLiteral("rgba(255, 255, 255, 178)"));
    title->setText(QStringLiteral("Painel de chamada"));
    row->addWidget(title, 1);
    // Its text never changes; `redraw` shows it while the feed is offline and hides it after the
    // next applied list.
    m_offlineLabel = callPanelLabel(bar, 18, QFont::DemiBold, QStringLiteral("#F6AD55"));
    m_offlineLabel->setText(QStringLiteral("Sem conexão, tentando de novo"));
    row->addWidget(m_offlineLabel);

    // This hint and the button below are alternatives: `redraw` shows the hint with the sound on
    // and the button with it off.
    m_soundState = new QWidget(bar);
    auto* soundRow = new QHBoxLayout(m_soundState);
    soundRow->setContentsMargins(0, 0, 0, 0);
    const QColor dim(255, 255, 255, 138);
    auto* volume = new QLabel(m_soundState);
    volume->setPixmap(iconPixmap(QStringLiteral("volume_up"), dim, 20));
    soundRow->addWidget(volume);
    auto* soundText = callPanelLabel(m_soundState, 18, QFont::Normal, QStringLiteral("rgba(255, 255, 255, 138)"));
    soundText->setText(QStringLiteral("Som ligado"));
    soundRow->addWidget(soundText);
    row->addWidget(m_soundState);

    m_soundButton = new QPushButton(themedIcon(QStringLiteral("volume_up"), QColor(0x0B, 0x1F, 0x3A)),
        QStringLiteral("Ligar o som e tela cheia"), bar);
    m_soundButton->setObjectName(QStringLiteral("call-panel-sound-on"));
    m_soundButton->setCursor(Qt::PointingHandCursor);
    connect(m_soundButton, &QPushButton::clicked, this, &CallPanelScreen::turnSoundOn);
    row->addWidget(m_soundButton);
    layout->addWidget(bar);
}

void CallPanelScreen::buildCallArea(QVBoxLayout* layout)
{
    m_area = new QWidget(this);
    // The type sizes follow the width of this area rather than of the panel, so its own resizes
    // are watched.
    m_area->installEventFilter(this);
    m_areaLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_area);
    m_areaLayout->setContentsMargins(0, 0, 0, 0);
    m_areaLayout->setSpacing(24);

    m_currentCard = new QFrame(m_area);
    m_currentCard->setObjectName(QStringLiteral("callPanelCurrentCard"));
    auto* current = new QVBoxLayout(m_currentCard);
    current->setContentsMargins(32, 32, 32, 32);
    current->addStretch();
    m_placeholder = callPanelLabel(m_currentCard, 24, QFont::Normal, callPanelWhite60);
    m_calling = callPanelLabel(m_currentCard, 22, QFont::Bold, callPanelTealText);
    m_calling->setText(QStringLiteral("CHAMANDO"));
    QFont spaced = m_calling->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    m_calling->setFont(spaced);
    // The sizes given here for the name, location and professional are only starting values;
    // `arrangeCallArea` sets them from the width.
    m_name = callPanelLabel(m_currentCard, 36, QFont::ExtraBold, QStringLiteral("white"));
    m_name->setObjectName(QStringLiteral("call-panel-current"));
    m_location = callPanelLabel(m_currentCard, 20, QFont::Bold, callPanelTealText);
    m_professional = callPanelLabel(m_currentCard, 11, QFont::Normal, QStringLiteral("rgba(255, 255, 255, 178)"));
    for (QLabel* label : { m_placeholder, m_calling, m_name, m_location, m_professional }) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        current->addWidget(label);
    }
    current->addStretch();
    m_areaLayout->addWidget(m_currentCard);

    buildHistoryCard();
    m_areaLayout->addWidget(m_historyCard);
    layout->addWidget(m_area, 1);
}

void CallPanelScreen::buildHistoryCard()
{
    m_historyCard = new QFrame(m_area);
    m_historyCard->setObjectName(QStringLiteral("callPanelHistoryCard"));
    auto* history = new QVBoxLayout(m_historyCard);
    history->setContentsMargins(24, 24, 24, 24);
    auto* heading = callPanelLabel(m_historyCard, 18, QFont::Normal, callPanelWhite60);
    heading->setText(QStringLiteral("Últimas chamadas"));
    history->addWidget(heading);
    // Turns a call into the roles that `CallPanelHistoryDelegate` reads. A call without a usable
    // time answers an empty text, and the delegate then gives the name the whole width.
    m_history = new AgendaRecordListModel(
        [](const QJsonObject& call, int, int role) -> QVariant {
            switch (role) {
            case Qt::DisplayRole:
                return readText(call, u"patient");
            case agendaSubtitleRole:
                return callPanelText(call, u"location");
            case agendaTrailingRole: {
                const auto at = clinicTimeOf(readProvider(clinicClockProvider), call, u"called_at");
                return at ? at->toString(QStringLiteral("HH:mm")) : QString();
            }
            default:
                return {};
            }
        },
        this);
    auto* rows = new QListView(m_historyCard);
    rows->setObjectName(QStringLiteral("callPanelHistory"));
    rows->setFrameShape(QFrame::NoFrame);
    rows->setSelectionMode(QAbstractItemView::NoSelection);
    rows->setFocusPolicy(Qt::NoFocus);
    rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rows->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Lays the rows out again when the list is resized, which the delegate needs because a name's
    // wrapping, and so the row's height, depends on the width.
    rows->setResizeMode(QListView::Adjust);
    rows->setWordWrap(true);
    rows->viewport()->setAutoFillBackground(false);
    // A view does not own its delegate, so the list is made its parent.
    rows->setItemDelegate(new CallPanelHistoryDelegate(rows));
    rows->setModel(m_history);
    history->addWidget(rows, 1);
}

// Only reacts to the resize and passes the event on, so the area still handles it as usual.
bool CallPanelScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Resize)
        arrangeCallArea();
    return QWidget::eventFilter(watched, event);
}

// Does not wait for an earlier poll, so answers can arrive out of order. The number taken here
// travels with the request: if poll 5 is applied before poll 4 answers, the feed ignores 4.
void CallPanelScreen::poll()
{
    const int number = m_feed.startPoll();
    ++m_inFlight;
    whileAlive(
        this, readProvider(agendaApiProvider).getPatientCalls(),
        [this, number](JsonList calls) {
            --m_inFlight;
            // Nothing is played yet: the screen is redrawn first, so the name is set before the
            // chime sounds.
            const bool chime = m_feed.applyCalls(number, std::move(calls));
            redraw();
            if (chime)
                announce();
        },
        [this, number](std::exception_ptr) {
            --m_inFlight;
            // The calls already shown stay; a failure only turns the offline warning on.
            m_feed.applyFailure(number);
            redraw();
        });
}

// A call that comes while the sound is off is not kept for later. The chime is made at the first
// one that should be heard, so a silent panel never loads the sound.
void CallPanelScreen::announce()
{
    if (!m_soundOn)
        return;
    if (!m_chime)
        m_chime = readProvider(callChimeFactoryProvider).create();
    m_chime->play();
}

void CallPanelScreen::turnSoundOn()
{
    m_soundOn = true;
    redraw();
    // A window already full screen is left alone and not recorded, so `leave` will not shrink what
    // the panel did not enlarge.
    if (QWidget* top = window(); top && top->isWindow() && !top->isFullScreen()) {
        m_madeFullScreen = true;
        // Must be read before `showFullScreen`, which changes it.
        m_stateBeforeFullScreen = top->windowState();
        top->showFullScreen();
    }
}

// Restores the window only if the panel made it full screen and it still is; a window the user has
// already taken out of full screen keeps its state. A maximized window returns to maximized, since
// only the full screen flag is masked out.
void CallPanelScreen::leave()
{
    // The window gets back the size it had before the panel filled the screen.
    if (QWidget* top = window(); m_madeFullScreen && top && top->isFullScreen())
        top->setWindowState(m_stateBeforeFullScreen & ~Qt::WindowFullScreen);
    m_madeFullScreen = false;
    Q_EMIT navigationRequested(QStringLiteral("/agenda"));
}

// Can be called at any time after construction, since it derives everything from the feed and the
// sound flag. The arrangement comes last because it depends on how many calls there are.
void CallPanelScreen::redraw()
{
    m_offlineLabel->setVisible(m_feed.offline());
    m_soundState->setVisible(m_soundOn);
    m_soundButton->setVisible(!m_soundOn);
    showCurrentCall();
    showHistory();
    arrangeCallArea();
}

void CallPanelScreen::showCurrentCall()
{
    const JsonList& calls = m_feed.calls();
    const bool hasCall = !calls.isEmpty();
    m_placeholder->setVisible(!hasCall);
    // A failed first poll does not count as loaded, so the loading text stays beside the offline
    // warning instead of claiming there were no calls.
    m_placeholder->setText(m_feed.loaded()
            ? QStringLiteral("Nenhuma chamada ainda hoje.\nNa agenda, abra o agendamento de quem está aguardando e "
                             "toque em Chamar na TV.")
            : QStringLiteral("Carregando…"));
    // Without a call the texts are read from an empty object, so one path serves both cases and
    // the previous patient's details are not left behind in the labels.
    const QJsonObject call = hasCall ? calls.first() : QJsonObject();
    m_calling->setVisible(hasCall);
    m_name->setVisible(hasCall);
    m_name->setText(readText(call, u"patient"));
    const QString location = callPanelText(call, u"location");
    m_location->setVisible(hasCall && !location.isEmpty());
    m_location->setText(location);
    const QString professional = callPanelText(call, u"professional");
    m_professional->setVisible(hasCall && !professional.isEmpty());
    m_professional->setText(professional);
}

// With no call or just one the rest is empty, and `arrangeCallArea` hides the card by the same
// count.
void CallPanelScreen::showHistory()
{
    // The current call stands apart; the history holds the ones before it.
    m_history->setRecords(m_feed.calls().mid(1));
}

void CallPanelScreen::arrangeCallArea()
{
    const int width = m_area->width();
    const bool wide = width >= callPanelWideFrom;
    const bool history = m_feed.calls().size() > 1;
    m_historyCard->setVisible(history);
    m_areaLayout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Side by side the current call takes 2 parts to the history's 1; stacked it takes 3 to 2.
    // Without history the second stretch is 0 and the current call gets all the room.
    m_areaLayout->setStretch(0, wide ? 2 : 3);
    m_areaLayout->setStretch(1, history ? 2 - (wide ? 1 : 0) : 0);
    // The other two sizes follow the name's. An area 1100 wide gives 726 / 12, so 60 for the name,
    // 33 for the location and 18 for the professional.
    const int size = callPanelNameSize(width);
    callPanelResize(m_name, size);
    callPanelResize(m_location, static_cast<int>(size * 0.55));
    callPanelResize(m_professional, static_cast<int>(size * 0.3));
}

} // namespace oravela

#include "moc_call_panel_screen.cpp"
