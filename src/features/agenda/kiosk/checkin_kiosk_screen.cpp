/*
 * Runs the self check-in as a small state machine: type the CPF, wait, confirm the appointment
 * found, then a closing message, or a notice that none was found. m_step names the step and
 * render() rebuilds the content from the fields, so handlers change the fields first and then call
 * render() or showStep(). The lookup fills m_match, confirming sends the arrival, and one reset
 * timer leads back to an empty keypad through backToStart(). Leaving for the agenda goes through
 * the staff password dialog.
 */
#include "features/agenda/kiosk/checkin_kiosk_screen.h"

#include "core/api/appointment/appointment_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/motion_preference.h"
#include "features/agenda/kiosk/checkin_kiosk_exit_dialog.h"
#include "features/agenda/kiosk/checkin_kiosk_lookup.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The rules select by object name and by the dynamic properties "role" and "empty", so a widget
// needs these set before it is first shown; a later change would not restyle it by itself.
const QString checkinKioskStyle = QStringLiteral(R"(
#checkinKiosk, #checkinKioskColumn { background: #0B1F3A; }
#checkinKiosk QLabel { color: white; background: transparent; font-size: 22pt; }
#checkinKiosk QLabel#kiosk-title { font-size: 32pt; font-weight: 900; }
#checkinKiosk QLabel#kiosk-cpf { font-size: 36pt; font-weight: 700; }
#checkinKiosk QLabel#kiosk-cpf[empty="true"] { color: rgba(255, 255, 255, 90); }
#checkinKiosk QLabel#kiosk-error { color: #F6AD55; font-size: 18pt; }
#checkinKiosk QPushButton { min-height: 64px; border-radius: 12px; }
#checkinKiosk QPushButton[role="key"] { color: white; background: transparent; font-size: 28pt; font-weight: 700;
    border: 2px solid rgba(255, 255, 255, 110); }
#checkinKiosk QPushButton[role="key"]:pressed { background: rgba(79, 209, 197, 60); }
#checkinKiosk QPushButton[role="big"] { color: #0B1F3A; background: #4FD1C5; font-size: 22pt; font-weight: 700;
    border: none; }
#checkinKiosk QPushButton[role="big"]:disabled { background: rgba(79, 209, 197, 70); }
#checkinKiosk QPushButton[role="text"] { color: #4FD1C5; background: transparent; font-size: 20pt; border: none; }
#checkinKiosk QPushButton#kiosk-staff-exit { background: transparent; border: none; min-height: 0; }
)");

// The same colours as in the style sheet, for what is painted outside it: 0x4F, 0xD1, 0xC5 is
// #4FD1C5. Change both places together.
const QColor checkinKioskTeal(0x4F, 0xD1, 0xC5);
const QColor checkinKioskNavy(0x0B, 0x1F, 0x3A);
constexpr int checkinKioskFadeMs = 200;
constexpr int checkinKioskColumnWidth = 480;

QLabel* checkinKioskLabel(const QString& text, QWidget* parent, const QString& name = {})
{
    auto* label = new QLabel(text, parent);
    // Names and places come from the service: shown as they are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QPushButton* checkinKioskButton(const QString& text, const char* role, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setProperty("role", role);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    // A tap must not take the focus from the screen, whose keyPressEvent() feeds the keypad; these
    // buttons are also replaced at each redraw, and the focus would go with them.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel* checkinKioskIcon(const QString& icon, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(iconPixmap(icon, checkinKioskTeal, 96));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

CheckinKioskScreen::CheckinKioskScreen(std::chrono::milliseconds resetAfter, QWidget* parent)
    : QWidget(parent)
    , m_resetAfter(resetAfter)
{
    setObjectName(QStringLiteral("checkinKiosk"));
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(checkinKioskStyle);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    layout->addWidget(scroll);
    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("checkinKioskColumn"));
    auto* centring = new QHBoxLayout(page);
    // The content has the only non-zero stretch, so it takes the width first, up to its maximum of
    // 480; what remains goes to both sides and centres it.
    centring->addStretch();
    m_content = new QWidget(page);
    m_content->setMaximumWidth(checkinKioskColumnWidth);
    centring->addWidget(m_content, 1);
    centring->addStretch();
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setSpacing(18);
    scroll->setWidget(page);

    // A child of the screen itself, outside the layout and the scrolled page: render() never
    // removes it, and resizeEvent() has to place it. With no text, icon, border or background it
    // cannot be seen.
    m_exitCorner = new QPushButton(this);
    m_exitCorner->setObjectName(QStringLiteral("kiosk-staff-exit"));
    m_exitCorner->setFocusPolicy(Qt::NoFocus);
    m_exitCorner->setFlat(true);
    m_exitCorner->setFixedSize(56, 56);
    connect(m_exitCorner, &QPushButton::clicked, this, &CheckinKioskScreen::tapExitCorner);
    render();
}

CheckinKioskScreen::~CheckinKioskScreen() = default;

void CheckinKioskScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_exitCorner->move(0, 0);
    // The layout's margin is 24 pixels and the corner is 56 wide, so it overlaps the scroll area
    // and must lie on top to receive the taps.
    m_exitCorner->raise();
}

// A keyboard at the reception types into the keypad without a click first.
void CheckinKioskScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus();
}

void CheckinKioskScreen::keyPressEvent(QKeyEvent* event)
{
    // The text is the same for the top row and the number pad, so both type digits. Digits and
    // Backspace go through press(), as the keypad on screen does.
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).isDigit())
        press(text);
    else if (event->key() == Qt::Key_Backspace)
        press(QStringLiteral("<"));
    else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_step == Step::typing)
        search();
    // The keys that lead back elsewhere ask for the staff's password here too, like the hidden corner.
    else if (event->key() == Qt::Key_Escape || (event->key() == Qt::Key_Left && event->modifiers() & Qt::AltModifier))
        askStaffExit();
    else
        QWidget::keyPressEvent(event);
}

void CheckinKioskScreen::press(const QString& key)
{
    // A key pressed during a search or on a result must not change the CPF behind it.
    if (m_step != Step::typing)
        return;
    m_error.clear();
    // Deleting from an empty CPF does nothing, and a twelfth digit is dropped.
    if (key == u"<")
        m_digits.chop(1);
    else if (m_digits.size() < checkinKioskCpfLength)
        m_digits += key;
    render();
    // Each key while typing starts the idle time anew, so a CPF left half typed is cleared in the
    // end.
    scheduleReset(idleReset);
}

void CheckinKioskScreen::search()
{
    // After the first press the step is no longer typing, so a second one starts no further
    // lookup.
    if (m_step != Step::typing)
        return;
    // The button is disabled below eleven digits, but Enter is not, so the length is tested here
    // as well.
    if (m_digits.size() != checkinKioskCpfLength) {
        m_error = QStringLiteral("Digite os 11 números do CPF.");
        render();
        return;
    }
    m_error.clear();
    // A reset due while the service answers would empty the keypad under the patient's result.
    cancelReset();
    showStep(Step::searching);
    // The day searched is the clinic's, read at the moment of the search, so a kiosk left running
    // past midnight moves on to the new day.
    const QDate today = readProvider(clinicClockProvider).today();
    loadInto(this, m_lookup, lookUpCheckinKiosk(today, m_digits), [this](std::exception_ptr error) {
        if (error) {
            m_error = QStringLiteral("Sem conexão agora. Tente de novo ou fale com a recepção.");
            showStep(Step::typing);
            // The typed CPF must not stay on the kiosk once the patient walks away.
            scheduleReset(idleReset);
            return;
        }
        // The value is itself an optional: finding no appointment is a valid answer, not an error.
        // It is copied into m_match, which the later steps read.
        m_match = *m_lookup.value();
        if (!m_match) {
            showStep(Step::notFound);
            scheduleReset(m_resetAfter);
            return;
        }
        // A patient already waiting has nothing to confirm and goes straight to the closing step.
        // Closing messages stay for m_resetAfter, while a question that needs a tap gets the idle
        // time.
        showStep(m_match->alreadyArrived ? Step::done : Step::confirm);
        scheduleReset(m_match->alreadyArrived ? m_resetAfter : idleReset);
    });
}

void CheckinKioskScreen::confirm()
{
    if (!m_match)
        return;
    const std::optional<QString> id = jsonIdAsString(m_match->appointment.value(u"id"));
    if (!id)
        return;
    m_error.clear();
    // A reset during the save would drop the answer and empty the screen before the patient learns
    // the outcome.
    cancelReset();
    // The searching step serves as the wait for the save too. It takes the confirm button off the
    // screen, so a second tap cannot send the update again.
    showStep(Step::searching);
    loadInto(this, m_arrival,
        readProvider(appointmentApiProvider).updateAppointment(*id, QJsonObject { { "status", "waiting" } }),
        [this](std::exception_ptr error) {
            if (error) {
                m_error = QStringLiteral("Não deu para registrar agora. Tente de novo ou fale com a recepção.");
                // m_match is still set, so the confirm step can be drawn again and the patient can
                // retry without typing the CPF.
                showStep(Step::confirm);
                scheduleReset(idleReset);
                return;
            }
            // alreadyArrived stays false in m_match, which is how buildDone() tells an arrival
            // registered just now from an earlier one.
            showStep(Step::done);
            scheduleReset(m_resetAfter);
        });
}

void CheckinKioskScreen::backToStart()
{
    // Reached from the reset timer and from the buttons that start over. All that belongs to one
    // patient is cleared before the typing step is drawn, since render() reads these fields.
    cancelReset();
    // An answer still on its way belongs to the patient who left.
    m_lookup.reset();
    m_arrival.reset();
    m_digits.clear();
    m_match.reset();
    m_error.clear();
    m_exitTapCount = 0;
    // If typing is already the current step, this redraws the empty keypad without a fade.
    showStep(Step::typing);
}

void CheckinKioskScreen::scheduleReset(std::chrono::milliseconds delay)
{
    // The new timer replaces the one held before, so at most one reset is pending and the latest
    // delay counts.
    m_resetTimer = readProvider(appClockProvider).start(delay, TimerRepeat::once, [this] { backToStart(); });
}

void CheckinKioskScreen::cancelReset() { m_resetTimer.reset(); }

void CheckinKioskScreen::showStep(Step step)
{
    const bool changed = step != m_step;
    // The picture must be taken before render() removes the old step's widgets. While the content
    // is not visible there is nothing to fade from, and the picture stays null.
    const QPixmap before = changed && m_content->isVisible() ? stepPicture() : QPixmap();
    m_step = step;
    render();
    if (changed)
        crossFade(before);
}

// The step on screen on the kiosk's navy (the content itself is transparent).
QPixmap CheckinKioskScreen::stepPicture() const
{
    // Sized in device pixels: content of 480 x 600 at a ratio of 1.5 gives a picture of 720 x 900,
    // which the ratio set below shows at 480 x 600 again without blur.
    QPixmap picture(m_content->size() * m_content->devicePixelRatioF());
    picture.setDevicePixelRatio(m_content->devicePixelRatioF());
    picture.fill(checkinKioskNavy);
    // DrawChildren alone leaves out the widget's own background, so the navy fill stays behind the
    // labels and buttons.
    m_content->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// The new step fades in over the last picture of the old one, which fades out; a patient sees the screen
// change rather than jump. Held still when motion is reduced.
void CheckinKioskScreen::crossFade(const QPixmap& before)
{
    if (motionReduced())
        return;
    auto* effect = new QGraphicsOpacityEffect(m_content);
    // The content owns the effect and deletes the one it had, so a fade still running from an
    // earlier step loses its target.
    m_content->setGraphicsEffect(effect);
    auto* fadeIn = new QPropertyAnimation(effect, "opacity", m_content);
    fadeIn->setObjectName(QStringLiteral("kiosk-fade-in"));
    fadeIn->setDuration(checkinKioskFadeMs);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    const QPointer<QWidget> content(m_content);
    const QPointer<QGraphicsEffect> mine(effect);
    connect(fadeIn, &QAbstractAnimation::finished, this, [content, mine] {
        // Only the effect made here is removed: a newer step may have set its own, and clearing
        // that would cut its fade short.
        if (content && mine && content->graphicsEffect() == mine)
            content->setGraphicsEffect(nullptr);
    });
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
    // A step left before its fade ended: its picture goes at once.
    qDeleteAll(
        m_content->parentWidget()->findChildren<QLabel*>(QStringLiteral("kiosk-fade-out"), Qt::FindDirectChildrenOnly));
    if (before.isNull())
        return;
    // A child of the page rather than of the content, and in no layout: render() does not sweep it
    // away, and the content's fade-in does not dim it.
    auto* old = new QLabel(m_content->parentWidget());
    old->setObjectName(QStringLiteral("kiosk-fade-out"));
    // Taps pass through the fading picture to the new step's buttons below it.
    old->setAttribute(Qt::WA_TransparentForMouseEvents);
    old->setPixmap(before);
    old->setGeometry(m_content->geometry());
    auto* oldEffect = new QGraphicsOpacityEffect(old);
    old->setGraphicsEffect(oldEffect);
    old->show();
    old->raise();
    auto* fadeOut = new QPropertyAnimation(oldEffect, "opacity", old);
    fadeOut->setDuration(checkinKioskFadeMs);
    fadeOut->setStartValue(1.0);
    fadeOut->setEndValue(0.0);
    // The effect and the animation are children of the label and are deleted with it.
    connect(fadeOut, &QAbstractAnimation::finished, old, &QObject::deleteLater);
    fadeOut->start();
}

void CheckinKioskScreen::render()
{
    // takeAt() returns null once the layout is empty, which ends the loop. It also hands over the
    // item, so the item is deleted here; a widget is hidden at once because its own deletion waits
    // for the event loop.
    while (QLayoutItem* item = m_contentLayout->takeAt(0)) {
        // Later, not now: the button being clicked may be among them.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // This stretch and the one after the switch share the spare height, which centres the step
    // vertically.
    m_contentLayout->addStretch();
    switch (m_step) {
    case Step::typing:
        buildTyping(m_contentLayout);
        break;
    case Step::searching: {
        auto* spinner = new BusySpinner(64, checkinKioskTeal, m_content);
        spinner->setObjectName(QStringLiteral("kiosk-searching"));
        m_contentLayout->addWidget(spinner, 0, Qt::AlignCenter);
        break;
    }
    case Step::confirm:
        buildConfirm(m_contentLayout);
        break;
    case Step::done:
        buildDone(m_contentLayout);
        break;
    case Step::notFound:
        buildNotFound(m_contentLayout);
        break;
    }
    m_contentLayout->addStretch();
    // Shown now rather than on the layout's next pass, so a key pressed at once lands on this step.
    for (int i = 0; i < m_contentLayout->count(); ++i) {
        if (QWidget* widget = m_contentLayout->itemAt(i)->widget())
            widget->show();
    }
}

void CheckinKioskScreen::addErrorLine(QVBoxLayout* layout)
{
    // Without an error no line is added, so a step can call this each time it is built.
    if (!m_error.isEmpty())
        layout->addWidget(checkinKioskLabel(m_error, m_content, QStringLiteral("kiosk-error")));
}

void CheckinKioskScreen::buildTyping(QVBoxLayout* layout)
{
    layout->addWidget(
        checkinKioskLabel(QStringLiteral("Chegou para a consulta?"), m_content, QStringLiteral("kiosk-title")));
    layout->addWidget(checkinKioskLabel(QStringLiteral("Digite seu CPF"), m_content));
    auto* cpf = checkinKioskLabel(m_digits.isEmpty() ? QStringLiteral("___.___.___-__") : checkinKioskMasked(m_digits),
        m_content, QStringLiteral("kiosk-cpf"));
    // Set before the label is shown, so the style rule for an empty CPF dims the placeholder.
    cpf->setProperty("empty", m_digits.isEmpty());
    layout->addWidget(cpf);
    addErrorLine(layout);

    auto* pad = new QWidget(m_content);
    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    // The place in the string is the place in a grid of three columns: "8" at index 7 goes to row
    // 2, column 1, and "0" at index 10 to row 3, column 1, counted from 0. The blank at index 9
    // leaves the cell before "0" empty.
    const QString keys = QStringLiteral("123456789 0<");
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = keys.mid(i, 1);
        if (key == u" ")
            continue;
        auto* button
            = checkinKioskButton(key == u"<" ? QString() : key, "key", QStringLiteral("kiosk-key-") + key, pad);
        if (key == u"<") {
            button->setIcon(themedIcon(QStringLiteral("backspace"), Qt::white));
            button->setIconSize(QSize(32, 32));
            // This key shows only an icon, so a screen reader needs a name for it.
            button->setAccessibleName(QStringLiteral("Apagar"));
        }
        connect(button, &QPushButton::clicked, this, [this, key] { press(key); });
        grid->addWidget(button, i / 3, i % 3);
    }
    layout->addWidget(pad);

    auto* next = checkinKioskButton(QStringLiteral("Continuar"), "big", QStringLiteral("kiosk-continue"), m_content);
    // press() redraws the step after each key, so the button is enabled with the eleventh digit
    // and disabled again when one is deleted.
    next->setEnabled(m_digits.size() == checkinKioskCpfLength);
    connect(next, &QPushButton::clicked, this, &CheckinKioskScreen::search);
    layout->addWidget(next);
}

void CheckinKioskScreen::buildConfirm(QVBoxLayout* layout)
{
    // m_match is set whenever this step is drawn: search() tests it before coming here, and
    // confirm() before it can return here after a failed save.
    const QJsonObject& appointment = m_match->appointment;
    layout->addWidget(checkinKioskLabel(
        QStringLiteral("Olá, ") + checkinKioskFirstName(appointment) + u'!', m_content, QStringLiteral("kiosk-title")));
    layout->addWidget(checkinKioskLabel(QStringLiteral("Sua consulta é hoje às ")
            + checkinKioskTime(readProvider(clinicClockProvider), appointment) + u'.',
        m_content));
    addErrorLine(layout);
    auto* yes = checkinKioskButton(
        QStringLiteral("Confirmar minha chegada"), "big", QStringLiteral("kiosk-confirm"), m_content);
    connect(yes, &QPushButton::clicked, this, &CheckinKioskScreen::confirm);
    layout->addWidget(yes);
    auto* notMe = checkinKioskButton(QStringLiteral("Não sou eu"), "text", QStringLiteral("kiosk-not-me"), m_content);
    connect(notMe, &QPushButton::clicked, this, &CheckinKioskScreen::backToStart);
    layout->addWidget(notMe);
}

void CheckinKioskScreen::buildDone(QVBoxLayout* layout)
{
    layout->addWidget(checkinKioskIcon(QStringLiteral("check_circle"), m_content));
    // The greeting by name is for an arrival registered on this visit; a patient found already
    // waiting gets the neutral title.
    const QString title = m_match && !m_match->alreadyArrived
        ? QStringLiteral("Pronto, ") + checkinKioskFirstName(m_match->appointment) + u'!'
        : QStringLiteral("Sua chegada já está registrada");
    layout->addWidget(checkinKioskLabel(title, m_content, QStringLiteral("kiosk-title")));
    layout->addWidget(checkinKioskLabel(QStringLiteral("Fique à vontade. Você será chamado em instantes."), m_content));
}

void CheckinKioskScreen::buildNotFound(QVBoxLayout* layout)
{
    layout->addWidget(checkinKioskIcon(QStringLiteral("info"), m_content));
    layout->addWidget(
        checkinKioskLabel(QStringLiteral("Não encontramos consulta hoje"), m_content, QStringLiteral("kiosk-title")));
    layout->addWidget(checkinKioskLabel(QStringLiteral("Confira o CPF ou fale com a recepção."), m_content));
    auto* again
        = checkinKioskButton(QStringLiteral("Digitar de novo"), "text", QStringLiteral("kiosk-again"), m_content);
    // Starting over goes through backToStart(), not just to the typing step, so the CPF is emptied
    // and the pending reset is cancelled.
    connect(again, &QPushButton::clicked, this, &CheckinKioskScreen::backToStart);
    layout->addWidget(again);
}

void CheckinKioskScreen::tapExitCorner()
{
    // Taps short of exitTaps give no visible sign. The count starts over once the dialog is asked
    // for and whenever backToStart() runs.
    if (++m_exitTapCount < exitTaps)
        return;
    m_exitTapCount = 0;
    askStaffExit();
}

void CheckinKioskScreen::askStaffExit()
{
    // The screen does not change pages itself: on true it emits the path for its owner to follow,
    // and on false the current step stays as it was.
    whileAlive(this, showCheckinKioskExitDialog(this), [this](bool leave) {
        if (leave)
            Q_EMIT navigationRequested(QStringLiteral("/agenda"));
    });
}

} // namespace oravela

#include "moc_checkin_kiosk_screen.cpp"
