/*
 * Loads the document behind a sign link, lets the signer type a full name, and sends the
 * signature. All views come from render(), which picks waiting, message, signed or form from
 * m_loading, m_error and m_record; other methods change those fields and then call it. Since the
 * form is built anew each time, the typed name is carried over in m_typedName. When the answer to
 * a signing is lost, checkSigned() reads the record again to learn whether it went through.
 */
#include "features/signatures/screens/public_sign_screen.h"

#include "core/api/public/public_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "features/signatures/models/signature_records.h"
#include "features/signatures/widgets/public_page_frame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* publicSignIcon(const QString& name, const QColor& color, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(iconPixmap(name, color, 64));
    icon->setAlignment(Qt::AlignHCenter);
    return icon;
}

QLabel* publicSignText(const QString& text, QWidget* parent, const char* role = nullptr)
{
    QLabel* label = makeWrappedLabel(text, parent, role);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

PublicSignScreen::PublicSignScreen(std::optional<QString> token, QWidget* parent)
    : QWidget(parent)
    , m_token(std::move(token))
    , m_frame(new PublicPageFrame(QStringLiteral("Assinatura de documento"), this))
{
    setObjectName(QStringLiteral("publicSignScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // Without a token there is nothing to ask for: the error is drawn and load() is never
    // scheduled. load() can therefore dereference m_token unchecked.
    if (!m_token || m_token->isEmpty()) {
        m_loading = false;
        m_error = QStringLiteral("Link de assinatura inválido.");
        render();
        return;
    }
    // Draws the waiting view first, since m_loading starts as true; the request follows once that
    // frame had its turn.
    render();
    afterNextFrame(this, [this] { load(); });
}

void PublicSignScreen::load()
{
    m_loading = true;
    m_error.clear();
    render();
    whileAlive(
        this, readProvider(publicApiProvider).getPublicSignDocument(*m_token),
        [this](const QJsonObject& record) {
            m_record = record;
            // A name the record already has prefills the field. The waiting view drawn at the
            // start of load() has set m_name to null, so the render() below does not overwrite
            // this with the text of an older field.
            m_typedName = readText(record, u"signatory_name");
            m_loading = false;
            render();
        },
        [this](const std::exception_ptr&) {
            m_loading = false;
            m_error = QStringLiteral("Não foi possível carregar o documento para assinatura.");
            render();
        });
}

void PublicSignScreen::render()
{
    // Must come before anything replaces the form: the text lives in the old field, and the next
    // form is filled from m_typedName.
    if (m_name)
        m_typedName = m_name->text();
    // The old field and button go away with the old content, so the pointers are cleared here and
    // set again only by buildForm(). submit() reads a null m_name as "no form on screen".
    m_name = nullptr;
    m_sign = nullptr;
    if (m_loading) {
        m_frame->showWaiting();
        return;
    }
    if (!m_error.isEmpty()) {
        m_frame->showMessage(m_error);
        return;
    }
    // Every status but "signed" gets the form: the service alone says whether it can still be signed.
    if (m_record->value(u"status") == QJsonValue(QStringLiteral("signed"))) {
        m_frame->setContent(buildSigned());
        return;
    }
    m_frame->setContent(buildForm());
}

QWidget* PublicSignScreen::buildSigned()
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(12);
    column->addWidget(publicSignIcon(QStringLiteral("check_circle_outline"), appColors().success, view));
    column->addWidget(publicSignText(QStringLiteral("Documento assinado"), view, "title"));
    column->addWidget(publicSignText(readText(*m_record, u"title"), view));
    return view;
}

QWidget* PublicSignScreen::buildForm()
{
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // A blank title names nothing: the heading still says what is signed.
    const QString title = readText(*m_record, u"title").trimmed();
    column->addWidget(makeWrappedLabel(title.isEmpty() ? QStringLiteral("Documento") : title, form, "title"));
    if (const QString clinic = readText(*m_record, u"organization_name"); !clinic.isEmpty())
        column->addWidget(makeWrappedLabel(clinic, form));
    if (const QString patient = readText(*m_record, u"patient_name"); !patient.isEmpty())
        column->addWidget(makeWrappedLabel(QStringLiteral("Paciente: ") + patient, form));
    // The address is captured by value, so the button keeps working on its own copy when m_record
    // is replaced.
    if (const QString address = readText(*m_record, u"document_url"); !address.isEmpty()) {
        QPushButton* view = makeOutlinedButton(QStringLiteral("Visualizar documento"), form);
        view->setIcon(themedIcon(u"description", appColors().sage600));
        // Only addresses of the service itself (or https) reach the browser.
        connect(view, &QPushButton::clicked, this, [this, address] {
            openLinkOrNotice(this, address, QStringLiteral("Não foi possível abrir o documento."));
        });
        column->addWidget(view);
    }
    m_name = new QLineEdit(form);
    m_name->setObjectName(QStringLiteral("publicSignName"));
    m_name->setText(m_typedName);
    m_name->setEnabled(!m_submitting);
    connect(m_name, &QLineEdit::returnPressed, this, &PublicSignScreen::submit);
    column->addWidget(new AppFieldFrame(QStringLiteral("Nome completo"), m_name, form));
    // While a signing is on its way the button has no text and is disabled; the spinner takes its
    // place in the middle.
    m_sign = makeFilledButton(m_submitting ? QString() : QStringLiteral("Assinar documento"), form);
    m_sign->setObjectName(QStringLiteral("publicSignSubmit"));
    m_sign->setEnabled(!m_submitting);
    if (m_submitting) {
        auto* row = new QVBoxLayout(m_sign);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new BusySpinner(18, Qt::white, m_sign), 0, Qt::AlignCenter);
    }
    connect(m_sign, &QPushButton::clicked, this, &PublicSignScreen::submit);
    column->addWidget(m_sign);
    return form;
}

void PublicSignScreen::submit()
{
    // Return in the field and the button both end here, so m_submitting stops a second signing
    // while one is running.
    if (!m_token || !m_record || m_submitting || !m_name)
        return;
    // Read before render() below replaces the field. A name of spaces alone trims to empty and is
    // not sent.
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        AppNotice::info(this, QStringLiteral("Informe seu nome completo para assinar."));
        return;
    }
    m_submitting = true;
    render();
    // The guard covers the start of the request, so it is sent under the key held in m_writes; the
    // lambda ends the guard as soon as the task exists.
    QCoro::Task<QJsonObject> signing = [&] {
        const WriteActionGuard keys(m_writes);
        return readProvider(publicApiProvider).submitPublicSign(*m_token, name);
    }();
    whileAlive(
        this, std::move(signing),
        [this](const QJsonObject& reply) {
            m_submitting = false;
            // This signing is settled, so its key is given up.
            m_writes.renew();
            // A reply without a signature object yields an empty one. It still becomes a full
            // signed view: the status is set below, and the title comes from the record shown
            // before.
            QJsonObject record = reply.value(u"signature").toObject();
            // The view after signing says so, whatever the reply left out.
            record.insert(QStringLiteral("status"), QStringLiteral("signed"));
            if (!record.contains(u"title"))
                record.insert(QStringLiteral("title"), m_record->value(u"title"));
            m_record = record;
            render();
        },
        [this](const std::exception_ptr& error) {
            m_submitting = false;
            render();
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao assinar"), error));
            // With an unknown outcome the key stays, so pressing again repeats the same write
            // instead of making a second one. Any other failure is final for this try, and the
            // next press gets a new key.
            if (isOutcomeUnknown(error))
                checkSigned();
            else
                m_writes.renew();
        });
}

void PublicSignScreen::checkSigned()
{
    whileAlive(
        this, readProvider(publicApiProvider).getPublicSignDocument(*m_token),
        [this](const QJsonObject& record) {
            // Ignored when the signer has already pressed again, as that try will report for
            // itself. A record not yet signed changes nothing either, so the form and its text
            // stay in place.
            if (m_submitting || record.value(u"status") != QJsonValue(QStringLiteral("signed")))
                return;
            m_record = record;
            render();
        },
        [](const std::exception_ptr&) {});
}

} // namespace oravela

#include "moc_public_sign_screen.cpp"
