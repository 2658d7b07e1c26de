/*
 * Runs the clinic's punch tablet as a chain of steps: loading, member list, keypad, submitting and
 * done, with an error page for the device. setStep() stores the step and rebuilds its view below
 * the brand bar and the clock, so the data a step shows must be in the fields before the call.
 * load() and refreshKiosk() share one tracked request, `m_kiosk`, whose tickets keep an older
 * answer from replacing a newer one. A tap on a member opens the keypad, submit() prepares and
 * sends the punch, and a timer leads back to the list. `m_writes` carries the key of the current
 * punch, and `m_unsettled` keeps, by member id, the keys of punches that got no answer.
 */
#include "features/time_clock/screens/time_clock_kiosk_screen.h"

#include "core/api/public/public_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/hex_color.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/page/clinic_brand_bar.h"
#include "core/widgets/select/app_select_avatar.h"
#include "features/time_clock/flows/punch_preparation.h"
#include "features/time_clock/models/kiosk_members.h"
#include "features/time_clock/models/time_clock_error_text.h"
#include "features/time_clock/models/time_clock_records.h"
#include "features/time_clock/models/time_clock_status.h"
#include "features/time_clock/widgets/kiosk_member_list.h"
#include "features/time_clock/widgets/kiosk_pin_pad.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString kioskNoToken
    = QStringLiteral("Dispositivo não configurado. Abra o link do kiosk gerado em Ponto → Configurações.");
const QString kioskRemoved = QStringLiteral("Dispositivo desativado. Peça ao administrador um novo link.");
const QString kioskOffline = QStringLiteral("Sem conexão com o servidor. Reconectando automaticamente…");
const QString kioskFaceMissing
    = QStringLiteral("Entre na sua conta e abra Ponto para cadastrar sua foto antes de usar o quiosque.");
const QString kioskLocationRequired
    = QStringLiteral("A localização é obrigatória e está bloqueada neste aparelho. Libere o acesso à localização "
                     "para este site nos ajustes do navegador e registre de novo.");
const QString kioskSelfieRequired = QStringLiteral("A selfie é obrigatória para registrar o ponto.");
const QString kioskPunchFailed = QStringLiteral("Não foi possível registrar. Tente novamente.");
constexpr QRgb kioskDefaultAccent = 0xFF0F3B50;

// Returns a box without a parent, which the caller must give one. `content` becomes a child of the
// box and lives as long as it does.
QWidget* kioskCentred(QWidget* content, int maxWidth)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 0, 16, 0);
    content->setParent(box);
    content->setMaximumWidth(maxWidth);
    row->addStretch(1);
    // With 100 against 1 on each side the content takes nearly all the width until it reaches
    // `maxWidth`; the side stretches then share the rest and keep it centred.
    row->addWidget(content, 100);
    row->addStretch(1);
    return box;
}

// The big round check of a recorded punch.
class KioskDoneMark final : public QWidget
{
public:
    KioskDoneMark(const QColor& fill, const QColor& ink, QWidget* parent)
        : QWidget(parent)
        , m_fill(fill)
        , m_ink(ink)
    {
        setFixedSize(96, 96);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawEllipse(rect());
        const QPixmap check = iconPixmap(QStringLiteral("check"), m_ink, 56, devicePixelRatioF());
        // The 56 pixel check sits in the middle of the 96 pixel circle: (96 - 56) / 2 = 20 on each
        // side.
        painter.drawPixmap(QRect(20, 20, 56, 56), check);
    }

private:
    QColor m_fill;
    QColor m_ink;
};

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle while it waits. The answer is dropped, so the caller learns only whether
// the check threw.
QCoro::Task<void> checkKioskLocation(
    QString token, qint64 userId, QString pin, std::optional<double> latitude, std::optional<double> longitude)
{
    QCoro::Task<QJsonObject> check
        = readProvider(publicApiProvider).checkPublicTimeClockLocation(token, userId, pin, latitude, longitude);
    co_await std::move(check);
}

} // namespace

TimeClockKioskScreen::TimeClockKioskScreen(const QString& token, QWidget* parent)
    : QWidget(parent)
    , m_token(token.trimmed())
    , m_clock(new QLabel(this))
    , m_date(new QLabel(this))
{
    setObjectName(QStringLiteral("timeClockKioskScreen"));
    setAutoFillBackground(true);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 16);
    m_column->setSpacing(12);
    // Called before any configuration has arrived, so the bar starts with the title "Relógio de
    // ponto". It needs `m_column`, into which it puts itself.
    renderBrand();
    m_clock->setObjectName(QStringLiteral("kioskClock"));
    QFont clockFont = m_clock->font();
    clockFont.setPixelSize(64);
    clockFont.setBold(true);
    m_clock->setFont(clockFont);
    m_clock->setAlignment(Qt::AlignCenter);
    m_column->addWidget(m_clock);
    m_date->setObjectName(QStringLiteral("kioskDate"));
    m_date->setProperty("textRole", QStringLiteral("muted"));
    m_date->setAlignment(Qt::AlignCenter);
    m_column->addWidget(m_date);
    m_stepSlot = new QVBoxLayout;
    m_stepSlot->setContentsMargins(0, 8, 0, 0);
    // The stretch gives the step all the height left under the bar, the clock and the date.
    m_column->addLayout(m_stepSlot, 1);

    AppClock& clock = readProvider(appClockProvider);
    m_clockTimer = clock.start(std::chrono::seconds(1), TimerRepeat::periodic, [this] { tick(); });
    // The refresh runs only on the member list: the other steps belong to a load, an error or a
    // member in the middle of a punch.
    m_refreshTimer = clock.start(refreshInterval, TimerRepeat::periodic, [this] {
        if (m_step == Step::memberList)
            refreshKiosk();
    });
    // Fills in the clock now; otherwise the labels would stay empty until the timer's first second
    // has passed.
    tick();
    load();
}

TimeClockKioskScreen::~TimeClockKioskScreen() = default;

KioskMemberList* TimeClockKioskScreen::memberList() const
{
    // The cast gives null while another step is shown, so callers can use this as a test for the
    // list as well.
    return m_stepView ? qobject_cast<KioskMemberList*>(m_stepView.data()) : nullptr;
}

KioskPinPad* TimeClockKioskScreen::pinPad() const
{
    // The pad lies deep inside the scroll area of the step, hence the search among children. It
    // gives null outside the keypad step and for a member without a PIN.
    return m_stepView ? m_stepView->findChild<KioskPinPad*>() : nullptr;
}

QColor TimeClockKioskScreen::accent() const { return m_accent.value_or(QColor::fromRgba(kioskDefaultAccent)); }

void TimeClockKioskScreen::tick()
{
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const QDateTime wall = clock.now();
    m_clock->setText(wall.toString(QStringLiteral("HH:mm:ss")));
    // The locale is fixed, so the date is in Brazilian Portuguese whatever the language of the
    // device. The quoted 'de' is plain text; unquoted, its d would be read as the day.
    m_date->setText(QLocale(QLocale::Portuguese, QLocale::Brazil)
                        .toString(wall.date(), QStringLiteral("dddd, d 'de' MMMM 'de' yyyy")));
}

void TimeClockKioskScreen::load()
{
    // Without a token there is nothing to ask for, and no retry is planned since waiting cannot
    // supply one.
    if (m_token.isEmpty()) {
        m_errorText = kioskNoToken;
        setStep(Step::deviceError);
        return;
    }
    // A load started with the button drops the retry still waiting, so it does not fire later and
    // throw the page back to loading.
    m_retryTimer.reset();
    setStep(Step::loading);
    // The ticket marks this request as the newest; answers under an older ticket are refused below
    // and change nothing.
    const auto ticket = m_kiosk.begin();
    whileAlive(
        this, readProvider(publicApiProvider).getPublicTimeClockKiosk(m_token),
        [this, ticket](QJsonObject configuration) {
            // Stores the configuration first, because applyKiosk() draws the brand bar from the
            // stored value.
            if (!m_kiosk.succeed(ticket, configuration))
                return;
            applyKiosk(configuration);
            setStep(Step::memberList);
        },
        [this, ticket](std::exception_ptr error) {
            if (!m_kiosk.fail(ticket, QString()))
                return;
            // A 404 means the device was removed, and trying again by timer would not help. Any
            // other failure plans one more load(), which plans the next if it fails too, until the
            // service answers.
            if (timeClockFailedWithStatus(error, 404)) {
                m_errorText = kioskRemoved;
            } else {
                m_errorText = kioskOffline;
                m_retryTimer
                    = readProvider(appClockProvider).start(retryInterval, TimerRepeat::once, [this] { load(); });
            }
            setStep(Step::deviceError);
        });
}

void TimeClockKioskScreen::refreshKiosk()
{
    if (m_token.isEmpty())
        return;
    // A newer refresh (the one after a punch) wins over one still on its way.
    const auto ticket = m_kiosk.begin();
    whileAlive(
        this, readProvider(publicApiProvider).getPublicTimeClockKiosk(m_token),
        [this, ticket](QJsonObject configuration) {
            // Never over a member at the keypad, nor after a newer refresh.
            if (!m_kiosk.isCurrent(ticket) || m_step != Step::memberList)
                return;
            // Compared before succeed() replaces the stored value; afterwards the two would be
            // equal every time.
            const bool unchanged = m_kiosk.value() == configuration;
            m_kiosk.succeed(ticket, configuration);
            // Made again, the list would take the name half typed into its search, the keyboard and the
            // scroll from whoever is at the tablet.
            if (unchanged)
                return;
            applyKiosk(configuration);
            renderKeepingSearch();
        },
        [this, ticket](std::exception_ptr error) {
            // Only a removed device changes the page; anything else keeps the list as it was.
            if (!m_kiosk.fail(ticket, QString()) || !timeClockFailedWithStatus(error, 404))
                return;
            // A member at the keypad is not interrupted. A later refresh from the list meets the
            // same 404 and shows the page then.
            if (m_step != Step::memberList)
                return;
            m_errorText = kioskRemoved;
            setStep(Step::deviceError);
        });
}

// Takes over the colour, logo and members and redraws the bar, but not the step; the caller must
// render that. The bar's texts come from `m_kiosk`, so the configuration must already be stored
// there.
void TimeClockKioskScreen::applyKiosk(const QJsonObject& configuration)
{
    m_accent = parseBrandColor(configuration.value(u"brand_color").toString());
    const QJsonValue logo = configuration.value(u"logo_url");
    m_logo = ClinicBrandBar::decodeLogo(logo.isString() ? std::optional(logo.toString()) : std::nullopt);
    m_members = readList(configuration, u"members");
    renderBrand();
}

void TimeClockKioskScreen::renderBrand()
{
    const QJsonObject configuration = m_kiosk.value().value_or(QJsonObject());
    const QString clinic = configuration.value(u"clinic_name").toString();
    QString subtitle = configuration.value(u"kiosk_name").toString();
    const QString unit = configuration.value(u"unit_name").toString();
    // The unit is shown only behind a kiosk name; a unit without one leaves the subtitle empty.
    if (!subtitle.isEmpty() && !unit.isEmpty())
        subtitle += QStringLiteral(" · ") + unit;
    const ClinicBrandBar::Content content { clinic.isEmpty() ? QStringLiteral("Relógio de ponto") : clinic, subtitle,
        m_accent, m_logo };
    // The bar is made again because its content is given at construction. On the first call there
    // is no bar yet, and deleting null does nothing.
    delete m_brand;
    m_brand = new ClinicBrandBar(content, this);
    m_brand->setObjectName(QStringLiteral("kioskBrandBar"));
    auto* fullScreen = new AppIconButton(AppIconKind::search, QStringLiteral("Tela cheia"));
    fullScreen->setIconName(QStringLiteral("fullscreen"));
    fullScreen->setIconColor(m_brand->foreground());
    fullScreen->setObjectName(QStringLiteral("kioskFullScreen"));
    // A kiosk stands alone on its screen; the same button gives the window back.
    connect(fullScreen, &QAbstractButton::clicked, this, [this] {
        // The exclusive or flips only the full-screen bit, so a maximized window is still
        // maximized when it comes back.
        QWidget* shown = window();
        shown->setWindowState(shown->windowState() ^ Qt::WindowFullScreen);
    });
    m_brand->setTrailing(fullScreen);
    // Place 0 keeps a new bar above the clock; adding it at the end would put it below the step.
    m_column->insertWidget(0, m_brand);
    m_brand->show();
}

// Rebuilds the view even when the step stays the same. The error text, message, PIN and answer are
// read while building, so set them before this call.
void TimeClockKioskScreen::setStep(Step step)
{
    m_step = step;
    render();
}

void TimeClockKioskScreen::renderKeepingSearch()
{
    // The text and the focus are copied before render(), which replaces the list and its field.
    // Afterwards the field must be looked up again, since the old pointer belongs to the view
    // being removed.
    const QLineEdit* search = memberList() ? memberList()->searchField() : nullptr;
    const QString typed = search ? search->text() : QString();
    const bool typing = search && search->hasFocus();
    render();
    QLineEdit* again = memberList() ? memberList()->searchField() : nullptr;
    if (!again)
        return;
    again->setText(typed);
    if (typing)
        again->setFocus();
}

void TimeClockKioskScreen::render()
{
    if (m_stepView) {
        // Hidden now but deleted later: render() often runs inside a signal or callback of this
        // very view, such as a tap on a member or "Voltar", and deleting it at once would destroy
        // the sender in the middle of its call.
        m_stepView->hide();
        m_stepView->deleteLater();
    }
    m_stepView = buildStep();
    m_stepSlot->addWidget(m_stepView, 1);
    m_stepView->show();
}

QWidget* TimeClockKioskScreen::buildStep()
{
    // Each branch returns a new widget that render() puts in the slot. `done` leaves the switch,
    // so the function ends in a return on every path.
    switch (m_step) {
    case Step::loading: {
        auto* box = new QWidget(this);
        auto* column = new QVBoxLayout(box);
        // Centred in the step area, as the step that follows a punch.
        column->addStretch(1);
        column->addWidget(new BusySpinner(32, accent(), box), 0, Qt::AlignHCenter);
        column->addStretch(1);
        return box;
    }
    case Step::deviceError:
        return buildDeviceError();
    case Step::memberList:
        return new KioskMemberList(
            m_members, [this](const QJsonObject& member) { selectMember(member); }, this);
    case Step::pin:
        return buildPinStep();
    case Step::submitting: {
        auto* box = new QWidget(this);
        auto* column = new QVBoxLayout(box);
        column->addStretch(1);
        column->addWidget(new BusySpinner(32, accent(), box), 0, Qt::AlignHCenter);
        auto* text = new QLabel(QStringLiteral("Registrando..."), box);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        column->addStretch(1);
        return box;
    }
    case Step::done:
        break;
    }
    return buildDone();
}

QWidget* TimeClockKioskScreen::buildDeviceError()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(12);
    auto* icon = new QLabel(content);
    icon->setPixmap(iconPixmap(QStringLiteral("tablet"), appColors().inkMuted, 56));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* text = makeWrappedLabel(m_errorText, content);
    text->setObjectName(QStringLiteral("kioskDeviceError"));
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto* retry = makeOutlinedButton(QStringLiteral("Tentar novamente"), content);
    retry->setIcon(themedIcon(QStringLiteral("refresh"), appColors().ink));
    // The button runs the same load() as the timer. With an empty token it leads straight back to
    // this page.
    connect(retry, &QPushButton::clicked, this, &TimeClockKioskScreen::load);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    QWidget* box = kioskCentred(content, 420);
    box->setParent(this);
    return box;
}

QWidget* TimeClockKioskScreen::buildPinStep()
{
    // Runs again after each failed try, so it must rebuild everything from `m_selected`, `m_pin`
    // and `m_message` and cannot rely on the former pad.
    const QJsonObject member = m_selected.value_or(QJsonObject());
    const QString name = member.value(u"display_name").toString();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(12);
    column->addWidget(
        new AppSelectAvatar(name, member.value(u"avatar_url").toString(), 56, content), 0, Qt::AlignHCenter);
    auto* title = new QLabel(name, content);
    // Plain text, since a label otherwise guesses the format and could read a name with tags in it
    // as markup.
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    // Without a PIN there is no pad and so no way to submit; the step then shows only the note and
    // the way back.
    if (timeClockFlag(member, u"has_pin")) {
        // The pad keeps no flow of its own: each key calls back into the screen, which changes
        // `m_pin` and hands the result to the pad. submit() begins to run when called and goes on
        // after its returned task is dropped.
        auto* pad = new KioskPinPad(accent(), brandForeground(accent()),
            { [this](QChar digit) { pressKey(digit); }, [this] { backspace(); }, [this] { submit(); } }, content);
        pad->setPin(m_pin);
        pad->setMessage(m_message);
        column->addWidget(pad);
        // A keyboard types into the pad from the start; a tap on a key does not take this away.
        QTimer::singleShot(0, pad, [pad] { pad->setFocus(Qt::OtherFocusReason); });
        // Empty when there is nothing to announce; no label is added then, which would leave a
        // gap.
        const QString requirements = kioskRequirementLine(member);
        if (!requirements.isEmpty()) {
            auto* line = new QLabel(requirements, content);
            line->setTextFormat(Qt::PlainText);
            line->setProperty("textRole", QStringLiteral("caption"));
            line->setAlignment(Qt::AlignCenter);
            column->addWidget(line);
        }
    } else {
        auto* none = makeWrappedLabel(QStringLiteral("PIN não configurado. Peça ao administrador da clínica para "
                                                     "definir seu PIN em Ponto → Configurações."),
            content);
        none->setObjectName(QStringLiteral("kioskNoPin"));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
    }
    auto* back = makeTextButton(QStringLiteral("Voltar"), content);
    back->setIcon(themedIcon(QStringLiteral("arrow_back"), appColors().ink));
    connect(back, &QPushButton::clicked, this, &TimeClockKioskScreen::backToList);
    column->addWidget(back, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // Scrolling: on a short screen the step moves rather than squeezing the keypad's keys.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("kioskPinStep"));
    // Lets the content follow the width of the area, so the centring works and only the height can
    // scroll.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(kioskCentred(content, 340));
    return scroll;
}

QWidget* TimeClockKioskScreen::buildDone()
{
    const QJsonObject answer = m_lastAnswer.value_or(QJsonObject());
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(12);
    column->addWidget(new KioskDoneMark(accent(), brandForeground(accent()), content), 0, Qt::AlignHCenter);
    // Uses the type in the service's answer: the member picks none on this screen, so the answer
    // alone tells an entry from an exit.
    auto* confirmation = new QLabel(timeClockPunchConfirmation(answer.value(u"type").toString()), content);
    confirmation->setObjectName(QStringLiteral("kioskConfirmation"));
    confirmation->setProperty("textRole", QStringLiteral("title"));
    confirmation->setAlignment(Qt::AlignCenter);
    column->addWidget(confirmation);
    auto* who = new QLabel(
        answer.value(u"name").toString() + QStringLiteral(" — ") + answer.value(u"punched_at_local").toString(),
        content);
    who->setObjectName(QStringLiteral("kioskConfirmationWho"));
    who->setTextFormat(Qt::PlainText);
    who->setProperty("textRole", QStringLiteral("muted"));
    who->setAlignment(Qt::AlignCenter);
    column->addWidget(who);
    column->addStretch(1);
    return content;
}

// Starts a member with an empty pad and no message, so nothing typed by the person before is
// carried over.
void TimeClockKioskScreen::selectMember(const QJsonObject& member)
{
    m_selected = member;
    m_pin.clear();
    m_message.clear();
    // Back at the keypad after a punch whose answer was lost, the member's next try goes under its first key.
    const qint64 userId = jsonIdAsInt(member.value(u"user_id")).value_or(0);
    // Suppose member 7's punch gets no answer and they go back: their key is stored, member 9
    // punches under a fresh one, and a new tap on 7 finds the old key and sends under it again.
    m_unsettledNow = m_unsettled.contains(userId);
    if (m_unsettledNow)
        m_writes = m_unsettled.take(userId);
    else
        m_writes.renew();
    setStep(Step::pin);
}

void TimeClockKioskScreen::backToList()
{
    // Comes first, because it reads `m_selected` and `m_writes`, which are reset and renewed just
    // below.
    keepUnsettledKey();
    m_selected.reset();
    m_pin.clear();
    m_message.clear();
    m_writes.renew();
    setStep(Step::memberList);
}

void TimeClockKioskScreen::keepUnsettledKey()
{
    // A key is kept only while its punch is open; after a success or a refusal there is nothing to
    // repeat.
    if (!m_selected || !m_unsettledNow)
        return;
    m_unsettled.insert(jsonIdAsInt(m_selected->value(u"user_id")).value_or(0), m_writes);
    m_unsettledNow = false;
}

void TimeClockKioskScreen::pressKey(QChar digit)
{
    const QString typed = kioskPinWithDigit(m_pin, digit);
    // A digit that leaves the PIN as it was changes nothing, so the message of the last failure
    // stays readable.
    if (typed == m_pin)
        return;
    m_pin = typed;
    m_message.clear();
    // The pad is changed in place rather than through render(), which would build a new one for
    // every key.
    if (KioskPinPad* pad = pinPad()) {
        pad->setPin(m_pin);
        pad->setMessage(m_message);
    }
}

void TimeClockKioskScreen::backspace()
{
    m_pin = kioskPinWithoutLast(m_pin);
    if (KioskPinPad* pad = pinPad())
        pad->setPin(m_pin);
}

QCoro::Task<void> TimeClockKioskScreen::submit()
{
    // The step test also stops a second press: runSubmit() changes the step before it first waits,
    // so a repeated call ends here.
    if (m_step != Step::pin || !m_selected || m_token.isEmpty() || !kioskPinComplete(m_pin))
        co_return;
    // Checked before anything is sent. The step and the PIN stay as they are and only the pad's
    // message changes.
    if (kioskMemberNeedsFace(*m_selected)) {
        m_message = kioskFaceMissing;
        if (KioskPinPad* pad = pinPad())
            pad->setMessage(m_message);
        co_return;
    }
    // The member and the PIN go in as copies, because `m_selected` and `m_pin` can be cleared
    // while the punch is on its way.
    QCoro::Task<void> running = runSubmit(*m_selected, m_pin);
    co_await std::move(running);
}

QCoro::Task<void> TimeClockKioskScreen::runSubmit(QJsonObject member, QString pin)
{
    // The screen can be destroyed during a wait. After each co_await this pointer must be tested
    // before a field or method of the screen is used.
    QPointer<TimeClockKioskScreen> self(this);
    setStep(Step::submitting);
    const qint64 userId = jsonIdAsInt(member.value(u"user_id")).value_or(0);
    const QString token = m_token;
    const PunchRules rules = PunchRules::of(member);
    // Separates a failure while preparing from one of the punch itself; only the second may have
    // left a record at the service.
    bool punchSent = false;
    try {
        // Captures copies, not the screen, so the check does not depend on the screen still being
        // there when it runs.
        const PunchLocationCheck check = [token, userId, pin](std::optional<double> lat, std::optional<double> lon) {
            return checkKioskLocation(token, userId, pin, lat, lon);
        };
        QCoro::Task<PunchPreparation> preparing = preparePunch(this, rules, check, SelfieForm::base64);
        const PunchPreparation prepared = co_await std::move(preparing);
        if (!self || prepared.stop == PunchPreparation::Stop::gone)
            co_return;
        if (prepared.stop != PunchPreparation::Stop::none) {
            // Nothing was sent yet, so the PIN is kept: once the location is allowed or the selfie
            // taken, the member can confirm again without typing.
            punchFailed(
                prepared.stop == PunchPreparation::Stop::positionRequired ? kioskLocationRequired : kioskSelfieRequired,
                true);
            co_return;
        }
        const std::optional<GeoPosition> position = prepared.punch.position;
        // Latitude and longitude come from the same position, so they are sent together or both
        // left out.
        const std::optional<double> latitude = position ? std::optional(position->latitude) : std::nullopt;
        const std::optional<double> longitude = position ? std::optional(position->longitude) : std::nullopt;
        // Set before the call, so an error thrown while the request is being started is also
        // treated as one of the punch.
        punchSent = true;
        // The lambda is called on the spot, so its references hold. The guard ends when it
        // returns, before the wait below, and so covers only the start of this request.
        QCoro::Task<QJsonObject> sending = [this, &token, userId, &pin, &latitude, &longitude, &prepared] {
            const WriteActionGuard keys(m_writes);
            return readProvider(publicApiProvider)
                .punchPublicTimeClockKiosk(token, userId, pin, latitude, longitude, prepared.punch.selfie);
        }();
        QJsonObject answer = co_await std::move(sending);
        if (!self)
            co_return;
        // This punch is settled: the next one needs a new key, and the flag must be off so that
        // backToList() does not store it.
        m_writes.renew();
        m_unsettledNow = false;
        if (!position && rules.captureGeolocation)
            answer.insert(QStringLiteral("message"),
                QString(answer.value(u"message").toString()
                    + QStringLiteral(" Registrado sem localização: o aparelho não a disponibilizou.")));
        m_lastAnswer = answer;
        setStep(Step::done);
        // backToList() must run first: refreshKiosk() uses its answer only on the member list, and
        // the selection and the PIN are gone before the next person comes.
        m_returnTimer = readProvider(appClockProvider).start(returnDelay, TimerRepeat::once, [this] {
            backToList();
            refreshKiosk();
        });
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // The error may arrive after the screen is gone; nothing of it may be touched then, and
        // there is nobody to tell.
        if (!self)
            co_return;
        // A refusal ends this key; a send that may not have arrived keeps it for the next try.
        if (!timeClockFailedWithoutAnswer(error))
            m_writes.renew();
        m_unsettledNow = punchSent && timeClockFailedWithoutAnswer(error);
        // Only the punch itself may have been recorded without its answer; a lost location check stopped it.
        punchFailed(
            punchSent ? timeClockWriteErrorText(error, kioskPunchFailed) : timeClockErrorText(error, kioskPunchFailed),
            false);
    }
}

// Brings the member back to the keypad with the reason. The fields are set before setStep(), which
// builds the new pad from them, and `m_selected` is left alone so the same person can try again.
void TimeClockKioskScreen::punchFailed(const QString& message, bool keepPin)
{
    m_message = message;
    if (!keepPin)
        m_pin.clear();
    setStep(Step::pin);
}

} // namespace oravela

#include "moc_time_clock_kiosk_screen.cpp"
