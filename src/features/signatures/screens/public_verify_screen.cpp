/*
 * Checks a document by its code and shows the result as a card. The constructor draws the waiting
 * view and schedules load(), which stores either a record or an error and calls render(). render()
 * alone chooses the view, from m_loading, then m_error, then the record, so those fields must be
 * set before it is called.
 */
#include "features/signatures/screens/public_verify_screen.h"

#include "core/api/public/public_api.h"
#include "core/async/while_alive.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/signatures/models/signature_records.h"
#include "features/signatures/widgets/public_page_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A label over its value; nothing at all without a value.
void addVerifyRow(QVBoxLayout* column, const QString& label, const QString& value, QWidget* parent)
{
    if (value.isEmpty())
        return;
    column->addWidget(makeWrappedLabel(label, parent, "caption"));
    QLabel* shown = makeWrappedLabel(value, parent);
    // A copy of the label's font is changed and set back, so the family and style it came with are
    // kept.
    QFont font = shown->font();
    font.setPixelSize(16);
    shown->setFont(font);
    shown->setContentsMargins(0, 0, 0, 12);
    column->addWidget(shown);
}

} // namespace

PublicVerifyScreen::PublicVerifyScreen(QString code, QWidget* parent)
    : QWidget(parent)
    , m_code(std::move(code))
    , m_frame(new PublicPageFrame(QStringLiteral("Verificação de documento"), this))
{
    setObjectName(QStringLiteral("publicVerifyScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // m_loading starts as true, so this shows the waiting view before the request is made.
    render();
    afterNextFrame(this, [this] { load(); });
}

void PublicVerifyScreen::load()
{
    m_loading = true;
    // An error takes precedence over a record in render(), so an old one must not outlive the
    // start of a new load.
    m_error.clear();
    render();
    whileAlive(
        this, readProvider(publicApiProvider).verifyPublicDocument(m_code),
        [this](const QJsonObject& record) {
            m_record = record;
            // Cleared before render(), which would otherwise go on showing the waiting view.
            m_loading = false;
            render();
        },
        [this](const std::exception_ptr&) {
            m_loading = false;
            m_error = QStringLiteral("Documento não encontrado ou ainda não assinado.");
            render();
        });
}

void PublicVerifyScreen::render()
{
    if (m_loading) {
        m_frame->showWaiting();
        return;
    }
    if (!m_error.isEmpty()) {
        m_frame->showMessage(m_error);
        return;
    }
    // Reached only with a record: the load ended and left no error, so buildResult() may
    // dereference m_record.
    m_frame->setContent(buildResult());
}

QWidget* PublicVerifyScreen::buildResult()
{
    auto* card = new AppSurfaceCard;
    card->setObjectName(QStringLiteral("publicVerifyCard"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Only the JSON value true counts as valid. A missing field, a null, the number 1 or the text
    // "true" all give the invalid result.
    const bool valid = m_record->value(u"is_valid") == QJsonValue(true);
    auto* header = new QHBoxLayout;
    auto* mark = new QLabel(body);
    // Icon, colour and heading follow the same flag, so they can't contradict each other.
    mark->setPixmap(iconPixmap(valid ? u"verified" : u"error", valid ? appColors().success : appColors().danger, 28));
    header->addWidget(mark);
    header->addWidget(
        makeWrappedLabel(
            valid ? QStringLiteral("Documento verificado") : QStringLiteral("Documento inválido"), body, "subtitle"),
        1);
    column->addLayout(header);
    column->addWidget(new DividerLine(body));
    // The rows don't depend on the flag: an invalid document also lists whatever the record holds.
    // addVerifyRow skips the empty ones, so a record with just a title and a code gives two rows.
    addVerifyRow(column, QStringLiteral("Documento"), readText(*m_record, u"title"), body);
    addVerifyRow(column, QStringLiteral("Organização"), readText(*m_record, u"organization_name"), body);
    addVerifyRow(column, QStringLiteral("Profissional"), readText(*m_record, u"professional_name"), body);
    addVerifyRow(column, QStringLiteral("Paciente"), readText(*m_record, u"patient_name"), body);
    addVerifyRow(column, QStringLiteral("Assinado por"), readText(*m_record, u"signatory_name"), body);
    addVerifyRow(column, QStringLiteral("Assinado em"), publicSignedAtText(m_record->value(u"signed_at")), body);
    addVerifyRow(column, QStringLiteral("Código"), readText(*m_record, u"verification_hash"), body);
    card->setContent(body);
    return card;
}

} // namespace oravela

#include "moc_public_verify_screen.cpp"
