#pragma once

#include "core/api/api_request.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// An image a template carries of its own (logo, header, footer, watermark) as the builder holds it.
struct PrintTemplateImage
{
    std::optional<QString> storedId;
    // The display address the service gave; never sent back.
    std::optional<QString> url;
    // A file chosen on this computer and not uploaded yet.
    std::optional<PickedFile> picked;
    bool removed = false;

    // The stored image's address to draw while no file is picked; none once removed.
    std::optional<QString> shownUrl() const;
    bool hasSource() const { return picked || shownUrl(); }
    void pick(PickedFile file);
    void remove();
    // The id a save sends: none once removed.
    std::optional<QString> idToSend() const { return removed ? std::nullopt : storedId; }
};

// A print template read into editable values. Document templates edit everything; a wristband template
// only its name and default mark. Option values live in `options` under their record keys, already read
// with their fallbacks (unset optional sizes are null).
struct PrintTemplateLayout
{
    bool wristband = false;
    QString name;
    QString paperType = QStringLiteral("branco");
    QString paperSize = QStringLiteral("a4");
    QString orientation = QStringLiteral("portrait");
    QString fontFamily = QStringLiteral("Arial");
    int fontSize = 12;
    double lineHeight = 1.15;
    int marginTop = 20;
    int marginBottom = 20;
    int marginLeft = 20;
    int marginRight = 20;
    bool isDefault = false;
    std::optional<QString> clinicLogoUrl;
    QJsonObject options;
    // Keyed by "logo", "header_image", "footer_image" and "watermark".
    QHash<QString, PrintTemplateImage> images;
    // The options as stored, so that keys this program does not know go back untouched.
    QJsonObject storedOptions;

    PrintTemplateLayout();

    bool flag(const QString& key) const { return options.value(key).toBool(); }
    void setFlag(const QString& key, bool on) { options.insert(key, on); }
    int number(const QString& key) const { return options.value(key).toInt(); }
    // An optional size that is unset reads as `fallback`.
    int number(const QString& key, int fallback) const { return options.value(key).toInt(fallback); }
    QString word(const QString& key) const { return options.value(key).toString(); }
    void setValue(const QString& key, const QJsonValue& value) { options.insert(key, value); }
    PrintTemplateImage& image(const QString& key) { return images[key]; }
    PrintTemplateImage imageOf(const QString& key) const { return images.value(key); }
    // The address of the logo to draw when no file is picked: the template's own, else the clinic's.
    std::optional<QString> logoUrl() const;
};

// Reads a stored template; a value of the wrong JSON type throws ResponseTypeError.
PrintTemplateLayout readPrintTemplate(const QJsonObject& record);

// The body that saves a document template. `imageIds` ("logo", … ) are the stored file ids to send (an
// image missing from it sends null). Hidden images keep their ids: only the show_* switch decides printing.
QJsonObject printTemplateSaveBody(PrintTemplateLayout& layout, const QHash<QString, std::optional<QString>>& imageIds);
// The body that saves a wristband template: its name, kind and default mark only.
QJsonObject wristbandSaveBody(const PrintTemplateLayout& layout);

} // namespace oravela
