/*
 * Loads the organisation's record and lets the user change its logo, brand colour, icon and
 * wordmark. A spinner shows until loaded() has spread the record over the parts, and a failed load
 * goes the same way with an empty record. The logo's requests are run here, the icon and wordmark
 * are left to pickers that run their own, and colour choices pass to a writer that saves them and
 * reports back what to show. The organisation's id decides whether images can be uploaded, while
 * the colour and the logo's removal do not use it.
 */
#include "features/settings/widgets/clinic_branding_section.h"

#include "core/api/file/file_api.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/api/unit/unit_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/widgets/files/app_image_upload_picker.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/loading_state.h"
#include "features/settings/services/organization_record.h"
#include "features/settings/widgets/brand_asset_picker.h"
#include "features/settings/widgets/brand_color_picker.h"
#include "features/settings/widgets/brand_image_box.h"
#include "features/settings/widgets/settings_pair.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Stores the file first and attaches what that returned, so a failed upload leaves the
// organisation's logo untouched. The image and id are taken by value because they must survive the
// waits; both API pointers must outlast the coroutine.
QCoro::Task<QJsonObject> uploadClinicLogo(
    FileApi* files, const UnitApi* units, PickedFile image, QString organizationId)
{
    const QString stored = co_await uploadClinicLogoFile(*files, image, organizationId);
    co_return co_await units->attachOrganizationLogo(stored);
}

QCoro::Task<> writeBrandColor(const UnitApi* units, BrandColor color)
{
    // Built before the wait: GCC 12 refuses literal keys in a coroutine's braced initialiser.
    QJsonObject sections;
    // No colour is sent as an explicit JSON null, so the key is present in the request either way.
    sections.insert(QStringLiteral("brand_color"), color ? QJsonValue(*color) : QJsonValue(QJsonValue::Null));
    co_await units->updateOrganizationSettings(sections);
}

// A failed request says what the service said (or the sentence given); anything else keeps its prefix.
QString logoFailureText(std::exception_ptr error, const QString& fallback, const QString& prefix)
{
    // The type of the error is found by rethrowing it. `fallback` serves a RequestFailure and
    // `prefix` the rest, so another error while sending reads "Erro ao enviar logo: " and then its
    // text.
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure&) {
        return messageFromError(error, fallback);
    } catch (...) {
    }
    return prefix + messageFromError(error);
}

BrandColor brandColorOf(const QJsonObject& organization)
{
    const QJsonValue settings = organization.value(u"settings");
    // A record without "settings", or with something other than an object there, counts as having
    // no colour. The empty record of a failed load takes this path.
    if (!settings.isObject())
        return std::nullopt;
    return readOptionalText(settings.toObject(), u"brand_color");
}

} // namespace

ClinicBrandingSection::ClinicBrandingSection(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("clinicBrandingSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_faces = new QStackedWidget(this);
    layout->addWidget(m_faces);
    auto* spinner = LoadingState::spinner(m_faces);
    spinner->setContentsMargins(0, 16, 0, 16);
    // The order of these two pages matters: the spinner is index 0 and the content index 1, the
    // index loaded() switches to.
    m_faces->addWidget(spinner);
    m_faces->addWidget(buildContent());
    // Made after buildContent(), because the callback that shows a colour uses m_colors, and
    // before load(), because loaded() resets this writer. The API pointer is read once here and
    // kept by the write callback, so it must stay valid as long as the writer may use it.
    m_colorWriter = std::make_unique<LatestValueWriter<BrandColor>>(
        this, std::nullopt,
        [units = &readProvider(unitApiProvider)](BrandColor color) { return writeBrandColor(units, color); },
        [this](const BrandColor& color) { m_colors->setColor(color); },
        [this](std::exception_ptr error) {
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao salvar cor"), error));
        });
    load();
}

ClinicBrandingSection::~ClinicBrandingSection() = default;

BrandColor ClinicBrandingSection::brandColor() const { return m_colorWriter->shown(); }

// Builds the second page without a parent; adding it to the stack hands it over. It also sets
// m_column, m_logo and m_colors, which loaded() relies on. The icon and wordmark are absent here
// because they need the organisation's id, which arrives with the record.
QWidget* ClinicBrandingSection::buildContent()
{
    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    auto* intro = new QWidget(content);
    auto* texts = new QVBoxLayout(intro);
    texts->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Identidade visual"), intro);
    title->setProperty("textRole", QStringLiteral("title"));
    texts->addWidget(title);
    auto* line = new QLabel(QStringLiteral("Logo, cor e marca usadas nas artes da clínica — documentos impressos e "
                                           "telas com a cara da clínica."),
        intro);
    line->setWordWrap(true);
    line->setProperty("textRole", QStringLiteral("muted"));
    texts->addWidget(line);
    m_column->addWidget(intro);

    m_logo = new BrandImageBox(QStringLiteral("Logo da clínica"),
        QStringLiteral("Toque para enviar PNG, JPG ou WebP (até 5 MB)."), QStringLiteral("Nenhuma logo"),
        QStringLiteral("Logo da clínica. Toque para alterar."));
    connect(m_logo, &BrandImageBox::imagePicked, this, &ClinicBrandingSection::uploadLogo);
    connect(m_logo, &BrandImageBox::imageRemoved, this, &ClinicBrandingSection::removeLogo);
    auto* colour = new QWidget;
    auto* colourColumn = new QVBoxLayout(colour);
    colourColumn->setContentsMargins(0, 0, 0, 0);
    colourColumn->setSpacing(8);
    auto* colourTitle = new QLabel(QStringLiteral("Cor da marca"), colour);
    colourTitle->setProperty("textRole", QStringLiteral("subtitle"));
    colourColumn->addWidget(colourTitle);
    m_colors = new BrandColorPicker(colour);
    connect(m_colors, &BrandColorPicker::colorChosen, this, &ClinicBrandingSection::saveBrandColor);
    colourColumn->addWidget(m_colors);
    auto* use = new QLabel(QStringLiteral("Usada nas telas com a cara da clínica: app do paciente, agendamento online "
                                          "e relógio de ponto."),
        colour);
    use->setWordWrap(true);
    use->setProperty("textRole", QStringLiteral("caption"));
    colourColumn->addWidget(use);
    // The column now holds the intro at 0 and this pair at 1, with the stretch following at 2.
    // rebuildAssets() inserts at 2, which pushes the stretch down and puts the icon and wordmark
    // right under the logo and colour. Adding a row above means changing that index.
    m_column->addWidget(new SettingsPair(m_logo, colour, content));
    m_column->addStretch(1);
    return content;
}

void ClinicBrandingSection::load()
{
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, fetchOrganizationRecord(&readProvider(unitApiProvider)),
        [this](const QJsonObject& organization) { loaded(organization); },
        [this](std::exception_ptr error) {
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar marca"), error));
            // An empty record still ends the loading state: the page opens with no colour and no
            // icon or wordmark pickers, and uploadLogo() turns files away for want of an id.
            loaded({});
        });
}

void ClinicBrandingSection::loaded(const QJsonObject& organization)
{
    // The id goes through jsonIdAsString, and one it cannot give becomes an empty string, the
    // value that rebuildAssets() and uploadLogo() test for.
    m_organizationId = jsonIdAsString(organization.value(u"id")).value_or(QString());
    m_logoUrl = readText(organization, u"logo_url");
    m_iconUrl = readText(organization, u"icon_url");
    m_wordmarkUrl = readText(organization, u"wordmark_url");
    m_logo->setUrl(m_logoUrl);
    // The loaded colour enters through the writer instead of going straight to the picker, since
    // brandColor() answers from the writer.
    m_colorWriter->reset(brandColorOf(organization));
    // Needs the id and both addresses set above, as the new pickers are given them on
    // construction.
    rebuildAssets();
    m_loaded = true;
    m_faces->setCurrentIndex(1);
}

// The icon and the wordmark belong to the organisation: without its id they cannot be uploaded.
void ClinicBrandingSection::rebuildAssets()
{
    delete m_assets;
    // Cleared before the early return, so that without an id the member does not point at the
    // deleted widget.
    m_assets = nullptr;
    if (m_organizationId.isEmpty())
        return;
    auto* icon = new BrandAssetPicker(BrandAssetKind::icon(), m_organizationId, m_iconUrl);
    auto* wordmark = new BrandAssetPicker(BrandAssetKind::wordmark(), m_organizationId, m_wordmarkUrl);
    // Each picker's answer updates just the address of its own image, although the record it
    // carries describes the whole organisation.
    connect(icon, &BrandAssetPicker::organizationChanged, this,
        [this](const QJsonObject& organization) { m_iconUrl = readText(organization, u"icon_url"); });
    connect(wordmark, &BrandAssetPicker::organizationChanged, this,
        [this](const QJsonObject& organization) { m_wordmarkUrl = readText(organization, u"wordmark_url"); });
    m_assets = new SettingsPair(icon, wordmark, m_column->parentWidget());
    m_column->insertWidget(2, m_assets);
}

void ClinicBrandingSection::uploadLogo(const PickedFile& file)
{
    if (m_logo->isBusy())
        return;
    if (m_organizationId.isEmpty()) {
        // The box may already be previewing the chosen file; with no organisation to store it
        // under, the stored image comes back and no request is sent.
        m_logo->showStored();
        return;
    }
    m_logo->setBusy(true);
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, uploadClinicLogo(&readProvider(fileApiProvider), &readProvider(unitApiProvider), file, m_organizationId),
        [this](const QJsonObject& reply) { logoFinished(reply, QStringLiteral("Logo da clínica atualizada")); },
        [this](std::exception_ptr error) {
            // Runs while the box is still busy, so the replacement starts disabled; logoFailed()
            // then enables it by ending the busy state. This comes before the refetch that
            // logoFailed() may start, whose address is applied last.
            m_logo->showStored();
            logoFailed(error, QStringLiteral("Não foi possível enviar a logo da clínica."),
                QStringLiteral("Erro ao enviar logo: "));
        });
}

void ClinicBrandingSection::removeLogo()
{
    if (m_logo->isBusy())
        return;
    m_logo->setBusy(true);
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(unitApiProvider).removeOrganizationLogo(),
        [this](const QJsonObject& reply) { logoFinished(reply, QStringLiteral("Logo da clínica removida")); },
        [this](std::exception_ptr error) {
            logoFailed(error, QStringLiteral("Não foi possível remover a logo da clínica."),
                QStringLiteral("Erro ao remover logo: "));
        });
}

void ClinicBrandingSection::logoFinished(const QJsonObject& reply, const QString& message)
{
    m_logo->setBusy(false);
    // The reply to an upload or a removal holds the record under "organization", unlike the
    // refetch in logoFailed(), which reads "logo_url" directly. After a removal, an empty address
    // here makes the box show its placeholder.
    m_logoUrl = readText(readMap(reply, u"organization"), u"logo_url");
    m_logo->setUrl(m_logoUrl);
    AppNotice::show(this, message);
}

void ClinicBrandingSection::logoFailed(std::exception_ptr error, const QString& fallback, const QString& prefix)
{
    // Busy ends before the outcome is sorted out, so the box can be used again even while the
    // record is being fetched.
    m_logo->setBusy(false);
    if (!isOutcomeUnknown(error)) {
        AppNotice::show(this, logoFailureText(error, fallback, prefix));
        return;
    }
    // The logo may have changed after all: the box shows what the record holds now.
    AppNotice::show(this, unconfirmedSaveText(error));
    whileAlive(this, fetchOrganizationRecord(&readProvider(unitApiProvider)), [this](const QJsonObject& organization) {
        m_logoUrl = readText(organization, u"logo_url");
        m_logo->setUrl(m_logoUrl);
    });
}

// The picker does not mark a choice itself; the marks follow when the writer calls the show
// callback given to it in the constructor.
void ClinicBrandingSection::saveBrandColor(const BrandColor& color) { m_colorWriter->choose(color); }

} // namespace oravela

#include "moc_clinic_branding_section.cpp"
