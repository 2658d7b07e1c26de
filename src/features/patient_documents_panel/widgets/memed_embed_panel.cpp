/*
 * Opens a prescribing session for the patient and shows its page, keeping a stacked widget in step
 * with what is known so far. start() clears and then fills m_address or m_message, and refresh()
 * turns those two, with the panel's height and visibility, into the page on screen. Resize and
 * show events call refresh() again, so it can run at any moment and must not redo finished work.
 * When the panel is too short, openFullScreen() offers the same patient's page outside it, from
 * the button or once by itself. Coroutines can resume after the panel is destroyed, so they check
 * a QPointer before touching members.
 */
#include "features/patient_documents_panel/widgets/memed_embed_panel.h"

#include "core/api/prescription/prescription_api.h"
#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/prescriptions/memed_prescription_view.h"
#include "features/profile/memed_account_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace oravela {

namespace {

// The values are indexes into m_pages, so they must follow the order in which the constructor adds
// the pages.
enum MemedPage { memedLoading, memedFailed, memedView, memedNeedsRoom };

} // namespace

// m_autoOpened starts as true when openAtOnce is false: the single automatic opening then counts
// as already used, and refresh() needs no second flag.
MemedEmbedPanel::MemedEmbedPanel(QString patientId, bool openAtOnce, std::function<void()> issued, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_issued(std::move(issued))
    , m_autoOpened(!openAtOnce)
{
    setObjectName(QStringLiteral("memedEmbedPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages);
    auto* loading = new QWidget(m_pages);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new BusySpinner(28, currentAccent().primary, loading), 0, Qt::AlignCenter);
    m_pages->addWidget(loading);
    auto* failed = new QWidget(m_pages);
    auto* failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch(1);
    m_messageLabel = new QLabel(failed);
    m_messageLabel->setObjectName(QStringLiteral("memedMessage"));
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    failedColumn->addWidget(m_messageLabel);
    QPushButton* retry = makeOutlinedButton(QStringLiteral("Tentar novamente"), failed);
    retry->setObjectName(QStringLiteral("memedRetry"));
    retry->setIcon(themedIcon(u"refresh", appColors().sage700));
    connect(retry, &QPushButton::clicked, this, [this] { whileAlive(this, start(), [] {}); });
    failedColumn->addWidget(retry, 0, Qt::AlignHCenter);
    failedColumn->addStretch(1);
    m_pages->addWidget(failed);
    // An empty placeholder holds index memedView until refresh() has an address to show. Without
    // it the needs-room page would sit at 2 instead of 3.
    m_pages->addWidget(new QWidget(m_pages));
    auto* needsRoom = new QWidget(m_pages);
    auto* roomColumn = new QVBoxLayout(needsRoom);
    m_fullScreenButton = makeFilledButton(QStringLiteral("Abrir a Memed em tela cheia"), needsRoom);
    m_fullScreenButton->setObjectName(QStringLiteral("memedFullScreen"));
    m_fullScreenButton->setIcon(themedIcon(u"fullscreen", Qt::white));
    connect(m_fullScreenButton, &QPushButton::clicked, this, [this] { whileAlive(this, openFullScreen(), [] {}); });
    roomColumn->addWidget(m_fullScreenButton, 0, Qt::AlignHCenter | Qt::AlignTop);
    roomColumn->addStretch(1);
    m_pages->addWidget(needsRoom);
    // Comes last because start() runs up to its first suspension at once and calls refresh(),
    // which already uses the pages.
    whileAlive(this, start(), [] {});
}

QCoro::Task<> MemedEmbedPanel::start()
{
    const QPointer<MemedEmbedPanel> self(this);
    m_address.reset();
    m_message.reset();
    refresh();
    // The exception is carried out of the handler because C++ does not allow co_await inside a
    // catch block, and the account dialog has to be awaited.
    std::exception_ptr refusal;
    try {
        QCoro::Task<QJsonObject> opening = readProvider(prescriptionApiProvider).createMemedSession(m_patientId);
        const QJsonObject reply = co_await std::move(opening);
        if (!self)
            co_return;
        const QString url = reply.value(u"url").toString();
        if (url.isEmpty())
            m_message = QStringLiteral("Erro ao abrir a prescrição Memed.");
        else
            m_address = url;
    } catch (const RequestFailure& failure) {
        if (!self)
            co_return;
        refusal = std::current_exception();
        // A body that is not a JSON object, or has no text under "message", gives an empty string
        // here, and the general wording takes its place.
        const QString message = failure.body().toObject().value(u"message").toString();
        m_message = message.isEmpty() ? QStringLiteral("Erro ao abrir a prescrição Memed.") : message;
    } catch (...) {
        if (self)
            m_message = QStringLiteral("Erro ao abrir a prescrição Memed.");
    }
    // A prescriber account the outside service still lacks data for is completed in its dialog; the
    // prescription opens again once it is linked.
    // While the dialog is open the panel still shows its progress: nothing is said failed before the user
    // answers it.
    if (const std::optional<QStringList> missing = refusal ? memedAccountGapOf(refusal) : std::nullopt) {
        m_message.reset();
        auto linking = showMemedAccountDialog(this, *missing);
        const std::optional<bool> linked = co_await std::move(linking);
        if (!self)
            co_return;
        // Only an explicit true opens the prescription again; both false and an empty optional
        // leave the message that the account is not linked.
        if (linked == true) {
            // The nested run clears address and message and does its own refresh(), so this one
            // ends right after it. A refusal that still reports missing data brings the dialog
            // back.
            auto again = start();
            co_await std::move(again);
            co_return;
        }
        m_message = QStringLiteral("Conta Memed não vinculada.");
    }
    if (self)
        refresh();
}

void MemedEmbedPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refresh();
}

void MemedEmbedPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

// The checks go by priority: a message wins over everything, a missing address means loading, and
// only then does the height matter. At 580 pixels the view is shown; at 579 the full-screen offer
// is.
void MemedEmbedPanel::refresh()
{
    if (m_message) {
        m_messageLabel->setText(*m_message);
        m_pages->setCurrentIndex(memedFailed);
        return;
    }
    if (!m_address) {
        m_pages->setCurrentIndex(memedLoading);
        return;
    }
    // The view is made again only for a different address, so resizing or returning to the tab
    // keeps the page already placed.
    if (!m_view || m_viewAddress != *m_address) {
        QWidget* former = m_pages->widget(memedView);
        m_pages->removeWidget(former);
        former->deleteLater();
        m_view = new MemedPrescriptionView(*m_address, m_issued, m_pages);
        m_viewAddress = *m_address;
        // Goes in at the index just vacated, which moves the needs-room page back to 3.
        m_pages->insertWidget(memedView, m_view);
        Q_EMIT viewPlaced();
    }
    if (height() >= roomyFrom) {
        m_pages->setCurrentIndex(memedView);
        return;
    }
    m_pages->setCurrentIndex(memedNeedsRoom);
    // Chosen just now and short of room: the full page opens by itself, once, and only over the panel on
    // screen (an address that came while another tab was up waits for the panel to be shown).
    if (!m_autoOpened && isVisible()) {
        // Set before the timer fires, so further resize or show events cannot queue a second
        // opening. The zero timer lets the current event handler return first, and visibility is
        // checked again when it runs.
        m_autoOpened = true;
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                whileAlive(this, openFullScreen(), [] {});
        });
    }
}

// The same page full screen: the prescriptions feature asks the service for its own address.
QCoro::Task<> MemedEmbedPanel::openFullScreen()
{
    if (m_openingFullScreen)
        co_return;
    const QPointer<MemedEmbedPanel> self(this);
    // The button and the automatic opening share this flag, so whichever comes second returns at
    // once.
    m_openingFullScreen = true;
    m_fullScreenButton->setEnabled(false);
    std::exception_ptr failure;
    try {
        QCoro::Task<> opening = openMemedPrescription(this, m_patientId, std::nullopt, m_issued);
        co_await std::move(opening);
    } catch (...) {
        failure = std::current_exception();
    }
    // The flag and button are restored before the rethrow; otherwise a failed opening would leave
    // the button disabled.
    if (self) {
        m_openingFullScreen = false;
        m_fullScreenButton->setEnabled(true);
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace oravela

#include "moc_memed_embed_panel.cpp"
