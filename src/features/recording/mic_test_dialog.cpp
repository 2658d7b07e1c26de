/*
 * Lets the user choose an input device and see its level before recording. startTest() enters
 * `requesting` and queues openDevice(), which ends in `ready`, `denied` or `error`; level signals
 * then feed the meter. render() draws everything from the state and runs after each change of it.
 * confirm() closes with the device packed in a QVariant, which resultOf() unpacks for the caller
 * of showMicTestDialog().
 */
#include "features/recording/mic_test_dialog.h"

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_field.h"
#include "features/recording/models/mic_level.h"
#include "features/recording/widgets/mic_level_meter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// About eight levels a second, each of which draws the dialog again through onLevel().
constexpr std::chrono::milliseconds levelInterval(120);

QWidget* requestingPage()
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 8, 0, 8);
    row->addWidget(new BusySpinner(18, appColors().sage600));
    auto* text = new QLabel(QStringLiteral("Conectando ao microfone…"));
    text->setObjectName(QStringLiteral("micTestConnecting"));
    row->addWidget(text, 1);
    return page;
}

// Hands both labels back through the references, so render() can fill in the texts; the box owns
// them.
QFrame* errorBox(QLabel*& title, QLabel*& message)
{
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("micTestErrorBox"));
    const QColor error = appColors().danger;
    box->setStyleSheet(
        QStringLiteral("#micTestErrorBox { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(withOpacity(error, 0.1).name(QColor::HexArgb), withOpacity(error, 0.5).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    auto* icon = new QLabel;
    icon->setPixmap(iconPixmap(u"mic_off", error, 22));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    title = new QLabel;
    title->setObjectName(QStringLiteral("micTestErrorTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(error.name()));
    message = new QLabel;
    message->setObjectName(QStringLiteral("micTestErrorMessage"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(title);
    column->addWidget(message);
    row->addLayout(column, 1);
    return box;
}

} // namespace

MicTestDialog::MicTestDialog(QWidget* parent)
    : AppDialog(parent)
    , m_capture(readProvider(audioCaptureFactoryProvider).create())
{
    setObjectName(QStringLiteral("micTestDialog"));
    setWindowTitle(QStringLiteral("Testar microfone"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    // The content is 420 wide; the dialog adds its side margins, within the window.
    const int content = int(DialogMetrics::dialogWidth(parent, 420));
    // With the full 420 of content, the 24 on each side make 468; on a screen 400 wide the dialog
    // stops at 400.
    setFixedWidth(std::min(content + 48, AppBreakpoints::screenWidth(parent)));
    column->setSpacing(16);
    column->addWidget(dialogTitleWithIcon(AppIconKind::mic, QStringLiteral("Testar microfone")));
    auto* intro
        = new QLabel(QStringLiteral("Escolha o dispositivo e fale algo para verificar se o áudio está sendo captado."));
    intro->setWordWrap(true);
    column->addWidget(intro);
    m_deviceField = new AppSelectField(QStringLiteral("Dispositivo de entrada"));
    m_deviceField->setObjectName(QStringLiteral("micTestDevice"));
    m_deviceField->hide();
    connect(m_deviceField, &AppSelectField::valueChanged, this, [this](const QVariant& id) { changeDevice(id); });
    column->addWidget(m_deviceField);

    m_body = new QStackedWidget;
    // The order of the pages is fixed: render() picks them by index, 0 for connecting, 1 for the
    // meter and 2 for the error box.
    m_body->addWidget(requestingPage());
    auto* ready = new QWidget;
    auto* readyColumn = new QVBoxLayout(ready);
    readyColumn->setContentsMargins(0, 0, 0, 0);
    m_meter = new MicLevelMeter;
    readyColumn->addWidget(m_meter);
    auto* statusRow = new QHBoxLayout;
    m_statusIcon = new QLabel;
    m_statusIcon->setFixedSize(18, 18);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("micTestStatus"));
    statusRow->addWidget(m_statusIcon);
    statusRow->addWidget(m_status, 1);
    readyColumn->addLayout(statusRow);
    m_body->addWidget(ready);
    m_body->addWidget(errorBox(m_errorTitle, m_errorMessage));
    column->addWidget(m_body);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_start = makeFilledButton(QStringLiteral("Iniciar gravação"));
    m_start->setIcon(appIcon(AppIconKind::mic, Qt::white, 18));
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_start, &QPushButton::clicked, this, [this] { confirm(); });
    column->addWidget(new DialogActions({ cancel, m_start }));

    // Connected once for the dialog's whole life, across device changes, so onLevel() has to sort
    // out levels that come at the wrong time.
    connect(m_capture.get(), &AudioCapture::levelDbfs, this, [this](double dbfs) { onLevel(dbfs); });
    startTest(std::nullopt);
}

// Covers a dialog deleted without passing through done(), for instance together with its parent.
MicTestDialog::~MicTestDialog() { cleanup(); }

void MicTestDialog::startTest(std::optional<AudioInputDevice> device)
{
    // The state changes before the old monitor is stopped, so a level still arriving from the
    // former device is dropped by onLevel().
    m_state = State::requesting;
    m_level = 0.0;
    m_heard = false;
    m_errorText.clear();
    render();
    cleanup();
    // Opening a device can take a moment: the dialog shows that it is connecting first.
    const int generation = ++m_generation;
    // Queued, so the event loop can paint the connecting page before the device is opened.
    QMetaObject::invokeMethod(
        this,
        [this, generation, device] {
            // After two quick changes with generations 4 and 5, the call queued for 4 finds 5 and
            // does nothing. done() raises the number as well, so a closed dialog does not open the
            // microphone.
            if (generation == m_generation)
                openDevice(device);
        },
        Qt::QueuedConnection);
}

void MicTestDialog::openDevice(std::optional<AudioInputDevice> device)
{
    if (!m_capture->microphoneAllowed()) {
        m_state = State::denied;
        render();
        return;
    }
    try {
        // With no device chosen yet, an empty id is passed.
        m_capture->startMonitor(device ? device->id : QByteArray(), levelInterval);
    } catch (const PlainFailure& failure) {
        // The platform's own words; an empty reason reads as unknown below.
        m_errorText = failure.message();
        m_state = State::error;
        render();
        return;
    } catch (...) {
        m_errorText = messageFromError(std::current_exception());
        m_state = State::error;
        render();
        return;
    }
    // Read only once the monitor has started. After a failure the list of an earlier test stays,
    // so the user can still switch to another device.
    m_devices = m_capture->inputDevices();
    // Without a choice the first device listed is shown as selected; with an empty list nothing
    // is, and confirm() then answers an empty list.
    m_selected = device ? device : (m_devices.isEmpty() ? std::nullopt : std::optional(m_devices.first()));
    m_state = State::ready;
    render();
}

void MicTestDialog::cleanup() { m_capture->stopMonitor(); }

void MicTestDialog::onLevel(double dbfs)
{
    if (m_state != State::ready)
        return;
    m_level = micLevelFromDbfs(dbfs);
    // Stays set until the next startTest(), so falling silent after speaking does not take back
    // the good news.
    if (m_level > micHeardLevel)
        m_heard = true;
    render();
}

void MicTestDialog::changeDevice(const QVariant& id)
{
    const QByteArray wanted = id.toByteArray();
    // Choosing the same device again would only restart a running test.
    if (m_selected && m_selected->id == wanted)
        return;
    for (const AudioInputDevice& device : m_devices) {
        if (device.id == wanted) {
            // Set before startTest(), whose first render() already shows the new choice in the
            // field. An id that is not in the list changes nothing.
            m_selected = device;
            startTest(device);
            return;
        }
    }
}

void MicTestDialog::confirm()
{
    if (m_state != State::ready)
        return;
    // The microphone is let go before the answer is given, so the caller can open it for the
    // recording.
    cleanup();
    // Even with no device the answer is a valid, empty list, which keeps it apart from a cancelled
    // dialog, where there is no answer at all.
    closeWith(m_selected ? QVariant(QVariantList { m_selected->id, m_selected->label }) : QVariant(QVariantList {}));
}

void MicTestDialog::done(int result)
{
    // Whatever way the dialog closes, the microphone is let go.
    ++m_generation;
    // Runs again after confirm() and before the destructor's own call, so stopMonitor() has to
    // bear being repeated.
    cleanup();
    AppDialog::done(result);
}

MicTestResult MicTestDialog::resultOf(const QVariant& value)
{
    const QVariantList parts = value.toList();
    // Only the id and label pair made by confirm() counts as a device; the empty list gives a
    // default result.
    if (parts.size() != 2)
        return {};
    return MicTestResult { AudioInputDevice { parts.at(0).toByteArray(), parts.at(1).toString() } };
}

void MicTestDialog::render()
{
    QList<AppSelectOption> options;
    for (const AudioInputDevice& device : m_devices)
        options.append(
            AppSelectOption { device.id, device.label.isEmpty() ? QStringLiteral("Microfone") : device.label });
    {
        // Filling the field may emit valueChanged, which would lead through changeDevice() back
        // into a new test. The braces end the silence right after the two calls, so the user's
        // choices are heard again.
        const QSignalBlocker quiet(m_deviceField);
        m_deviceField->setOptions(options);
        m_deviceField->setValue(m_selected ? QVariant(m_selected->id) : QVariant());
    }
    m_deviceField->setVisible(!m_devices.isEmpty());
    m_start->setEnabled(m_state == State::ready);
    switch (m_state) {
    case State::requesting:
        m_body->setCurrentIndex(0);
        break;
    case State::ready:
        m_body->setCurrentIndex(1);
        m_meter->setLevel(m_level);
        m_status->setText(
            m_heard ? QStringLiteral("Áudio detectado. Tudo pronto!") : QStringLiteral("Aguardando captação de voz…"));
        m_statusIcon->setPixmap(m_heard ? iconPixmap(u"check_circle", appColors().success, 18)
                                        : iconPixmap(u"hourglass", appColors().inkMuted, 18));
        break;
    case State::denied:
        m_body->setCurrentIndex(2);
        m_errorTitle->setText(QStringLiteral("Permissão negada"));
        m_errorMessage->setText(
            QStringLiteral("Libere o acesso ao microfone nas configurações do navegador e tente novamente."));
        break;
    case State::error:
        m_body->setCurrentIndex(2);
        m_errorTitle->setText(QStringLiteral("Erro ao acessar microfone"));
        // An empty reason still gets words, so the box never shows a title alone.
        m_errorMessage->setText(m_errorText.isEmpty() ? QStringLiteral("Erro desconhecido") : m_errorText);
        break;
    }
}

QCoro::Task<std::optional<MicTestResult>> showMicTestDialog(QWidget* context)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new MicTestDialog(dialogParentFor(context)), MicTestDialog::dialogKey);
    // No value means the dialog was left without confirming; a result without a device means the
    // user confirmed with none listed.
    if (!answer)
        co_return std::nullopt;
    co_return MicTestDialog::resultOf(*answer);
}

} // namespace oravela

#include "moc_mic_test_dialog.cpp"
