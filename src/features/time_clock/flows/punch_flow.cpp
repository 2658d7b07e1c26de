/*
 * Carries a punch or a face enrolment from the tap to the final notice. punch() and enrollFace()
 * hold the busy flag and turn exceptions into notices, while runPunch() and runEnrolment() do the
 * steps. runPunch() gathers position and selfie, then send() tries the request and asks
 * recordedSince() whether an unanswered try was stored. m_unconfirmed and m_writes outlive a
 * single tap, which lets the next tap recognise a punch whose outcome was unknown. The page can
 * close during any wait, so the flow and page pointers are tested before members are used again.
 */
#include "features/time_clock/flows/punch_flow.h"

#include "core/api/file/file_api.h"
#include "core/api/time_clock/time_clock_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/camera/camera_capture.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/time_clock/flows/clock_pause.h"
#include "features/time_clock/flows/punch_preparation.h"
#include "features/time_clock/models/time_clock_error_text.h"
#include "features/time_clock/models/time_clock_status.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString punchGenericFailure = QStringLiteral("Não foi possível completar a operação. Tente novamente.");
const QString punchLocationRequired = QStringLiteral(
    "A localização é obrigatória. Ligue a localização do celular e permita o acesso ao aplicativo nos ajustes.");
const QString punchSelfieRequired = QStringLiteral("A selfie é obrigatória para registrar o ponto.");
const QString punchWithoutLocation = QStringLiteral(" Registrado sem localização: o aparelho não a disponibilizou.");
// Clocks of the device and of the service may disagree by a little even after the correction.
constexpr qint64 punchClockSlackSeconds = 60;

// Fits the API call to the check that preparePunch() expects. The answer is dropped, so only an
// exception can stop the punch; it travels through preparePunch() and runPunch() to the catch in
// punch().
QCoro::Task<void> checkMemberLocation(std::optional<double> latitude, std::optional<double> longitude)
{
    QCoro::Task<QJsonObject> check = readProvider(timeClockApiProvider).checkTimeClockLocation(latitude, longitude);
    co_await std::move(check);
}

} // namespace

TimeClockPunchFlow::TimeClockPunchFlow(QWidget* page, PunchFlowHost host)
    : QObject(page)
    , m_page(page)
    , m_host(std::move(host))
{
}

void TimeClockPunchFlow::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}

void TimeClockPunchFlow::notify(const QString& text) const
{
    if (m_page)
        AppNotice::show(m_page, text);
}

// Snapshot used later to tell a new entry from the ones already there: the ids known to the page
// and a start time moved back by the slack. Taken at 08:00:00, `since` is 07:59:00, so an entry
// stamped 07:59:40 by a slower service clock still falls after it.
TimeClockPunchFlow::Baseline TimeClockPunchFlow::baselineNow() const
{
    return { timeClockEntryIds(timeClockEntriesToday(m_host.status())), m_host.now().addSecs(-punchClockSlackSeconds) };
}

void TimeClockPunchFlow::rememberUnconfirmed(const Baseline& baseline)
{
    // Only the oldest unknown attempt matters: anything recorded since it began is that punch.
    if (!m_unconfirmed)
        m_unconfirmed = baseline;
}

// Nothing suspends between the busy test and setBusy(true), so two quick taps cannot both get
// through. `self` lives in the coroutine frame and can still be tested after the flow is
// destroyed, when `this` no longer may be used.
QCoro::Task<void> TimeClockPunchFlow::punch(QString kind)
{
    if (m_busy)
        co_return;
    QPointer<TimeClockPunchFlow> self(this);
    setBusy(true);
    try {
        QCoro::Task<void> running = runPunch(kind);
        co_await std::move(running);
    } catch (...) {
        if (self)
            notify(timeClockErrorText(std::current_exception(), punchGenericFailure));
    }
    if (self && m_page)
        setBusy(false);
}

QCoro::Task<void> TimeClockPunchFlow::runPunch(QString kind)
{
    QPointer<TimeClockPunchFlow> self(this);
    // A tap after a punch whose answer never came: when that punch was recorded, it is this one.
    if (m_unconfirmed) {
        QCoro::Task<std::optional<bool>> checking = recordedSince(*m_unconfirmed);
        const std::optional<bool> recorded = co_await std::move(checking);
        if (!self || !m_page)
            co_return;
        // The tap is spent on this answer and no second punch is sent. "Not recorded" and "could
        // not be read" both go on to a new attempt, still under the unrenewed key.
        if (recorded.value_or(false)) {
            m_unconfirmed.reset();
            m_writes.renew();
            notify(QStringLiteral("Ponto registrado."));
            co_return;
        }
    }
    const QJsonObject status = m_host.status();
    const PunchRules rules = PunchRules::of(status);
    // Taken before anything is sent, so the entry this punch creates cannot be among the known
    // ids.
    const Baseline baseline = baselineNow();
    QCoro::Task<PunchPreparation> preparing = preparePunch(m_page, rules, &checkMemberLocation, SelfieForm::storedFile);
    const PunchPreparation prepared = co_await std::move(preparing);
    if (!self || !m_page || prepared.stop == PunchPreparation::Stop::gone)
        co_return;
    if (prepared.stop != PunchPreparation::Stop::none) {
        // With `gone` and `none` handled above, whatever is not positionRequired gets the selfie
        // text; a new Stop value needs its own branch.
        notify(prepared.stop == PunchPreparation::Stop::positionRequired ? punchLocationRequired : punchSelfieRequired);
        co_return;
    }
    QCoro::Task<SendOutcome> sending = send(prepared.punch, kind, baseline);
    const SendOutcome outcome = co_await std::move(sending);
    if (!self || !m_page)
        co_return;
    const std::optional<QJsonObject>& answer = outcome.answer;
    if (!answer) {
        // "Not recorded" only when the status said so; unread, nobody knows, and the next tap goes under the key.
        if (outcome.unknown)
            notify(ErrorTexts::unconfirmedSave);
        else
            showNotSaved();
        co_return;
    }
    // A punch confirmed only by the status comes back as an empty object, so it has no message and
    // gets the default text.
    QString message = answer->value(u"message").toString();
    if (message.isEmpty())
        message = QStringLiteral("Ponto registrado.");
    // Reached without a position only when it was wanted but not required, since a required one
    // would have stopped the preparation.
    if (!prepared.punch.position && rules.captureGeolocation)
        message += punchWithoutLocation;
    notify(message);
    QCoro::Task<void> refreshing = m_host.refresh();
    co_await std::move(refreshing);
}

// Sends the punch and, when no answer comes, reads the status before deciding on another try. If
// nothing ever gets through, that is three sends, three status reads and two pauses of 2000 ms.
// The key stays the same between those tries; it is renewed after an answer, an answered failure
// or a confirmed entry. An exception leaves this method only for a failure that was answered.
QCoro::Task<TimeClockPunchFlow::SendOutcome> TimeClockPunchFlow::send(
    PreparedPunch prepared, QString kind, Baseline baseline)
{
    QPointer<TimeClockPunchFlow> self(this);
    TimeClockPunch punch;
    punch.selfieStoredFileId = prepared.selfie;
    if (prepared.position) {
        punch.latitude = prepared.position->latitude;
        punch.longitude = prepared.position->longitude;
    }
    punch.kind = kind;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        std::exception_ptr failure;
        try {
            // The key is drawn as the task starts; the guard must not outlive that (others write meanwhile).
            QCoro::Task<QJsonObject> sending = [this, &punch] {
                // The lambda is an ordinary function that returns the task, so the guard ends at
                // its return, before the co_await below suspends.
                const WriteActionGuard keys(m_writes);
                return readProvider(timeClockApiProvider).punchTimeClock(punch);
            }();
            QJsonObject answer = co_await std::move(sending);
            if (self) {
                m_writes.renew();
                m_unconfirmed.reset();
            }
            co_return SendOutcome { answer };
        } catch (...) {
            // Kept for after the handler, because co_await is not allowed inside a catch block and
            // the status has to be awaited.
            failure = std::current_exception();
        }
        // An answered failure is final: trying again would not settle anything unknown, so the
        // next punch gets a new key and punch() shows the error.
        if (!timeClockFailedWithoutAnswer(failure)) {
            if (self)
                m_writes.renew();
            std::rethrow_exception(failure);
        }
        if (!self)
            co_return SendOutcome {};
        rememberUnconfirmed(baseline);
        QCoro::Task<std::optional<bool>> checking = recordedSince(baseline);
        const std::optional<bool> recorded = co_await std::move(checking);
        if (!self)
            co_return SendOutcome {};
        if (recorded.value_or(false)) {
            m_unconfirmed.reset();
            m_writes.renew();
            // An empty object rather than no answer: the caller reads it as recorded, just without
            // a message from the service.
            co_return SendOutcome { QJsonObject {} };
        }
        // A status that was read and lacks the entry gives unknown = false and the "not recorded"
        // dialog; an unreadable one gives true and the unconfirmed notice.
        if (attempt == attempts)
            co_return SendOutcome { std::nullopt, !recorded.has_value() };
        ClockPause pause(readProvider(appClockProvider), retryDelay);
        co_await pause;
        if (!self)
            co_return SendOutcome {};
    }
    co_return SendOutcome {};
}

// Compares a freshly read status with the baseline and refreshes the page when the entry is found.
// The false returned once the flow is gone carries no meaning, so callers must test their own
// pointer before using the result.
QCoro::Task<std::optional<bool>> TimeClockPunchFlow::recordedSince(Baseline baseline)
{
    QPointer<TimeClockPunchFlow> self(this);
    try {
        QCoro::Task<QJsonObject> reading = readProvider(timeClockApiProvider).getTimeClockStatus();
        const QJsonObject status = co_await std::move(reading);
        if (!self)
            co_return false;
        const bool recorded = timeClockHasEntrySince(timeClockEntriesToday(status), baseline.ids, baseline.since);
        if (recorded) {
            QCoro::Task<void> refreshing = m_host.refresh();
            co_await std::move(refreshing);
        }
        co_return recorded;
    } catch (...) {
        // Unknown still: the next try (or the message) follows.
        co_return std::nullopt;
    }
}

void TimeClockPunchFlow::showNotSaved()
{
    if (!m_page)
        return;
    auto* dialog = new AppDialog(dialogParentFor(m_page));
    dialog->setObjectName(QStringLiteral("punchNotSavedDialog"));
    auto* column = new QVBoxLayout(dialog);
    auto* title = new AppDialogTitle(QStringLiteral("A batida NÃO foi registrada"), dialog);
    title->setShowCloseButton(false);
    column->addWidget(title);
    column->addWidget(makeWrappedLabel(QStringLiteral("O celular perdeu a conexão antes de enviar. Confira a internet "
                                                      "e toque de novo no botão de registrar."),
        dialog));
    auto* understood = makeFilledButton(QStringLiteral("Entendi"), dialog);
    connect(understood, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    column->addWidget(understood, 0, Qt::AlignRight);
    dialog->setMinimumWidth(360);
    // Not waited for: the page is free again while it shows.
    whileAlive(this, runAppDialog(dialog, notSavedKey), [](std::optional<QVariant>) {});
}

QCoro::Task<void> TimeClockPunchFlow::enrollFace()
{
    if (m_busy)
        co_return;
    QPointer<TimeClockPunchFlow> self(this);
    const ConfirmOptions consent { .title = QStringLiteral("Cadastrar foto para o ponto"),
        .message
        = QStringLiteral("A clínica habilitou a conferência facial. Capture uma foto sua, sozinho e de frente. "
                         "Ela será usada para comparar seu rosto nas próximas batidas, somente nesta clínica. "
                         "Para trocar o cadastro depois, peça ao responsável pelo ponto."),
        .confirmLabel = QStringLiteral("Entendi, cadastrar foto") };
    QCoro::Task<bool> asking = confirmAction(m_page, consent);
    const bool agreed = co_await std::move(asking);
    // Busy is not held while the question is open, so a punch may have started meanwhile; testing
    // it again keeps one action at a time.
    if (!self || !m_page || !agreed || m_busy)
        co_return;
    setBusy(true);
    try {
        QCoro::Task<void> enrolling = runEnrolment();
        co_await std::move(enrolling);
    } catch (...) {
        if (self)
            notify(timeClockErrorText(std::current_exception(), punchGenericFailure));
    }
    if (self && m_page)
        setBusy(false);
}

// A failed upload goes straight to the catch in enrollFace(). The enrolment call has its own catch
// because a lost answer there is not a plain failure.
QCoro::Task<void> TimeClockPunchFlow::runEnrolment()
{
    QPointer<TimeClockPunchFlow> self(this);
    QCoro::Task<CameraPhoto> capture = captureCameraPhoto(m_page);
    const CameraPhoto photo = co_await std::move(capture);
    if (!self || !m_page)
        co_return;
    if (!photo.hasPhoto()) {
        // Giving up at the camera needs no message; a computer without one does.
        if (photo.outcome == CameraPhoto::Outcome::noCamera)
            notify(QStringLiteral("Nenhuma câmera disponível neste aparelho. Cadastre sua foto em um aparelho com "
                                  "câmera."));
        co_return;
    }
    FileApi& files = readProvider(fileApiProvider);
    QCoro::Task<QString> upload = uploadStoredFileFromBytes(files, photo.jpeg, QStringLiteral("cadastro_ponto.jpg"),
        QStringLiteral("image/jpeg"), QStringLiteral("time_clock_selfie"));
    const QString storedId = co_await std::move(upload);
    std::exception_ptr failure;
    try {
        QCoro::Task<void> enrolling = readProvider(timeClockApiProvider).enrollTimeClockFace(storedId);
        co_await std::move(enrolling);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Failures with a known outcome go to enrollFace(). An unknown one continues, so the user is
    // told and the status is read again.
    if (failure && !isOutcomeUnknown(failure))
        std::rethrow_exception(failure);
    // A lost answer may still have enrolled the face: the status read again tells.
    notify(
        failure ? unconfirmedSaveText(failure) : QStringLiteral("Foto cadastrada. Agora você pode registrar o ponto."));
    if (!m_page)
        co_return;
    QCoro::Task<void> refreshing = m_host.refresh();
    co_await std::move(refreshing);
}

} // namespace oravela

#include "moc_punch_flow.cpp"
