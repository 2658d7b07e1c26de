/*
 * Asks the service for a Memed session and shows a dialog from which the user opens its address in
 * the browser. When the refusal points to the Memed account, the account dialog comes first and
 * the request is repeated; other refusals end in a notice. Nothing here observes the browser: the
 * prescription counts as done when the user presses the button that says so, which calls onSaved
 * and closes the dialog.
 */
#include "features/prescriptions/memed_prescription_view.h"

#include "core/api/prescription/prescription_api.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/prescriptions/widgets/memed_links_dialog.h"
#include "features/profile/memed_account_dialog.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The Memed page in a dialog over the whole window; finishing and closing end it once, in either order.
class MemedPrescriptionDialog : public AppDialog
{
public:
    static inline const QString dialogKey = QStringLiteral("memedPrescription");

    MemedPrescriptionDialog(QWidget* context, const QString& title, const QString& url, std::function<void()> onSaved)
        : AppDialog(dialogParentFor(context))
    {
        setObjectName(QStringLiteral("memedPrescriptionDialog"));
        setWindowTitle(title);
        // Takes the size of the window it was opened from; without a context the size is left
        // alone.
        if (QWidget* window = context ? context->window() : nullptr)
            resize(window->size());
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(8, 8, 16, 8);
        auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), this);
        connect(close, &QAbstractButton::clicked, this, [this] { closeOnce(); });
        bar->addWidget(close);
        auto* heading = new QLabel(title, this);
        heading->setTextFormat(Qt::PlainText);
        heading->setProperty("textRole", QStringLiteral("title"));
        bar->addWidget(heading, 1);
        column->addLayout(bar);
        column->addWidget(new MemedPrescriptionView(
                              url,
                              [this, onSaved] {
                                  // A press after the dialog has closed must not report the
                                  // prescription a second time.
                                  if (m_closed)
                                      return;
                                  // The caller hears of the finish before the dialog closes.
                                  if (onSaved)
                                      onSaved();
                                  closeOnce();
                              },
                              this),
            1);
    }

private:
    // Both ways out go through reject(), so the dialog's result doesn't tell a finished
    // prescription from a closed page; only onSaved does.
    void closeOnce()
    {
        if (m_closed)
            return;
        // Set before reject(), so whatever that call sets off already finds the dialog closed.
        m_closed = true;
        reject();
    }

    bool m_closed = false;
};

// The service's own message when the failure carries one that isn't blank, else the fixed
// sentence. Other exception types are swallowed and get the fixed sentence too. The error must not
// be null, since rethrowing a null one is undefined.
QString memedRefusalText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        const QString message = readText(failure.body().toObject(), u"message").trimmed();
        if (!message.isEmpty())
            return message;
    } catch (...) {
    }
    return QStringLiteral("Erro ao abrir a prescrição Memed.");
}

} // namespace

MemedPrescriptionView::MemedPrescriptionView(QString url, std::function<void()> onDone, QWidget* parent)
    : QWidget(parent)
    , m_url(std::move(url))
    , m_onDone(std::move(onDone))
    , m_open(makeFilledButton(QStringLiteral("Abrir no navegador"), this))
    , m_done(makeOutlinedButton(QStringLiteral("Concluí a prescrição"), this))
{
    setObjectName(QStringLiteral("memedPrescriptionView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addStretch(1);
    auto* icon = new QLabel(this);
    const QString browserIcon = QStringLiteral("public");
    icon->setObjectName(QStringLiteral("memedBrowserIcon"));
    icon->setProperty("icon", browserIcon);
    icon->setPixmap(themedIcon(browserIcon, appColors().inkSoft).pixmap(48, 48));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* text = new QLabel(QStringLiteral("A prescrição Memed abre no navegador."), this);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    QFont font = text->font();
    font.setPixelSize(16);
    text->setFont(font);
    column->addWidget(text);
    m_open->setIcon(themedIcon(QStringLiteral("open_in_new"), Qt::white));
    connect(m_open, &QPushButton::clicked, this, &MemedPrescriptionView::openInBrowser);
    column->addWidget(m_open, 0, Qt::AlignHCenter);
    // Without a callback there is nothing to report, so the button stays disabled.
    m_done->setEnabled(bool(m_onDone));
    connect(m_done, &QPushButton::clicked, this, [this] {
        if (m_onDone)
            m_onDone();
    });
    column->addWidget(m_done, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

// Leaves the view as it is: the address can be opened again, and the done button doesn't wait for
// it.
void MemedPrescriptionView::openInBrowser() { openServiceAddressOrSay(this, m_url); }

// No value means the failure is not about the account. A list, even an empty one, means it is:
// "memed_unavailable" without missing_fields gives an empty list, and the account dialog still
// opens.
std::optional<QStringList> memedAccountGapOf(std::exception_ptr error)
{
    const QJsonObject body = failureBodyObject(error);
    const QString code = readText(body, u"code");
    if (code != u"memed_incomplete_profile" && code != u"memed_unavailable")
        return std::nullopt;
    QStringList missing;
    // Going through a variant also turns a number into text, where reading the JSON value as a
    // string would give an empty one.
    for (const QJsonValue& field : body.value(u"missing_fields").toArray())
        missing.append(field.toVariant().toString());
    return missing;
}

// Loops until a session is granted, the user leaves the account dialog without linking, or the
// request fails for another reason. Failures other than RequestFailure are not caught here and
// reach whoever awaits this.
QCoro::Task<> openMemedPrescription(
    QWidget* context, QString patientId, std::optional<QString> prescriptionId, std::function<void()> onSaved)
{
    // The context may be destroyed during a wait, so it is checked after each one that is followed
    // by more work.
    QPointer<QWidget> guard(context);
    QJsonObject session;
    // An account the outside service still lacks data for is completed in its dialog, then tried again.
    for (;;) {
        // Kept outside the try because C++ doesn't allow co_await in a catch handler, and the
        // account dialog has to be awaited.
        std::exception_ptr refusal;
        try {
            // Neither id is moved from, as another round needs both.
            QCoro::Task<QJsonObject> asking
                = readProvider(prescriptionApiProvider).createMemedSession(patientId, prescriptionId);
            auto awaitedSession = co_await std::move(asking);
            session = std::move(awaitedSession);
        } catch (const RequestFailure&) {
            refusal = std::current_exception();
        }
        if (!guard)
            co_return;
        if (!refusal)
            break;
        const std::optional<QStringList> missing = memedAccountGapOf(refusal);
        if (!missing) {
            AppNotice::info(guard, memedRefusalText(refusal));
            co_return;
        }
        auto linking = showMemedAccountDialog(guard, *missing);
        const std::optional<bool> linked = co_await std::move(linking);
        // Both no answer and false end it here; only true goes round for another session request.
        if (!guard || linked != true)
            co_return;
    }
    // With a prescription id the session is for an existing prescription, and the title says so.
    const QString title
        = prescriptionId ? QStringLiteral("Autenticar receita na Memed") : QStringLiteral("Prescrição Memed");
    // Reached at most once, after the loop, so onSaved can be moved. The dialog's result is
    // dropped, as onSaved has already told the caller of a finish.
    QCoro::Task<std::optional<QVariant>> showing
        = runAppDialog(new MemedPrescriptionDialog(guard, title, readText(session, u"url"), std::move(onSaved)),
            MemedPrescriptionDialog::dialogKey);
    co_await std::move(showing);
}

} // namespace oravela

#include "moc_memed_prescription_view.cpp"
