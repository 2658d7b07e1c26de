/*
 * Shows one brand image in a box and carries out its upload or removal against the service. A
 * choice in the box marks it busy and starts a request; success goes through applyResult, which
 * shows the new address and emits the organisation, and failure goes through showError. When the
 * outcome of a request is unknown, the organisation's record is fetched again and its address is
 * shown instead. The requests run through whileAlive with this widget as their context.
 */
#include "features/settings/widgets/brand_asset_picker.h"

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
#include "features/settings/services/organization_record.h"
#include "features/settings/widgets/brand_image_box.h"

#include <QVBoxLayout>

namespace oravela {

namespace {

// Two steps in order: the file is stored first, then what that returned is attached under `kind`.
// If storing throws, nothing is attached. The image and the strings are taken by value because the
// coroutine can outlive the caller's variables across its waits; the two API pointers must stay
// valid until it ends.
QCoro::Task<QJsonObject> uploadBrandAsset(
    FileApi* files, const UnitApi* units, PickedFile image, QString resourceType, QString organizationId, QString kind)
{
    const QString stored = co_await uploadClinicBrandAssetFile(*files, image, resourceType, organizationId);
    co_return co_await units->attachBrandAsset(stored, kind);
}

} // namespace

BrandAssetKind BrandAssetKind::icon()
{
    return { QStringLiteral("icon"), QStringLiteral("tenant_icon"), QStringLiteral("Ícone"),
        QStringLiteral("Marca/símbolo quadrado, sem texto. PNG, JPG ou WebP (até 5 MB).") };
}

BrandAssetKind BrandAssetKind::wordmark()
{
    return { QStringLiteral("wordmark"), QStringLiteral("tenant_wordmark"), QStringLiteral("Logotipo"),
        QStringLiteral("Somente o nome/wordmark, sem símbolo. PNG, JPG ou WebP (até 5 MB).") };
}

BrandAssetPicker::BrandAssetPicker(BrandAssetKind kind, QString organizationId, const QString& url, QWidget* parent)
    : QWidget(parent)
    , m_kind(std::move(kind))
    , m_organizationId(std::move(organizationId))
{
    // The kind is part of the name, so the icon's picker is "brandAssetPicker_icon" and the two
    // pickers can be told apart.
    setObjectName(QStringLiteral("brandAssetPicker_") + m_kind.kind);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_box = new BrandImageBox(m_kind.title, m_kind.hint, QStringLiteral("Nenhuma logo"),
        m_kind.title + QStringLiteral(". Toque para alterar."), this);
    m_box->setUrl(url);
    column->addWidget(m_box);
    connect(m_box, &BrandImageBox::imagePicked, this, &BrandAssetPicker::upload);
    connect(m_box, &BrandImageBox::imageRemoved, this, &BrandAssetPicker::remove);
}

void BrandAssetPicker::upload(const PickedFile& file)
{
    m_box->setBusy(true);
    const RequestOwnerGuard owner(this);
    whileAlive(
        this,
        uploadBrandAsset(&readProvider(fileApiProvider), &readProvider(unitApiProvider), file, m_kind.resourceType,
            m_organizationId, m_kind.kind),
        [this](const QJsonObject& reply) {
            m_box->setBusy(false);
            applyResult(reply, QStringLiteral("Imagem atualizada"));
        },
        [this](std::exception_ptr error) {
            m_box->setBusy(false);
            // The address has not changed, so setUrl would return early and leave the chosen
            // file's preview; this forces a new box.
            m_box->showStored();
            showError(error, QStringLiteral("Não foi possível enviar a imagem."));
        });
}

void BrandAssetPicker::remove()
{
    m_box->setBusy(true);
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(unitApiProvider).removeBrandAsset(m_kind.kind),
        [this](const QJsonObject& reply) {
            m_box->setBusy(false);
            applyResult(reply, QStringLiteral("Imagem removida"));
        },
        [this](std::exception_ptr error) {
            m_box->setBusy(false);
            showError(error, QStringLiteral("Não foi possível remover a imagem."));
        });
}

void BrandAssetPicker::applyResult(const QJsonObject& reply, const QString& message)
{
    // The reply wraps the record in "organization", whereas fetchOrganizationRecord in showError
    // yields the record itself. The key read from it follows the kind: "icon" gives "icon_url".
    const QJsonObject organization = readMap(reply, u"organization");
    m_box->setUrl(readText(organization, m_kind.urlKey()));
    Q_EMIT organizationChanged(organization);
    AppNotice::show(this, message);
}

void BrandAssetPicker::showError(std::exception_ptr error, const QString& fallback)
{
    // Must be asked first: an unconfirmed request may have taken effect, so the plain failure
    // texts below would claim too much.
    if (isOutcomeUnknown(error)) {
        // The image may have changed after all: the box shows what the record holds now.
        AppNotice::show(this, unconfirmedSaveText(error));
        whileAlive(
            this, fetchOrganizationRecord(&readProvider(unitApiProvider)), [this](const QJsonObject& organization) {
                m_box->setUrl(readText(organization, m_kind.urlKey()));
                Q_EMIT organizationChanged(organization);
            });
        return;
    }
    // Rethrowing is how the error's type is found. A RequestFailure shows messageFromError with
    // the fallback and returns; any other type drops through the empty handler to the last line,
    // which shows the fallback followed by the error's text in parentheses.
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure&) {
        AppNotice::show(this, messageFromError(error, fallback));
        return;
    } catch (...) {
    }
    AppNotice::show(this, fallback + QStringLiteral(" (") + messageFromError(error) + QStringLiteral(")"));
}

} // namespace oravela

#include "moc_brand_asset_picker.cpp"
