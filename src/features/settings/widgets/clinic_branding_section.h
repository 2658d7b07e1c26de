#pragma once

#include "core/api/api_request.h"
#include "core/api/latest_value_writer.h"
#include "core/state/load_state.h"
#include "features/settings/models/brand_colors.h"

#include <QJsonObject>
#include <QWidget>

#include <exception>
#include <memory>

class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class BrandColorPicker;
class BrandImageBox;
class SettingsPair;

// "Identidade visual": the clinic's logo, icon and wordmark (each uploaded or removed at once) and its
// brand colour, saved at every accepted choice. The colour writes one at a time and the last choice is the
// one the service keeps; a failed write puts back the colour the service holds, with a notice.
class ClinicBrandingSection : public QWidget
{
    Q_OBJECT

public:
    explicit ClinicBrandingSection(QWidget* parent = nullptr);
    ~ClinicBrandingSection() override;

    bool isLoading() const { return !m_loaded; }
    BrandImageBox* logoBox() const { return m_logo; }
    BrandColorPicker* colorPicker() const { return m_colors; }
    // The colour shown now.
    BrandColor brandColor() const;

private:
    void load();
    void loaded(const QJsonObject& organization);
    QWidget* buildContent();
    void rebuildAssets();
    void uploadLogo(const PickedFile& file);
    void removeLogo();
    void logoFinished(const QJsonObject& reply, const QString& message);
    void logoFailed(std::exception_ptr error, const QString& fallback, const QString& prefix);
    void saveBrandColor(const BrandColor& color);

    bool m_loaded = false;
    QString m_organizationId;
    QString m_logoUrl;
    QString m_iconUrl;
    QString m_wordmarkUrl;
    QStackedWidget* m_faces = nullptr;
    QVBoxLayout* m_column = nullptr;
    BrandImageBox* m_logo = nullptr;
    BrandColorPicker* m_colors = nullptr;
    QWidget* m_assets = nullptr;
    std::unique_ptr<LatestValueWriter<BrandColor>> m_colorWriter;
};

} // namespace oravela
