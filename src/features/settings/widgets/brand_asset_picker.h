#pragma once

#include "core/api/api_request.h"

#include <QJsonObject>
#include <QWidget>

#include <exception>

namespace oravela {

class BrandImageBox;

// What one brand image other than the logo is: its kind in the service's paths, the resource type of its
// upload and the texts around its box.
struct BrandAssetKind
{
    QString kind; // "icon", "wordmark"
    QString resourceType; // "tenant_icon", "tenant_wordmark"
    QString title;
    QString hint;

    QString urlKey() const { return kind + QStringLiteral("_url"); }
    static BrandAssetKind icon();
    static BrandAssetKind wordmark();
};

// The clinic's icon or wordmark: uploads a chosen image and removes it by itself, with a busy state of its
// own, and tells the record the service answered.
class BrandAssetPicker : public QWidget
{
    Q_OBJECT

public:
    BrandAssetPicker(BrandAssetKind kind, QString organizationId, const QString& url, QWidget* parent = nullptr);

    BrandImageBox* box() const { return m_box; }

Q_SIGNALS:
    void organizationChanged(const QJsonObject& organization);

private:
    void upload(const PickedFile& file);
    void remove();
    void applyResult(const QJsonObject& reply, const QString& message);
    void showError(std::exception_ptr error, const QString& fallback);

    BrandAssetKind m_kind;
    QString m_organizationId;
    BrandImageBox* m_box;
};

} // namespace oravela
